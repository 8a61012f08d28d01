/*
 * Keeps one tree's instance, its animator proxy and its clip state together. InitTreeState has to
 * run first: it stores the base path that ChangeTreeRes builds on and the clip names that playing
 * and timing look up. RefreshAnimCtrl has to follow once an instance is there, since without a
 * proxy nothing plays and durations are 0. ChangeTreeRes drops the proxy along with the old
 * instance, so the refresh is due again after a reload.
 */
#include "garden/GardenItemTree.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "fx/avatar/AnimatorProxy.h"

namespace Lumora::GameFramework {

using Status = GardenTreeAnimatorClipStatus;

void GardenItemTree::InitTreeState(const std::string& keyPath) {
  m_keyPath = keyPath;
  m_dictAnimator[Status::GardenTreeAnimatorClipStatus_Idl] = Anim_Idle;
  m_dictAnimator[Status::GardenTreeAnimatorClipStatus_Shake] = Anim_Shake;
  m_dictAnimator[Status::GardenTreeAnimatorClipStatus_Fall] = Anim_Fall;
}

void GardenItemTree::RefreshAnimCtrl() {
  engine::GameObject* go = m_item.Get();
  m_treeAnim = go ? go->GetComponentInChildren<AnimatorProxy>(true) : nullptr;
}

float GardenItemTree::GetAnimationDurationTime(Status status) {
  AnimatorProxy* proxy = m_treeAnim.Get();
  if (!proxy) return 0.0f;
  if (auto it = m_dictAnimationClipTime.find(status); it != m_dictAnimationClipTime.end()) return it->second;
  float length = 1.0f;
  auto name = m_dictAnimator.find(status);
  engine::Animator* animator = proxy->animator.Get();
  // The animator controller's first clip of that name.
  engine::RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
  if (controller && name != m_dictAnimator.end()) {
    if (const engine::AnimationClip* clip = controller->FindClip(name->second)) length = clip->length();
  }
  // The 1 s fallback is cached too, so a missing clip is searched for only once.
  m_dictAnimationClipTime[status] = length;
  return length;
}

void GardenItemTree::PlayAnimatorStatus(Status status, float normalizedTime, bool force) {
  AnimatorProxy* proxy = m_treeAnim.Get();
  // An equal status is skipped so that a running clip does not restart. The status begins as Idl,
  // so a first idle needs force.
  if (!proxy || (status == m_curPlayStatus && !force)) return;
  m_curPlayStatus = status;
  auto name = m_dictAnimator.find(status);
  if (name == m_dictAnimator.end()) return;
  if (normalizedTime > 0.001f) {
    proxy->Play(name->second, 0, normalizedTime);
  } else {
    proxy->Play(name->second, 0);
  }
}

void GardenItemTree::ChangeTreeRes(int32_t state, LoadedHandle onLoaded, bool useModel) {
  const std::string path = GardenDefine::GetTreePathByState(state, m_keyPath, useModel);
  if (path.empty()) return;
  engine::GameObject* go = m_item.Get();
  engine::Transform* parent = go ? go->transform()->Parent() : m_parent.Get();
  // Taken from the live instance before Unload lets it go; with no instance, the parent kept from
  // the last successful load is used.
  m_parent = parent;
  Unload();
  m_treeAnim = nullptr;
  Load(path, parent, std::move(onLoaded), false, LoadPriority::NORMAL);
}

void GardenItemTree::OnLoaded(engine::GameObject* go) {
  if (!go) {
    m_key = 0;
    return;
  }
  m_parent = go->transform()->Parent();
  GardenItemObject::OnLoaded(go);
}

}  // namespace Lumora::GameFramework
