// RectTransformOffsetController: authored edge offsets of its own UI
// rectangle, applied by index; Flip swaps left and right. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Serializer.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

struct RectTransformOffsetInfo {
  std::string name;  // for authors
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  void Transfer(engine::Serializer& s);
};

class RectTransformOffsetController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RectTransformOffsetController"; }
  void Transfer(engine::Serializer& s) override;

  // Lower offset (left, bottom), upper offset (−right, −top); nothing out of range.
  void SetOffset(int index);
  void Flip();

  engine::Ref<engine::RectTransform> rectTransform;
  std::vector<RectTransformOffsetInfo> offsetDatas;

 protected:
  void Start() override;

 private:
  engine::RectTransform* Own();
};

}  // namespace Lumora::GameFramework
