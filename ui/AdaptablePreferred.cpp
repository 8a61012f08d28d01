#include "ui/AdaptablePreferred.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

float Capped(bool use, float preferred, float max) { return use ? std::min(preferred, max) : -1.0f; }

template <typename T>
void TransferCaps(engine::Serializer& s, T& e) {
  s.Field("_usePreferredWidth", e._usePreferredWidth);
  s.Field("_preferredWidthMax", e._preferredWidthMax);
  s.Field("_usePreferredHeight", e._usePreferredHeight);
  s.Field("_preferredHeightMax", e._preferredHeightMax);
}

}  // namespace

void TextAdaptablePreferred::Transfer(engine::Serializer& s) {
  engine::LayoutElement::Transfer(s);
  TransferCaps(s, *this);
}

void TextAdaptablePreferred::OnEnable() {
  _Text = static_cast<engine::Text*>(GetComponent<TextEx>());
  engine::LayoutElement::OnEnable();
}

void TextAdaptablePreferred::CalculateLayoutInputHorizontal() {
  if (const engine::Text* text = _Text.Get()) {
    _preferredWidth = Capped(_usePreferredWidth, text->preferredWidth(), _preferredWidthMax);
  }
}

void TextAdaptablePreferred::CalculateLayoutInputVertical() {
  if (const engine::Text* text = _Text.Get()) {
    _preferredHeight = Capped(_usePreferredHeight, text->preferredHeight(), _preferredHeightMax);
  }
}

void TextAdaptablePreferred::SetPreferredHeightInMaxHeight(engine::Text* textCmpt, float textRectHeight,
                                                           int maxFontSize, int minFontSize) {
  if (!textCmpt || !textCmpt->rectTransform()) return;
  const engine::Rect r = textCmpt->rectTransform()->rect();
  engine::TextGenerationSettings settings = textCmpt->GetGenerationSettings(engine::Vector2(r.width, r.height));
  const float ppu = textCmpt->pixelsPerUnit();
  engine::TextGenerator& generator = textCmpt->cachedTextGeneratorForLayout();
  int size = maxFontSize;
  float measured = 0.0f;
  do {
    settings.fontSize = size;
    measured = generator.GetPreferredHeight(textCmpt->text(), settings);
    --size;
  } while (size > minFontSize && measured / ppu > textRectHeight);
  textCmpt->SetFontSize(size);
}

void GroupAdaptablePreferred::Transfer(engine::Serializer& s) {
  engine::LayoutElement::Transfer(s);
  TransferCaps(s, *this);
}

void GroupAdaptablePreferred::OnEnable() {
  _Group = GetComponent<engine::LayoutGroup>();
  engine::LayoutElement::OnEnable();
}

void GroupAdaptablePreferred::CalculateLayoutInputHorizontal() {
  if (const engine::LayoutGroup* group = _Group.Get()) {
    _preferredWidth = Capped(_usePreferredWidth, group->preferredWidth(), _preferredWidthMax);
  }
}

void GroupAdaptablePreferred::CalculateLayoutInputVertical() {
  if (const engine::LayoutGroup* group = _Group.Get()) {
    _preferredHeight = Capped(_usePreferredHeight, group->preferredHeight(), _preferredHeightMax);
  }
}

}  // namespace Lumora::GameFramework
