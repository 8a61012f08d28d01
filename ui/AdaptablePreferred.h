// Layout elements that report their text's or layout group's preferred size
// capped at a maximum, so that a box grows with its content up to a limit.
// An axis that is off reports -1 (no preference); without a text or group
// the last values stay. The text or group is looked up at each enable.
// Main thread (layout passes).
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Layout.h"

namespace engine {
class Text;
}

namespace Lumora::GameFramework {

class TextAdaptablePreferred : public engine::LayoutElement {
 public:
  std::string TypeName() const override { return "TextAdaptablePreferred"; }
  void Transfer(engine::Serializer& s) override;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float preferredWidth() const override { return _preferredWidth; }
  float preferredHeight() const override { return _preferredHeight; }

  // Applies the font size one below the last one measured from maxFontSize
  // down, stopping at the first whose height fits textRectHeight or at
  // minFontSize.
  static void SetPreferredHeightInMaxHeight(engine::Text* textCmpt, float textRectHeight, int maxFontSize,
                                            int minFontSize);

  engine::Ref<engine::Text> _Text;
  bool _usePreferredWidth = false;
  float _preferredWidthMax = 0.0f;
  bool _usePreferredHeight = false;
  float _preferredHeightMax = 0.0f;
  float _preferredWidth = -1.0f;
  float _preferredHeight = -1.0f;

 protected:
  void OnEnable() override;
};

class GroupAdaptablePreferred : public engine::LayoutElement {
 public:
  std::string TypeName() const override { return "GroupAdaptablePreferred"; }
  void Transfer(engine::Serializer& s) override;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float preferredWidth() const override { return _preferredWidth; }
  float preferredHeight() const override { return _preferredHeight; }

  engine::Ref<engine::LayoutGroup> _Group;
  bool _usePreferredWidth = false;
  float _preferredWidthMax = 0.0f;
  bool _usePreferredHeight = false;
  float _preferredHeightMax = 0.0f;
  float _preferredWidth = -1.0f;
  float _preferredHeight = -1.0f;

 protected:
  void OnEnable() override;
};

}  // namespace Lumora::GameFramework
