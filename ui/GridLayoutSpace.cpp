#include "ui/GridLayoutSpace.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void GridLayoutSpace::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("spaceIndexs", spaceIndexs);
  s.Field("rate", rate);
}

void GridLayoutSpace::Start() {
  root = transform();
  m_started = true;
}

void GridLayoutSpace::OnEnable() {
  if (m_started) Rearrange(true);
}

void GridLayoutSpace::LateUpdate() {
  const int every = rate == 0 ? 1 : rate;
  if (engine::Time::FrameCount() % every == 0) Rearrange(false);
}

bool GridLayoutSpace::IsSpacer(const engine::Transform* t) const {
  for (const auto& s : spaceTrans) {
    if (s.Get() == t) return true;
  }
  return false;
}

void GridLayoutSpace::Rearrange(bool force) {
  engine::Transform* r = root.Get();
  if (!r) return;
  std::erase_if(spaceTrans, [](const engine::Ref<engine::Transform>& s) { return s.Get() == nullptr; });
  bool changed = force;
  std::vector<engine::Transform*> active;
  for (engine::Transform* child : r->Children()) {
    if (!child || IsSpacer(child)) continue;
    const bool on = child->gameObject()->activeSelf();
    auto [it, added] = activeMap.try_emplace(child->gameObject()->InstanceId(), on);
    if (added || it->second != on) {
      it->second = on;
      changed = true;
    }
    if (on) active.push_back(child);
  }
  const int count = static_cast<int>(active.size());
  if (!changed && count == mIndex) return;
  mIndex = count;
  size_t needed = 0;
  for (int index : spaceIndexs) {
    if (index < 0 || index >= count) break;
    ++needed;
  }
  while (spaceTrans.size() < needed) {
    const std::string name = "Space-" + std::to_string(spaceTrans.size() + 1);
    engine::GameObject* go = engine::GameObject::Create(name, r, std::make_unique<engine::RectTransform>(), true);
    spaceTrans.emplace_back(go->transform());
  }
  while (spaceTrans.size() > needed) {
    engine::Transform* last = spaceTrans.back().Get();
    spaceTrans.pop_back();
    if (last) engine::Object::DestroyImmediate(last->gameObject());
  }
  for (size_t k = 0; k < needed; ++k) {
    engine::Transform* spacer = spaceTrans[k].Get();
    engine::Transform* before = active[static_cast<size_t>(spaceIndexs[k])];
    const int target = before->GetSiblingIndex();
    const int current = spacer->GetSiblingIndex();
    spacer->SetSiblingIndex(current < target ? target - 1 : target);
  }
}

}  // namespace Lumora::GameFramework
