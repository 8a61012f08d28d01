/*
 * Keeps a static list of the enabled components and pushes the global switch through it to the
 * targets of their items. OnEnable joins the list and OnDisable leaves it, so SetEnable reaches
 * just the components enabled at that moment. The loops run over copies of the lists, so a call
 * that changes the original cannot invalidate the iteration.
 */
#include "render/quality/MarchSimpleMode.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void MarchSimpleMode::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("items", items);
}

void MarchSimpleMode::SetEnable(bool value) {
  ms_enabled = value;
  for (const auto& target : std::vector<engine::Ref<MarchSimpleMode>>(ms_targets)) {
    if (MarchSimpleMode* march = target.Get()) march->OnSetEnable(value);
  }
}

// Only the static state is reset; targets keep the mode last applied to them.
void MarchSimpleMode::ResetState() {
  ms_enabled = false;
  ms_targets.clear();
}

void MarchSimpleMode::OnEnable() {
  for (const auto& item : std::vector<engine::Ref<QualityVisibleLevel>>(items)) {
    if (QualityVisibleLevel* level = item.Get()) level->Init();
  }
  // Entries whose component is gone are dropped here, and the search below keeps a component from
  // being listed twice.
  std::erase_if(ms_targets, [](const engine::Ref<MarchSimpleMode>& t) { return !t; });
  if (std::none_of(ms_targets.begin(), ms_targets.end(), [this](const auto& t) { return t.Get() == this; })) {
    ms_targets.emplace_back(this);
  }
  // Catches up with switches made while this component was not listed.
  OnSetEnable(ms_enabled);
}

void MarchSimpleMode::OnDisable() {
  for (const auto& item : std::vector<engine::Ref<QualityVisibleLevel>>(items)) {
    if (QualityVisibleLevel* level = item.Get()) level->UnInit();
  }
  std::erase_if(ms_targets, [this](const engine::Ref<MarchSimpleMode>& t) { return !t || t.Get() == this; });
}

void MarchSimpleMode::OnSetEnable(bool enable) {
  for (const auto& item : std::vector<engine::Ref<QualityVisibleLevel>>(items)) {
    QualityVisibleLevel* level = item.Get();
    if (!level) continue;
    if (VisibleObject* target = level->Target.Get()) target->SetSimpleMode(enable);
  }
}

// The first call replaces whatever items were serialized on the component; later calls return at
// once, so children added afterwards are not picked up.
void MarchSimpleMode::TryReCollect() {
  if (m_inited) return;
  std::vector<QualityVisibleLevel*> found;
  if (engine::GameObject* go = gameObject()) go->GetComponentsInChildren<QualityVisibleLevel>(found, true);
  items.clear();
  for (QualityVisibleLevel* level : found) {
    if (level->IsSimpleModeCollect()) items.emplace_back(level);
  }
  for (const auto& item : std::vector<engine::Ref<QualityVisibleLevel>>(items)) {
    if (QualityVisibleLevel* level = item.Get()) level->Init();
  }
  // Comes after Init so that the mode is applied to levels already initialised.
  OnSetEnable(ms_enabled);
  m_inited = true;
}

}  // namespace Lumora::GameFramework
