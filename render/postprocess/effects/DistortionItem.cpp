/*
 * Ties a renderer's place in the distortion effect to this component's enabled state, deferring
 * the adding through m_routine and doing the removal directly.
 */
#include "render/postprocess/effects/DistortionItem.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/TdDistortion.h"

namespace {
constexpr int kDistortionLayer = 2;
}

void DistortionItem::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("DistortionOnly", DistortionOnly);
}

void DistortionItem::OnEnable() {
  m_routine.Schedule([this] { AddToRenderList(); }, "DistortionItem.AddToRenderList");
}

void DistortionItem::AddToRenderList() {
  m_Renderer = gameObject()->GetComponent<engine::Renderer>();
  m_post = PostProcessManager::GetPostProcess<TdDistortion>();
  TdDistortion* post = m_post.Get();
  engine::Renderer* renderer = m_Renderer.Get();
  if (!post || !renderer) return;
  post->AddRenderer(renderer);
  if (DistortionOnly) gameObject()->SetLayer(kDistortionLayer);
}

void DistortionItem::OnDisable() {
  // Cancelled first, so an item disabled before its frame ends is not registered afterwards.
  m_routine.Cancel();
  TdDistortion* post = m_post.Get();
  engine::Renderer* renderer = m_Renderer.Get();
  // If AddToRenderList has never run, both references are empty and the layer stays as it was.
  if (!post || !renderer) return;
  post->RemoveRenderer(renderer);
  if (DistortionOnly) gameObject()->SetLayer(0);
}
