// RectTransformController: authored layouts of its own UI rectangle (any
// subset of its properties), applied by index; Flip mirrors them for
// right-to-left screens, and flipping twice restores them when both anchors
// are set. The property set and its order are shared with the rectangle's
// scheme controller. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

// The properties a layout can set, in the order they are applied.
enum RectTransformProperty : int32_t {
  RectLocalPos = 1,
  RectPos = 2,
  RectLocalAngle = 4,
  RectAngle = 8,
  RectScale = 16,
  RectAnchoredPosition = 32,
  RectAnchorMax = 64,
  RectAnchorMin = 128,
  RectOffsetMax = 256,
  RectOffsetMin = 512,
  RectPivot = 1024,
  RectSizeDelta = 2048,
};

struct RectTransformValues {
  engine::Vector3 localPos = engine::Vector3::Zero();
  engine::Vector3 pos = engine::Vector3::Zero();
  engine::Vector3 localAngle = engine::Vector3::Zero();
  engine::Vector3 angle = engine::Vector3::Zero();
  engine::Vector3 scale = engine::Vector3::One();
  engine::Vector2 anchoredPosition{0.0f, 0.0f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 offsetMax{0.0f, 0.0f};
  engine::Vector2 offsetMin{0.0f, 0.0f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 sizeDelta{100.0f, 100.0f};

  void Transfer(engine::Serializer& s);
  // Sets each property selected in mask, in the order above.
  void ApplyTo(engine::RectTransform& rect, int32_t mask) const;
  // Mirrors the selected properties for right-to-left screens: pivot and
  // anchors about the middle (a lone anchor pairs with the live rectangle's
  // other one), anchored x negated, angle z to 360 − z, and with flipScale
  // the x scale negated.
  void Flip(int32_t mask, const engine::RectTransform* live, bool flipScale);
};

struct RectTransformData {
  std::string name;  // for authors
  bool _localPos = false;
  bool _pos = false;
  bool _localAngle = false;
  bool _angle = false;
  bool _scale = false;
  bool _anchoredPosition = false;
  bool _anchorMax = false;
  bool _anchorMin = false;
  bool _offsetMax = false;
  bool _offsetMin = false;
  bool _pivot = false;
  bool _sizeDelta = false;
  RectTransformValues values;

  int32_t Mask() const;
  void Transfer(engine::Serializer& s);
};

class RectTransformController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RectTransformController"; }
  void Transfer(engine::Serializer& s) override;

  // Layout index on its own rectangle; nothing out of range.
  void SetByIndex(int index);
  // Layout index on the given rectangle.
  void EditorSet(engine::RectTransform* rect, int index);
  void Flip();

  std::vector<RectTransformData> datas;
  engine::Ref<engine::RectTransform> rectTransform;

 protected:
  void Awake() override;

 private:
  engine::RectTransform* Own();
};

}  // namespace Lumora::GameFramework
