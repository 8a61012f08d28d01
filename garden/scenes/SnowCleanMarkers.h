// The snow-clearing mini-game's kinds and level markers: scene components
// with data that level designers set and the level export reads; they have
// no behaviour of their own. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

enum class SnowCleanSnowType : int32_t {
  None = 0,
  Snow1 = 1,
  Snow2 = 2,
  NotWalkable = 3,
  Snow1NotWalkable = 4,
  Snow2NotWalkable = 5,
  Snow1AndSnow2 = 6,
};

enum class SnowCleanEntityTemplateType : int32_t {
  None = 0,
  Player = 1,
  Monster = 2,
  Item = 3,
  RewardBox = 4,
  IceCarving = 5,
  Snowman = 6,
};

class SnowCleanCompBase : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanCompBase"; }

 protected:
  SnowCleanCompBase() = default;
};

class SnowCleanEntityBase : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanEntityBase"; }

 protected:
  SnowCleanEntityBase() = default;
};

class SnowCleanEntityExport : public SnowCleanEntityBase {
 public:
  std::string TypeName() const override { return "SnowCleanEntityExport"; }
  void Transfer(engine::Serializer& s) override;
  // The object's name, with "-" and the comment when there is one.
  std::string DisplayName() const;

  std::string comment;
  SnowCleanEntityTemplateType templateType = SnowCleanEntityTemplateType::None;
  bool showInEditor = true;
  bool exportTemplate = true;
  bool singleton = false;
};

class SnowCleanViewSwitchComp : public SnowCleanCompBase {
 public:
  std::string TypeName() const override { return "SnowCleanViewSwitchComp"; }
  void Transfer(engine::Serializer& s) override;
  int32_t firstIndex = 0;
  std::vector<engine::Ref<engine::Template>> templates;
};

class SnowCleanHealthViewSwitchComp : public SnowCleanViewSwitchComp {
 public:
  std::string TypeName() const override { return "SnowCleanHealthViewSwitchComp"; }
  void Transfer(engine::Serializer& s) override;
  std::vector<int32_t> percents;
};

class SnowCleanColliderSwitchComp : public SnowCleanCompBase {
 public:
  std::string TypeName() const override { return "SnowCleanColliderSwitchComp"; }
  void Transfer(engine::Serializer& s) override;
  int32_t firstIndex = 0;
  std::vector<engine::Ref<engine::Template>> templates;
};

#define COBALT_SNOW_CLEAN_MARKER(Name)                                 \
  class Name : public SnowCleanCompBase {                              \
   public:                                                             \
    std::string TypeName() const override { return #Name; }            \
  };
COBALT_SNOW_CLEAN_MARKER(SnowCleanBoxComp)
COBALT_SNOW_CLEAN_MARKER(SnowCleanElkComp)
COBALT_SNOW_CLEAN_MARKER(SnowCleanItemComp)
COBALT_SNOW_CLEAN_MARKER(SnowCleanMonsterComp)
COBALT_SNOW_CLEAN_MARKER(SnowCleanPlayerComp)
COBALT_SNOW_CLEAN_MARKER(SnowCleanSnowmanComp)
#undef COBALT_SNOW_CLEAN_MARKER

class SnowCleanExcludeSnowComp : public SnowCleanCompBase {
 public:
  enum class ShapeType : int32_t { Circle = 0, Rect = 1 };
  std::string TypeName() const override { return "SnowCleanExcludeSnowComp"; }
  void Transfer(engine::Serializer& s) override;
  ShapeType shapeType = ShapeType::Circle;
  float radius = 1.0f;
  float sizeX = 1.0f;
  float sizeZ = 1.0f;
};

class SnowCleanIceCarvingComp : public SnowCleanCompBase {
 public:
  std::string TypeName() const override { return "SnowCleanIceCarvingComp"; }
  void Transfer(engine::Serializer& s) override;
  engine::Ref<engine::Template> frozenTemplate;
};

class SnowCleanDestroyEffectComp : public SnowCleanCompBase {
 public:
  std::string TypeName() const override { return "SnowCleanDestroyEffectComp"; }
  void Transfer(engine::Serializer& s) override;
  engine::Ref<engine::Template> template_;
  float duration = 0.0f;
};

class SnowCleanEditorSaveItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanEditorSaveItem"; }
};

class SnowCleanGridSnowType : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanGridSnowType"; }
  void Transfer(engine::Serializer& s) override;
  SnowCleanSnowType snowType = SnowCleanSnowType::None;
};

}  // namespace Lumora::GameFramework
