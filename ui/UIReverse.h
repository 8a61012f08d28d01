// Right-to-left mirroring of UI. Panels are authored for left-to-right
// languages; an object that carries UIReverse mirrors itself the moment it is
// created when GameConfig::IsRTL() holds: its rectangle inside its parent
// (unless IgnoreRect), its x scale, its turn about y, its icon, and then the
// components whose kinds RevComponent selects, in the order of the
// ReverseComponent values. Objects created while the language reads left to
// right are left alone; mirroring is never undone. UIReverseImage swaps an
// image's sprite for its right-to-left variant. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

// One bit per kind, in the order they are applied.
enum class ReverseComponent : uint32_t {
  None = 0,
  Text = 1,
  Image = 2,
  Slider = 4,
  GridLayoutGroup = 8,
  VerticalLayoutGroup = 16,
  HorizontalLayoutGroup = 32,
  RecycleList = 64,
  Typewriter = 128,
  MatrixTweenPosition = 256,
  UICrossGalleryScroll = 512,
  RectTransformOffsetController = 1024,
  RectTransformController = 2048,
  RectTransformSchemeController = 4096,
  TextExSchemeController = 8192,
  HorizontalLayoutGroupSchemeController = 16384,
  AnimationSchemeController = 32768,
  VerticalLayoutGroupSchemeController = 65536,
  SimpleBezierCurveController = 131072,
  FollowImageFillAmount = 262144,
};

class UIReverse : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIReverse"; }
  void Transfer(engine::Serializer& s) override;

  // Mirrors the object now (creation calls it when the language reads right to left).
  void FilpUI();
  void DoFlipScale();
  void DoFlipRotateY();
  void DoReplaceIcon();
  // Runs action on rect only when every bit of cmp is set in RevComponent.
  void FilpComponent(uint32_t cmp, const std::function<bool(engine::RectTransform*)>& action);

  uint32_t RevComponent = 0;
  bool IgnoreRect = false;
  bool FlipScale = false;
  bool FlipRotateY = false;
  bool NotChangeIndex = false;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::RectTransform> rect;
};

class UIReverseImage : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIReverseImage"; }
  void Transfer(engine::Serializer& s) override;

  // Logs "<ReplaceIcon><<<<IconArab><<<<IconNormal>", then, when asked for
  // and both names are set, gives the extended image the sprite for the
  // current direction.
  void RepalceIcon();

  bool ReplaceIcon = false;
  std::string IconNormal;
  std::string IconArab;
};

}  // namespace Lumora::GameFramework
