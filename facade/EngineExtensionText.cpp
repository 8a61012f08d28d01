/*
 * Puts text into UI controls, measures the room it takes, and resizes the control or shrinks the
 * font to match. In the preferred-size calls a missing value returns 0 and leaves the control
 * alone, which is different from setting an empty string. GetOneTextPreferredHeight and
 * GetTextsPreferredHeight ask the layout generator directly, so they measure content without
 * setting it as the control's text.
 */
#include "facade/EngineExtension.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

using engine::Text;

engine::Vector2 RectSize(const Text& text) {
  const engine::RectTransform* rt = text.rectTransform();
  return rt ? rt->rect().Size() : engine::Vector2::Zero();
}

}  // namespace

void EngineExtension::SetFontColor(Text* txt, float r, float g, float b, float a) {
  Need(txt).SetColor(engine::Color(r, g, b, a));
}

void EngineExtension::SetTextAnchor(Text* text, int anchor) {
  Need(text).SetAlignment(static_cast<engine::TextAnchor>(anchor));
}

float EngineExtension::GetLineSpacing(TextEx* text) { return Need(text).lineSpacing(); }

void EngineExtension::SetLineSpacing(TextEx* text, float lineSpacing) { Need(text).SetLineSpacing(lineSpacing); }

float EngineExtension::SetTextAndGetPreferredHeight(Text* text, const std::optional<std::string>& content) {
  Need(text);
  if (!content) return 0.0f;
  text->SetText(*content);
  return text->preferredHeight();
}

void EngineExtension::SetTextAndPreferredHeight(Text* text, const std::optional<std::string>& content) {
  GetSetTextPreferredHeight(text, content);
}

// The text must be set before it is measured. The height then goes into the size delta's y, and x
// is kept.
float EngineExtension::GetSetTextPreferredHeight(Text* text, const std::optional<std::string>& content) {
  Need(text);
  if (!content) return 0.0f;
  text->SetText(*content);
  const float h = text->preferredHeight();
  SetSizeDeltaY(text, h);
  return h;
}

float EngineExtension::SetTextAndGetPreferredWidth(Text* text, const std::optional<std::string>& content) {
  Need(text);
  if (!content) return 0.0f;
  text->SetText(*content);
  return text->preferredWidth();
}

void EngineExtension::SetTextAndPreferredWidth(Text* text, const std::optional<std::string>& content) {
  GetSetTextPreferredWidth(text, content);
}

float EngineExtension::GetSetTextPreferredWidth(Text* text, const std::optional<std::string>& content) {
  Need(text);
  if (!content) return 0.0f;
  text->SetText(*content);
  const float w = text->preferredWidth();
  SetSizeDeltaX(text, w);
  return w;
}

float EngineExtension::GetOneTextPreferredHeight(Text* text, const std::optional<std::string>& content) {
  Need(text);
  if (!content || content->empty()) return 0.0f;
  const engine::TextGenerationSettings settings = text->GetGenerationSettings(RectSize(*text));
  // Dividing by pixels per unit brings the generator's height to the control's units: 120 at 2
  // pixels per unit gives 60.
  return text->cachedTextGeneratorForLayout().GetPreferredHeight(*content, settings) / text->pixelsPerUnit();
}

std::vector<float> EngineExtension::GetTextsPreferredHeight(Text* text, const std::vector<std::string>& contents) {
  Need(text);
  // One set of settings for the whole list.
  const engine::TextGenerationSettings settings = text->GetGenerationSettings(RectSize(*text));
  engine::TextGenerator& generator = text->cachedTextGeneratorForLayout();
  const float ppu = text->pixelsPerUnit();
  std::vector<float> out;
  out.reserve(contents.size());
  // Empty strings still get an entry of 0, so out[i] belongs to contents[i].
  for (const std::string& s : contents) out.push_back(s.empty() ? 0.0f : generator.GetPreferredHeight(s, settings) / ppu);
  return out;
}

void EngineExtension::SetOneTextAndPreferredFontSize(Text* text, const std::optional<std::string>& content) {
  Need(text);
  // A missing value clears the text here, and the font size is then left as it was.
  text->SetText(content.value_or(std::string()));
  if (!content) return;
  const engine::Vector2 size = RectSize(*text);
  engine::TextGenerationSettings settings = text->GetGenerationSettings(size);
  engine::TextGenerator& generator = text->cachedTextGeneratorForLayout();
  // The raw generator height against the rectangle, not divided by pixels per unit.
  if (generator.GetPreferredHeight(*content, settings) <= size.y) return;
  int s = settings.fontSize;
  do {
    // Steps down by 2 but not below 1: size 20 tries 18, then 16, and size 2 goes to 1. At 1 the
    // loop ends even if the text is still too tall.
    s = std::max(1, s - 2);
    // settings is a local copy, so trial sizes do not reach the control before SetFontSize.
    settings.fontSize = s;
  } while (s > 1 && generator.GetPreferredHeight(*content, settings) > size.y);
  text->SetFontSize(s);
}

// content must be the text the generator last laid out, since its line starts are used to cut it.
// No lines give an empty result.
std::vector<std::string> EngineExtension::GetContentConvertToTextStrings(Text* text, const std::string& content) {
  const engine::TextGenerator& generator = Need(text).cachedTextGenerator();
  // The line starts are applied to UTF-16 units; used on UTF-8 bytes they would cut wrongly once a
  // character takes several bytes.
  const std::u16string units = engine::Utf8ToUtf16(content);
  const auto& lines = generator.lines();
  const int n = static_cast<int>(lines.size());
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (int i = 0; i < n; ++i) {
    const size_t start = static_cast<size_t>(lines[static_cast<size_t>(i)].startCharIdx);
    // A line ends where the next begins, and the last ends with the text: 6 units with starts 0
    // and 4 give 0 to 4 and 4 to 6.
    const size_t end = i + 1 < n ? static_cast<size_t>(lines[static_cast<size_t>(i) + 1].startCharIdx) : units.size();
    // end < start must be rejected too, because the unsigned difference would wrap to a huge
    // length.
    if (start > units.size() || end > units.size() || end < start) {
      throw std::out_of_range("Index and length must refer to a location within the string.");
    }
    out.push_back(engine::Utf16ToUtf8(std::u16string_view(units).substr(start, end - start)));
  }
  return out;
}

// At most one Shadow is recoloured here, and none is required; SetShadowsColor goes through the
// object's whole list of them.
void EngineExtension::SetGrayWithColor(Text* text, const engine::Color& color, bool alsoSetShadowColor,
                                       const engine::Color& shadowColor) {
  Need(text).SetColor(color);
  if (!alsoSetShadowColor) return;
  if (auto* shadow = text->gameObject()->GetComponent<engine::Shadow>()) shadow->SetEffectColor(shadowColor);
}

void EngineExtension::SetGrayWithColor(Text* text, const engine::Color& color) { Need(text).SetColor(color); }

void EngineExtension::SetShadowsColor(Component* cmpt, const engine::Color& color) {
  std::vector<engine::Shadow*> shadows;
  Need(cmpt).gameObject()->GetComponents<engine::Shadow>(shadows);
  for (engine::Shadow* shadow : shadows) shadow->SetEffectColor(color);
}

// The pointer refers to a generator the Text hands out by reference, so the caller must not delete
// it.
engine::TextGenerator* EngineExtension::GetCachedTextGeneratorForLayout(Text* text) {
  return &Need(text).cachedTextGeneratorForLayout();
}

void EngineExtension::RestTextExLanguage(RectTransform* transform) {
  std::vector<TextEx*> texts;
  Need(transform).gameObject()->GetComponentsInChildren<TextEx>(texts, true);
  for (TextEx* text : texts) text->SetStaticText();
}

}  // namespace Lumora::GameFramework
