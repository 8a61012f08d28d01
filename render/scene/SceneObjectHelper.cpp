/*
 * Stateless helpers that return without effect when their object is null or being destroyed, so
 * callers can pass a reference's raw pointer unchecked.
 */
#include "render/scene/SceneObjectHelper.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/ui/SkeletonImage.h"

namespace Lumora::GameFramework {

void SceneObjectHelper::SetRendererLayers(engine::GameObject* go, int layer) {
  if (!go || go->IsDestroying()) return;
  std::vector<engine::Renderer*> renderers;
  go->GetComponentsInChildren<engine::Renderer>(renderers, true);
  // Objects under go that carry no renderer keep their layer.
  for (engine::Renderer* r : renderers) r->gameObject()->SetLayer(layer);
}

void SceneObjectHelper::InitSkeleton(engine::SkeletonImage* skeleton) {
  if (!skeleton || skeleton->IsDestroying()) return;
  skeleton->Update(0.0f);
  skeleton->LateUpdate();
}

void SceneObjectHelper::PlaySkeletonAnimation(engine::SkeletonImage* skeleton, const std::string& name, bool isLoop,
                                              bool isPlay) {
  if (!skeleton || skeleton->IsDestroying()) return;
  const engine::SkeletonData* data = skeleton->skeletonData();
  // The name is checked before track 0 is touched, so an unknown one leaves the current animation
  // and freeze state as they were.
  if (!data || !skeleton->animationState() || !data->FindAnimation(name)) return;
  skeleton->animationState()->SetAnimation(0, name, isLoop);
  skeleton->SetFreeze(!isPlay);
}

}  // namespace Lumora::GameFramework
