// Scheme controllers of the horizontal and vertical layout groups. A data
// set's option flags pick what is set, in increasing bit order; only the
// left and right padding are taken (top and bottom stay the group's).
// Flip mirrors the stored sets for right-to-left layouts. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextGenerator.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct LayoutGroupSchemeData : SchemeControllerDataBase {
  enum Option : int32_t {
    Padding = 1,
    Spacing = 2,
    ChildAlignment = 4,
    ReverseArrangement = 8,
    ControlChildSize = 16,  // children control width
    UseChildScale = 32,     // child scale width
    ChildForceExpandWidth = 64,
    ControlChildHeight = 128,
    UseChildScaleHeight = 256,
    ChildForceExpandHeight = 512,
  };
  int32_t options = 0;
  engine::RectOffset padding;
  float spacing = 0.0f;
  engine::TextAnchor childAlignment = engine::TextAnchor::UpperLeft;
  bool reverseArrangement = false;
  bool controlChildSize = true;
  bool useChildScale = false;
  bool childForceExpandWidth = true;
  bool controlChildHeight = true;
  bool useChildScaleHeight = false;
  bool childForceExpandHeight = true;

  void Transfer(engine::Serializer& s);
};
struct HorizontalLayoutGroupSchemeData : LayoutGroupSchemeData {};
struct VerticalLayoutGroupSchemeData : LayoutGroupSchemeData {};

// Left and right exchange; centred alignments stay.
engine::TextAnchor MirrorAlignment(engine::TextAnchor anchor);

template <typename Group, typename Data>
class LayoutGroupSchemeController : public SchemeController<Data> {
 public:
  using SchemeControllerBase::ApplyScheme;
  void Initialize() override {
    if (!target.Get()) target = this->gameObject()->template GetComponent<Group>();
  }
  void ApplyScheme(int index) override;
  void Flip();

  engine::Ref<Group> target;

 protected:
  void TransferTarget(engine::Serializer& s, std::string_view key) {
    SchemeController<Data>::Transfer(s);
    s.Field(key, target);
  }
};

class HorizontalLayoutGroupSchemeController
    : public LayoutGroupSchemeController<engine::HorizontalLayoutGroup, HorizontalLayoutGroupSchemeData> {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroupSchemeController"; }
  void Transfer(engine::Serializer& s) override { TransferTarget(s, "m_HorizontalLayoutGroup"); }
};

class VerticalLayoutGroupSchemeController
    : public LayoutGroupSchemeController<engine::VerticalLayoutGroup, VerticalLayoutGroupSchemeData> {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroupSchemeController"; }
  void Transfer(engine::Serializer& s) override { TransferTarget(s, "m_VerticalLayoutGroup"); }
};

}  // namespace Lumora::GameFramework
