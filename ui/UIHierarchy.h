// UIHierarchy: the component a panel (or any UI) template carries to list its
// named parts, so that native views and Lua find them by name instead of by
// path. Data form in templates:
//   {"type": "UIHierarchy", "exportAsList": 0,
//    "widgets": [{"name": "BtnClose", "item": {"ref": 12}, "exportAsList": 0}],
//    "effects": [{"name": "Glow", "item": {"ref": 20}, "parent": {"ref": 21}}],
//    "externals": [...same as widgets...]}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

// Marks template objects that the template tools export; no fields, no behaviour.
class UIExportItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIExportItem"; }
};

class UIHierarchy : public engine::Behaviour {
 public:
  struct ItemInfo {
    std::string name;
    engine::Ref<engine::Object> item;  // a component, a scene object or an asset
    int32_t exportAsList = 0;
    ItemInfo() = default;
    ItemInfo(std::string n, engine::Object* i, int32_t e) : name(std::move(n)), item(i), exportAsList(e) {}
    bool operator==(const ItemInfo&) const = default;  // the scripts' list lookups
  };
  struct EffectItemInfo {
    std::string name;
    engine::Ref<engine::Object> item;
    engine::Ref<engine::Object> parent;
    EffectItemInfo() = default;
    EffectItemInfo(std::string n, engine::Object* i, engine::Object* p) : name(std::move(n)), item(i), parent(p) {}
    bool operator==(const EffectItemInfo&) const = default;
  };

  UIHierarchy() = default;
  std::string TypeName() const override { return "UIHierarchy"; }
  void Transfer(engine::Serializer& s) override;

  // An empty data leaves the list as it is; otherwise the list is replaced by data, in order.
  void SetWidgets(const std::vector<ItemInfo>& data);
  void SetEffects(const std::vector<EffectItemInfo>& data);

  std::vector<ItemInfo> widgets;
  std::vector<EffectItemInfo> effects;
  std::vector<ItemInfo> externals;  // read by Lua only
  int32_t exportAsList = 0;         // read by Lua only
};

}  // namespace Lumora::GameFramework
