// The view framework's named-parts component: a panel's widgets, effect
// anchors and external references, each list as its exported list class,
// and the entries of those lists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "facade/Exports.h"
#include "facade/ListBinder.h"
#include "luabind/ClassBuilder.h"
#include "ui/UIHierarchy.h"

namespace Lumora::GameFramework::LuaExport {

namespace {

// SetWidgets and SetEffects take one of the exported lists (nil counts as
// empty) or a table of entries.
void SetWidgetsFromList(UIHierarchy& h, const std::vector<UIHierarchy::ItemInfo>* data) {
  if (data) h.SetWidgets(*data);
}
void SetEffectsFromList(UIHierarchy& h, const std::vector<UIHierarchy::EffectItemInfo>* data) {
  if (data) h.SetEffects(*data);
}

}  // namespace

void ExportUIHierarchy(cobalt::lua::BinderTable& b) {
  using H = UIHierarchy;
  b.Class<H>("UIHierarchy", [](auto& c) {
    c.template ListField<&H::widgets>("widgets")
        .template ListField<&H::effects>("effects")
        .template ListField<&H::externals>("externals")
        .template Field<&H::exportAsList>("exportAsList")
        .template SelfMethod<&SetWidgetsFromList>("SetWidgets")
        .template Method<&H::SetWidgets>("SetWidgets")
        .template SelfMethod<&SetEffectsFromList>("SetEffects")
        .template Method<&H::SetEffects>("SetEffects");
  });
  // Entries are copied on every crossing: a list may move them when it grows.
  b.ValueClass<H::ItemInfo>("UIHierarchy.ItemInfo", [](auto& c) {
    c.template Constructor<[] { return H::ItemInfo(); }>()
        .template Constructor<[](std::string name, engine::Object* item, int32_t exportAsList) {
          return H::ItemInfo(std::move(name), item, exportAsList);
        }>()
        .template Field<&H::ItemInfo::name>("name")
        .template Field<&H::ItemInfo::item>("item")
        .template Field<&H::ItemInfo::exportAsList>("exportAsList");
  });
  b.ValueClass<H::EffectItemInfo>("UIHierarchy.EffectItemInfo", [](auto& c) {
    c.template Constructor<[] { return H::EffectItemInfo(); }>()
        .template Constructor<[](std::string name, engine::Object* item, engine::Object* parent) {
          return H::EffectItemInfo(std::move(name), item, parent);
        }>()
        .template Field<&H::EffectItemInfo::name>("name")
        .template Field<&H::EffectItemInfo::item>("item")
        .template Field<&H::EffectItemInfo::parent>("parent");
  });
  AddList<H::ItemInfo>(b, "System.Collections.Generic.List_UIHierarchy_ItemInfo");
  AddList<H::EffectItemInfo>(b, "System.Collections.Generic.List_UIHierarchy_EffectItemInfo");
}

}  // namespace Lumora::GameFramework::LuaExport
