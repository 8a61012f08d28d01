/*
 * Pushes one stored set of text settings onto a TextEx: an index picks the entry, and the bits of
 * its options word decide which values reach the control. A setting whose bit is clear keeps what
 * the control already has, so the result can depend on the scheme applied before. Flip changes the
 * stored entries only, so a mirrored alignment shows at the next ApplyScheme.
 */
#include "ui/TextExSchemeController.h"

#include "engine/GameObject.h"
#include "ui/LayoutGroupSchemeController.h"

namespace Lumora::GameFramework {

// Fields are transferred whatever options holds, so values of unselected settings are carried too.
void TextExSchemeControllerData::Transfer(engine::Serializer& s) {
  SchemeControllerDataBase::Transfer(s);
  s.Field("options", options);
  s.Field("text", text);
  s.Field("languageKey", languageKey);
  s.Field("font", font);
  s.Field("fontStyle", fontStyle);
  s.Field("fontSize", fontSize);
  s.Field("lineSpacing", lineSpacing);
  s.Field("supportRichText", supportRichText);
  s.Field("alignment", alignment);
  s.Field("alignByGeometry", alignByGeometry);
  s.Field("horizontalOverflow", horizontalOverflow);
  s.Field("verticalOverflow", verticalOverflow);
  s.Field("resizeTextForBestFit", resizeTextForBestFit);
  s.Field("resizeTextMinSize", resizeTextMinSize);
  s.Field("resizeTextMaxSize", resizeTextMaxSize);
  s.Field("color", color);
  s.Field("raycastTarget", raycastTarget);
  s.Field("supportHyperLink", supportHyperLink);
}

void TextExSchemeController::Transfer(engine::Serializer& s) {
  SchemeController::Transfer(s);
  s.Field("textEx", textEx);
}

void TextExSchemeController::Initialize() {
  // A reference already set wins; the lookup only fills an empty one.
  if (!textEx.Get()) textEx = gameObject()->GetComponent<TextEx>();
}

void TextExSchemeController::ApplyScheme(int index) {
  // Must precede the subscript below, where a negative index cast to size_t would become huge.
  if (!IsValidIndex(index)) return;
  TextEx* t = textEx.Get();
  if (!t) return;
  const TextExSchemeControllerData& d = datas[static_cast<size_t>(index)];
  using O = TextExSchemeControllerData;
  const int32_t o = d.options;
  // With both bits set (options 3) the key is used and d.text is ignored.
  if (o & O::LanguageKey) {
    t->SetTextByKey(d.languageKey);
  } else if (o & O::Text) {
    t->SetText(d.text);
  }
  if (o & O::Font) t->SetFont(d.font.Get());
  if (o & O::FontStyle) t->SetFontStyle(d.fontStyle);
  if (o & O::FontSize) t->SetFontSize(d.fontSize);
  if (o & O::LineSpacing) t->SetLineSpacing(d.lineSpacing);
  if (o & O::SupportRichText) t->SetSupportRichText(d.supportRichText);
  if (o & O::Alignment) t->SetAlignment(d.alignment);
  if (o & O::AlignByGeometry) t->SetAlignByGeometry(d.alignByGeometry);
  if (o & O::HorizontalOverflow) t->SetHorizontalOverflow(d.horizontalOverflow);
  if (o & O::VerticalOverflow) t->SetVerticalOverflow(d.verticalOverflow);
  // One bit, 2048, governs the switch and both size limits.
  if (o & O::ResizeTextForBestFit) {
    t->SetResizeTextForBestFit(d.resizeTextForBestFit);
    t->SetResizeTextMinSize(d.resizeTextMinSize);
    t->SetResizeTextMaxSize(d.resizeTextMaxSize);
  }
  if (o & O::Color) t->SetColor(d.color);
  if (o & O::RaycastTarget) t->SetRaycastTarget(d.raycastTarget);
  if (o & O::SupportHyperLink) t->supportHyperLink = d.supportHyperLink;
}

void TextExSchemeController::Flip() {
  for (TextExSchemeControllerData& d : datas) {
    // Mirrors in place, so a second call starts from the already mirrored value.
    if (d.options & TextExSchemeControllerData::Alignment) d.alignment = MirrorAlignment(d.alignment);
  }
}

}  // namespace Lumora::GameFramework
