/*
 * Keeps one visibility state and passes it on to fixed and dynamic targets. Awake hooks the
 * renderer, Start sends out hidden as the first state, and from then on the renderer's callbacks
 * or outside callers drive SetVisible(bool). The static IsVisible and SetVisible cover the
 * differences between kinds of target, and the dynamic list pairs each target with the state to
 * restore.
 */
#include "render/quality/VisibleController.h"

#include <algorithm>

#include "assets/config/GameSettingData.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

void VisibleController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Targets", Targets);
  s.Field("localBoundsCenter", localBounds.center);
  s.Field("localBoundsExtents", localBounds.extents);
}

void VisibleController::Awake() {
  engine::GameObject* go = gameObject();
  m_renderer = go ? go->GetComponent<engine::Renderer>() : nullptr;
  if (engine::Renderer* r = m_renderer.Get()) {
    // The lambda captures this, so OnDestroy has to take the listener off before the controller
    // goes.
    m_listener = r->AddVisibilityListener(this, [this](bool visible) { SetVisible(visible); });
  }
}

void VisibleController::Start() { SetVisible(false); }

void VisibleController::OnDestroy() {
  if (engine::Renderer* r = m_renderer.Get(); r && m_listener) r->RemoveVisibilityListener(m_listener);
  m_listener = 0;
}

bool VisibleController::IsEnabled() const { return enabled() && GameSettingData::Instance().EnableVisibleController; }

void VisibleController::SetVisible(bool visible) {
  // Stored even while disabled, so that isVisible and a later AddTarget use the latest state.
  m_visible = visible;
  if (!IsEnabled()) return;
  // Both loops run over copies, because a target's reaction to the switch may change the lists.
  for (const auto& target : std::vector<engine::Ref<engine::Object>>(Targets)) SetVisible(target.Get(), visible);
  for (const auto& entry : std::vector<std::pair<engine::Ref<engine::Object>, bool>>(m_dynamicObjects)) {
    SetVisible(entry.first.Get(), visible);
  }
}

void VisibleController::AddTarget(engine::Object* target) {
  m_hasDynamic = true;
  const bool present = std::any_of(m_dynamicObjects.begin(), m_dynamicObjects.end(),
                                   [target](const auto& e) { return e.first.Get() == target; });
  if (present) return;
  // The target's state is read before the controller's is applied. An active object added to an
  // enabled, hidden controller is stored as true, goes inactive, and becomes active again in
  // RemoveTarget.
  m_dynamicObjects.emplace_back(engine::Ref<engine::Object>(target), IsVisible(target));
  if (IsEnabled()) SetVisible(target, m_visible);
}

void VisibleController::RemoveTarget(engine::Object* target) {
  auto it = std::find_if(m_dynamicObjects.begin(), m_dynamicObjects.end(),
                         [target](const auto& e) { return e.first.Get() == target; });
  if (it == m_dynamicObjects.end()) return;
  // Copied out first, since erase invalidates the iterator.
  const bool stored = it->second;
  m_dynamicObjects.erase(it);
  SetVisible(target, stored);
}

void VisibleController::ClearTargets() {
  // The entries are moved out before restoring, so targets added meanwhile go into the emptied
  // member list and not into this loop.
  const auto entries = std::move(m_dynamicObjects);
  m_dynamicObjects.clear();
  m_hasDynamic = false;
  for (const auto& entry : entries) SetVisible(entry.first.Get(), entry.second);
}

bool VisibleController::IsVisible(engine::Object* target) {
  if (!target) return false;
  if (auto* contract = dynamic_cast<IVisibleObjectForController*>(target)) return contract->ControllerVisible();
  if (auto* go = dynamic_cast<engine::GameObject*>(target)) return go->activeSelf();
  if (auto* tr = dynamic_cast<engine::Transform*>(target)) return tr->gameObject() && tr->gameObject()->activeSelf();
  return false;
}

void VisibleController::SetVisible(engine::Object* target, bool visible) {
  if (!target) return;
  // The contract is tried first, so a VisibleObject only changes its Controller bit and stays
  // hidden if another reason is set.
  if (auto* contract = dynamic_cast<IVisibleObjectForController*>(target)) {
    contract->SetControllerVisible(visible);
  } else if (auto* go = dynamic_cast<engine::GameObject*>(target)) {
    go->SetActive(visible);
  } else if (auto* tr = dynamic_cast<engine::Transform*>(target)) {
    if (engine::GameObject* owner = tr->gameObject()) owner->SetActive(visible);
  }
}

engine::Bounds VisibleController::GetWorldBounds() const {
  // Squared lengths under 1e-10 mean vectors shorter than 1e-5; both must be that small to count
  // as zero.
  if (localBounds.center.SqrMagnitude() < 1e-10f && localBounds.extents.SqrMagnitude() < 1e-10f) {
    const engine::Renderer* r = m_renderer.Get();
    return r ? r->bounds() : engine::Bounds();
  }
  const engine::Transform* tr = transform();
  const engine::Matrix4x4 m = tr ? tr->LocalToWorldMatrix() : engine::Matrix4x4::Identity();
  engine::Vector3 min(1e30f, 1e30f, 1e30f);
  engine::Vector3 max(-1e30f, -1e30f, -1e30f);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives +x, -y, +z. All eight corners
    // are needed because a rotation can make any of them the outermost.
    const engine::Vector3 corner(localBounds.center.x + ((i & 1) ? localBounds.extents.x : -localBounds.extents.x),
                                 localBounds.center.y + ((i & 2) ? localBounds.extents.y : -localBounds.extents.y),
                                 localBounds.center.z + ((i & 4) ? localBounds.extents.z : -localBounds.extents.z));
    const engine::Vector3 p = m.MultiplyPoint3x4(corner);
    min = engine::Vector3::Min(min, p);
    max = engine::Vector3::Max(max, p);
  }
  engine::Bounds world;
  // For min.x = -1 and max.x = 3 the half size is 2 and the centre 1.
  world.extents = (max - min) * 0.5f;
  world.center = min + world.extents;
  return world;
}

}  // namespace Lumora::GameFramework
