// Scheme controller of an extended text: the text by key (or else as
// given), font and layout settings, colour, raycast target and the
// hyperlink switch, each by its option flag in bit order. Flip mirrors a
// selected alignment. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/ui/TextGenerator.h"
#include "ui/SchemeControllerBase.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

struct TextExSchemeControllerData : SchemeControllerDataBase {
  enum Option : int32_t {
    Text = 1,
    LanguageKey = 2,
    Font = 4,
    FontStyle = 8,
    FontSize = 16,
    LineSpacing = 32,
    SupportRichText = 64,
    Alignment = 128,
    AlignByGeometry = 256,
    HorizontalOverflow = 512,
    VerticalOverflow = 1024,
    ResizeTextForBestFit = 2048,
    Color = 4096,
    RaycastTarget = 8192,
    SupportHyperLink = 16384,
  };
  int32_t options = 0;
  std::string text;
  std::string languageKey;
  engine::Ref<engine::Font> font;
  engine::FontStyle fontStyle = engine::FontStyle::Normal;
  int fontSize = 20;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  engine::HorizontalWrapMode horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  engine::VerticalWrapMode verticalOverflow = engine::VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 30;
  engine::Color color = engine::Color::White();
  bool raycastTarget = true;
  bool supportHyperLink = false;
  void Transfer(engine::Serializer& s);
};

class TextExSchemeController : public SchemeController<TextExSchemeControllerData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "TextExSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override;
  void ApplyScheme(int index) override;
  void Flip();

  engine::Ref<TextEx> textEx;
};

}  // namespace Lumora::GameFramework
