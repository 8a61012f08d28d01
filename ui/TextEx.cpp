// The text pipeline, the character maps, localised text, fitting, the link
// hit test, the number jump and the emoji steps. The mesh is TextExMesh.cpp.
#include "ui/TextEx.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "assets/EmojiConfig.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/TaskManager.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/TweenPackage.h"
#include "engine/Mathf.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaEventMgr.h"
#include "ui/ArabicFixer.h"
#include "ui/ArabicFixerTool.h"
#include "ui/ClickListener.h"
#include "ui/EmojiImage.h"
#include "ui/RichText.h"
#include "ui/UIHelper.h"

namespace Lumora::GameFramework {

using engine::Utf16ToUtf8;
using engine::Utf8ToUtf16;

namespace {

// Old index x of a text that lost or gained units to the new one: map[x] for
// every x up to the old length (an index inside something taken out lands
// where it was).
void Remap(std::vector<TextEx::HyperlinkData>& links, std::vector<TextEx::StrikeThroughData>& strikes,
           const std::vector<int>& map) {
  const auto at = [&](int x) {
    if (map.empty()) return x;
    return map[static_cast<size_t>(std::clamp(x, 0, static_cast<int>(map.size()) - 1))];
  };
  for (auto& l : links) {
    l.startIndex = at(l.startIndex);
    l.endIndex = at(l.endIndex);
  }
  for (auto& s : strikes) {
    s.startIndex = at(s.startIndex);
    s.endIndex = at(s.endIndex);
  }
}

// The step routine of a number jump; it ends when the jump it was made for does.
engine::Routine JumpRoutine(engine::Ref<TextEx> self, int generation) {
  while (true) {
    TextEx* t = self.Get();
    if (!t) co_return;
    if (!t->StepJumpFor(generation)) co_return;
    co_yield nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Data

void TextEx::Transfer(engine::Serializer& s) {
  Text::Transfer(s);
  s.Field("m_PointerTween", m_PointerTween);
  s.Field("m_TweenScale", m_TweenScale);
  s.Field("m_isMaxWidth", m_isMaxWidth);
  s.Field("m_maxWidth", m_maxWidth);
  int color = static_cast<int>(colorType);
  s.Field("colorType", color);
  colorType = static_cast<ConstDefine::TextFontColor>(color);
  s.Field("m_isStatic", m_isStatic);
  s.Field("m_key", m_key);
  s.Field("supportHyperLink", supportHyperLink);
  s.Field("m_useFirstArabic", m_useFirstArabic);
  s.Field("m_isSet", m_isSet);
  s.Field("m_isEllipsis", m_isEllipsis);
  s.Field("m_ignoreOver", m_ignoreOver);
  s.Field("isNewBestFit", isNewBestFit);
  s.Field("isLayoutBestFit", isLayoutBestFit);
  s.Field("newBestFitMinFontSize", newBestFitMinFontSize);
  s.Field("newBestFitMaxFontSize", newBestFitMaxFontSize);
  s.Field("isAutoSetPreferredHeight", isAutoSetPreferredHeight);
  s.Field("autoSetExtraHeight", autoSetExtraHeight);
  s.Field("m_supportEmoji", m_supportEmoji);
  s.Field("supportStrikeThrough", supportStrikeThrough);
  // An authored text is shown as it stands; assignments go through the pipeline.
  if (!s.IsWriting()) m_shown = Utf8ToUtf16(text());
}

std::string TextEx::outputTextUtf8() const { return Utf16ToUtf8(m_outputText); }

bool TextEx::UseRTL() const { return GameConfig::IsRTL() || (m_useFirstArabic && m_isFirstArabic); }

int TextEx::lineCount() const { return cachedTextGenerator().lineCount(); }

engine::Vector2 TextEx::RectSize() const {
  const engine::RectTransform* rt = rectTransform();
  return rt ? rt->rect().Size() : engine::Vector2::Zero();
}

EmojiImage* TextEx::emojiImage() const { return m_emjImg.Get(); }

// ---------------------------------------------------------------------------
// Life cycle

void TextEx::Awake() {
  Text::Awake();
  SetStaticText();
  if (m_PointerTween) {
    // The listener may outlive the text on the object: reach the text by reference.
    const engine::Ref<TextEx> self(this);
    ClickListener::AddPointerDown(this, [self](engine::Transform*, engine::PointerEventData*) {
      if (TextEx* text = self.Get()) text->transform()->SetLocalScale({text->m_TweenScale.x, text->m_TweenScale.y, 0.0f});
    });
    ClickListener::AddPointerUp(this, [self](engine::Transform*, engine::PointerEventData*) {
      if (TextEx* text = self.Get()) text->transform()->SetLocalScale(engine::Vector3::One());
    });
  }
  layoutDirtyIndex = 0;
  preRectSize = RectSize();
  if (isLayoutBestFit) {
    m_layoutCallbackId = RegisterDirtyLayoutCallback([this] {
      layoutDirtyIndex = 1;
      const engine::Vector2 size = RectSize();
      if (!engine::Mathf::Approximately(size.x, preRectSize.x) || !engine::Mathf::Approximately(size.y, preRectSize.y)) {
        BestFit(m_shown);
      }
    });
  }
}

void TextEx::Update() {
  StepScroll(engine::Time::DeltaTime());
  if (layoutDirtyIndex >= 1) {
    ++layoutDirtyIndex;
    if (layoutDirtyIndex >= 3) {
      layoutDirtyIndex = 0;
      BestFit(m_shown);
    }
  }
}

void TextEx::OnDestroy() {
  ClearJump();
  // The pairs' copies are children and go with the object.
  isScroll = false;
  m_scrollList.clear();
  m_scrollCache.clear();
  if (m_layoutCallbackId != 0) UnregisterDirtyLayoutCallback(m_layoutCallbackId);
  m_layoutCallbackId = 0;
  Text::OnDestroy();
}

bool TextEx::cull() const {
  const engine::CanvasRenderer* r = canvasRenderer();
  return r && r->cull();
}

void TextEx::SetCull(bool value) {
  engine::CanvasRenderer* r = canvasRenderer();
  if (!r || r->cull() == value) return;
  r->SetCull(value);
  OnCullingChanged();
}

// ---------------------------------------------------------------------------
// The pipeline

void TextEx::SetText(std::string value) { SetText(std::u16string_view(Utf8ToUtf16(value))); }

void TextEx::SetText(std::u16string_view value) {
  if (!m_isSet && m_hasOutput && value == m_outputText) return;
  m_isSet = false;
  m_outputText.assign(value);
  m_hasOutput = true;
  RunPipeline(m_outputText);
}

void TextEx::RunPipeline(std::u16string v) {
  if (m_supportEmoji) v = ExpandCustomEmoji(std::move(v));
  m_isArabic = ArabicFixerTool::CheckRTL(std::u16string_view(v));
  m_isFirstArabic = m_useFirstArabic && m_isArabic && ArabicFixerTool::CheckFirstRTL(std::u16string_view(v));
  if (m_isArabic) {
    if (UseRTL()) {
      v = ArabicFixer::Fix(std::u16string_view(v), supportRichText(), supportHyperLink, supportStrikeThrough,
                           m_rtlLineDic);
    } else {
      v = ArabicFixer::FixL2R(std::u16string_view(v), supportRichText(), supportHyperLink, supportStrikeThrough);
    }
  }
  v = ParseHyperlinks(v);
  v = ParseStrikeThrough(v);
  if (m_supportEmoji) {
    v = ParseEmoji(v);
  } else {
    m_emojis.clear();
  }
  ShowDirect(std::move(v));
  if (!isLayoutBestFit) BestFit(m_outputText);
  if (isAutoSetPreferredHeight) AutoSetPreferredHeight(Utf16ToUtf8(m_outputText));
}

void TextEx::ShowDirect(std::u16string s) {
  m_shown = std::move(s);
  Text::SetText(Utf16ToUtf8(m_shown));
  if (m_shown != m_check) RebuildMaps(m_shown);
  // Links, strike ranges or emoji may change with the same string.
  SetVerticesDirty();
}

std::u16string TextEx::ParseHyperlinks(std::u16string_view text) {
  m_hyperlinks.clear();
  if (!supportHyperLink) return std::u16string(text);
  const RichText::PairList pairs = RichText::GetRichText(text, true, false, RichText::RichTextTag_Type::AllNot);
  if (pairs.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  int last = 0;
  for (const RichText::Pair& p : pairs) {
    // Pairs come by their closing tags: an outer link of a nested pair starts
    // inside text already copied, and stays as text.
    if (p[0] < last) continue;
    out.append(text.substr(static_cast<size_t>(last), static_cast<size_t>(p[0] - last)));
    HyperlinkData link;
    link.startIndex = static_cast<int>(out.size());
    out.append(text.substr(static_cast<size_t>(p[1]), static_cast<size_t>(p[2] - p[1])));
    link.endIndex = static_cast<int>(out.size());
    constexpr int kPrefix = 5;  // "<hyl="
    const int from = std::min(p[0] + kPrefix, p[1] - 1);
    link.param = Utf16ToUtf8(text.substr(static_cast<size_t>(from), static_cast<size_t>(p[1] - 1 - from)));
    link.col = HyperLinkColor;
    m_hyperlinks.push_back(std::move(link));
    last = p[3];
  }
  out.append(text.substr(static_cast<size_t>(last)));
  return out;
}

std::u16string TextEx::ParseStrikeThrough(std::u16string_view text) {
  m_strikes.clear();
  if (!supportStrikeThrough) return std::u16string(text);
  const RichText::PairList pairs = RichText::GetRichText(text, false, true, RichText::RichTextTag_Type::AllNot);
  if (pairs.empty()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  // Where every old index lands, so that the links found before keep their characters.
  std::vector<int> map(text.size() + 1, 0);
  const auto copy = [&](int from, int to) {
    for (int x = from; x < to; ++x) {
      map[static_cast<size_t>(x)] = static_cast<int>(out.size());
      out.push_back(text[static_cast<size_t>(x)]);
    }
  };
  const auto skip = [&](int from, int to) {
    for (int x = from; x < to; ++x) map[static_cast<size_t>(x)] = static_cast<int>(out.size());
  };
  int last = 0;
  for (const RichText::Pair& p : pairs) {
    if (p[0] < last) continue;
    copy(last, p[0]);
    skip(p[0], p[1]);
    StrikeThroughData strike;
    strike.startIndex = static_cast<int>(out.size());
    copy(p[1], p[2]);
    strike.endIndex = static_cast<int>(out.size());
    skip(p[2], p[3]);
    m_strikes.push_back(std::move(strike));
    last = p[3];
  }
  copy(last, static_cast<int>(text.size()));
  map[text.size()] = static_cast<int>(out.size());
  std::vector<StrikeThroughData> none;
  Remap(m_hyperlinks, none, map);
  return out;
}

// ---------------------------------------------------------------------------
// Character maps

void TextEx::RebuildMaps(const std::u16string& s) {
  const size_t n = s.size();
  m_charToGlyph.assign(n, 0);
  m_glyphToChar.clear();
  m_glyphToChar.reserve(n);
  std::vector<unsigned char> tag(n, 0);
  if (supportRichText()) {
    for (const RichText::Pair& p : RichText::GetRichText(s, false, false, RichText::RichTextTag_Type::OnlyColor)) {
      std::fill(tag.begin() + p[0], tag.begin() + p[1], 1);
      std::fill(tag.begin() + p[2], tag.begin() + p[3], 1);
    }
  }
  int g = 0;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (tag[i] || c == u'\t' || c == u'\n' || c == u' ') {
      m_charToGlyph[i] = g - static_cast<int>(i) - 1;
      continue;
    }
    m_charToGlyph[i] = g++;
    m_glyphToChar.push_back(static_cast<int>(i));
  }
  m_charToQuad.assign(n, -1);
  m_check = s;
}

int TextEx::GetGlyphTextIndex(int vertex) const {
  if (vertex < 0) return -1;
  const size_t glyph = static_cast<size_t>(vertex / 4);
  return glyph < m_glyphToChar.size() ? m_glyphToChar[glyph] : -1;
}

int TextEx::GetVertexIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_charToGlyph.size()) return -1;
  const int v = m_charToGlyph[static_cast<size_t>(index)];
  if (v >= 0) return 4 * v;
  const int glyphsBefore = v + index + 1;
  return 4 * std::max(glyphsBefore - 1, 0);
}

int TextEx::GetDrawnVertexIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_charToQuad.size()) return -1;
  const int q = m_charToQuad[static_cast<size_t>(index)];
  return q >= 0 ? 4 * q : -1;
}

bool TextEx::IsLinkIndex(int index) const {
  if (!supportHyperLink) return false;
  return std::any_of(m_hyperlinks.begin(), m_hyperlinks.end(),
                     [index](const HyperlinkData& l) { return l.startIndex <= index && index < l.endIndex; });
}

// ---------------------------------------------------------------------------
// Operations

void TextEx::SetTextByKey(const std::string& key) {
  std::string answer = LuaEventMgr::Instance().InvokeFunc<std::string>(LuaEventDefine::GET_LANGUAGE_TEXT, key);
  if (answer.empty()) answer = "[" + key + "]";
  SetText(std::move(answer));
}

void TextEx::SetStaticText() {
  if (m_isStatic && !m_key.empty()) SetTextByKey(m_key);
}

void TextEx::SetGray(bool isGray) {
  if (!m_initColor) {
    m_initColor = true;
    m_color = color();
  }
  if (isGray) {
    SetColor(engine::Color(GrayColor.r, GrayColor.g, GrayColor.b, color().a));
  } else {
    SetColor(m_color);
  }
}

void TextEx::SetColor(const std::string& txt, const std::string& colorName) {
  const std::optional<std::string> result = UIHelper::SetColor(this, txt, colorName);
  if (!result) return;
  SetSupportRichText(true);
  ShowDirect(Utf8ToUtf16(*result));
}

void TextEx::SetTextBase(const std::string& txt) {
  m_outputText = Utf8ToUtf16(txt);
  m_hasOutput = true;
  ShowDirect(m_outputText);
}

void TextEx::ReplaceText(const std::string& str1, const std::string& str2) {
  if (str1.empty()) return;
  const std::u16string from = Utf8ToUtf16(str1);
  const std::u16string to = Utf8ToUtf16(str2);
  std::u16string s = m_shown;
  for (size_t pos = s.find(from); pos != std::u16string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
  ShowDirect(std::move(s));
  if (isNewBestFit) BestFit(m_shown);
}

void TextEx::SetFontSizeEx(int size) {
  if (size < 1) return;
  SetFontSize(size);
  if (resizeTextForBestFit()) SetResizeTextMaxSize(size);
}

void TextEx::SetNewBestFitMaxFontSize(int size) {
  if (size >= 1) newBestFitMaxFontSize = size;
}

void TextEx::SetNewBestFitMinFontSize(int size) {
  if (size >= 1) newBestFitMinFontSize = size;
}

void TextEx::UpdateNewFontBestFit() { BestFit(m_shown); }

float TextEx::MeasureForBestFit(std::u16string_view t, int size) {
  engine::TextGenerationSettings s = GetGenerationSettings(RectSize());
  s.fontSize = size;
  s.resizeTextForBestFit = false;
  engine::TextGenerator& gen = cachedTextGeneratorForLayout();
  const float ppu = pixelsPerUnit();
  if (m_isMaxWidth) return gen.GetPreferredWidth(t, s) / ppu;
  return gen.GetPreferredHeight(t, s) / ppu;
}

void TextEx::BestFit(std::u16string_view t) {
  if (!isNewBestFit || !font() || newBestFitMaxFontSize < 1) return;
  preRectSize = RectSize();
  const float limit = m_isMaxWidth ? m_maxWidth : preRectSize.y;
  int size = newBestFitMaxFontSize;
  float measure = MeasureForBestFit(t, size);
  // A step below 1 is no font size: the last one tried above it is the end,
  // whatever the minimum (the default -1 included).
  while (measure > limit && size > newBestFitMinFontSize && size - 2 >= 1) {
    size -= 2;
    measure = MeasureForBestFit(t, size);
  }
  SetFontSize(size);
}

void TextEx::AutoSetPreferredHeight(const std::string& newText) {
  engine::RectTransform* rt = rectTransform();
  if (!rt || !font()) return;
  engine::TextGenerationSettings s = GetGenerationSettings(RectSize());
  s.resizeTextForBestFit = false;
  const float h = cachedTextGeneratorForLayout().GetPreferredHeight(std::u16string_view(Utf8ToUtf16(newText)), s) /
                      pixelsPerUnit() +
                  autoSetExtraHeight;
  rt->SetSizeDelta(engine::Vector2(rt->sizeDelta().x, h));
}

int TextEx::GetPreferredFontCount() {
  if (!font()) return 0;
  const float height = RectSize().y;
  engine::TextGenerationSettings s = GetGenerationSettings(RectSize());
  s.fontSize = newBestFitMinFontSize >= 1 ? newBestFitMinFontSize : fontSize();
  s.resizeTextForBestFit = false;
  // Counted wrapped: an unwrapped row of "B" never grows taller.
  s.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  engine::TextGenerator& gen = cachedTextGeneratorForLayout();
  const float ppu = pixelsPerUnit();
  if (gen.GetPreferredHeight(std::u16string_view(u"B"), s) / ppu <= 0.0f) return 0;
  constexpr int kMaxCount = 4096;
  std::u16string probe;
  int count = 0;
  do {
    probe.push_back(u'B');
    ++count;
  } while (count < kMaxCount && gen.GetPreferredHeight(std::u16string_view(probe), s) / ppu < height);
  return count - 1;
}

float TextEx::GetCharLength(const std::string& ch) {
  try {
    engine::Font* f = font();
    if (!f) throw std::runtime_error("the text has no font");
    const std::u16string units = Utf8ToUtf16(ch);
    const float size = static_cast<float>(fontSize());
    f->RequestCharactersInTexture(units, size, fontStyle());
    float sum = 0.0f;
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t c = units[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
      }
      sum += f->GetGlyph(c, size, fontStyle()).advance;
    }
    return sum;
  } catch (const std::exception& e) {
    Debuger::LogError("GetCharLength:{0}", {std::string(e.what())});
  }
  return 0.0f;
}

bool TextEx::IsSpace(int ch) { return ch == 0x20 || (ch >= 0x2009 && ch <= 0x200B); }

void TextEx::EndLine(std::u16string& s) {
  if (s.size() >= 2 && IsSpace(s.back())) {
    s.back() = u'\n';
  } else {
    s.push_back(u'\n');
  }
}

void TextEx::EndLine(std::string& s) {
  std::u16string units = Utf8ToUtf16(s);
  EndLine(units);
  s = Utf16ToUtf8(units);
}

// ---------------------------------------------------------------------------
// Hyperlink hit test

bool TextEx::IsClickHyperlink(const engine::PointerEventData& eventData, std::string& paramStr) const {
  engine::Vector2 center;
  engine::Vector2 size;
  return IsClickHyperlinkEx(eventData, false, paramStr, center, size);
}

bool TextEx::IsClickHyperlinkEx(const engine::PointerEventData& eventData, bool outBox, std::string& paramStr,
                                engine::Vector2& center, engine::Vector2& size) const {
  center = engine::Vector2::Zero();
  size = engine::Vector2::Zero();
  paramStr.clear();
  const engine::RectTransform* rt = rectTransform();
  engine::Vector2 p;
  const engine::Camera* camera = eventData.pressEventCamera();
  if (!rt || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, camera, p)) {
    return false;
  }
  for (const HyperlinkData& link : m_hyperlinks) {
    for (const engine::Rect& box : link.boxes) {
      if (box.x <= p.x && p.x < box.x + box.width && box.y <= p.y && p.y < box.y + box.height) {
        paramStr = link.param;
        if (outBox) {
          const engine::Vector2 c = box.Center();
          center = engine::RectTransformUtility::WorldToScreenPoint(
              camera, rt->TransformPoint(engine::Vector3(c.x, c.y, 0.0f)));
          size = box.Size();
        }
        return true;
      }
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Number jump

void TextEx::JumpVal(int64_t newNum, const std::string& exStr, float time, float scale) {
  isUnit = false;
  if (jumpTaskID != 0 && m_newNum == static_cast<double>(newNum)) return;
  const double current = std::trunc(Util::ConvertNum(Util::ClearSign(text())));
  if (current == static_cast<double>(newNum)) return;
  StartJump(current, newNum, time, scale, exStr, {});
}

void TextEx::JumpValUnit(int64_t newNum, const std::string& exStr, float time, float scale) {
  JumpVal(newNum, exStr, time, scale);
  isUnit = true;
}

void TextEx::JumpValKey(int64_t oldNum, int64_t newNum, const std::string& key, float time, float scale) {
  isUnit = false;
  if (oldNum == newNum || key.empty()) return;
  StartJump(static_cast<double>(oldNum), newNum, time, scale, {}, key);
}

void TextEx::StartJump(double from, int64_t to, float time, float scale, std::string exStr, std::string txtKey) {
  ClearJump();
  if (engine::Transform* t = transform()) t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  // A jump with no time to count in shows its target without the pulse.
  if (scale > 1.0f && time > 0.0f) {
    engine::TweenHandle pulse =
        engine::TweenPackage::Scale(gameObject(), engine::Vector3(scale, scale, scale), time * 0.5f);
    pulse.SetLoopPingPong(2);
    jumpTweenID = pulse.id();
  }
  m_currVal = from;
  m_newNum = static_cast<double>(to);
  m_exStr = std::move(exStr);
  m_txtKey = std::move(txtKey);
  if (!(time > 0.0f)) {
    // No time to count in: the target at once.
    m_speed = 0.0;
    m_currVal = m_newNum;
    ShowJumpValue(m_newNum);
    return;
  }
  m_speed = (m_newNum - from) / static_cast<double>(time);
  jumpTaskID = TaskManager::Instance().Create(JumpRoutine(engine::Ref<TextEx>(this), m_jumpGeneration));
}

bool TextEx::StepJumpFor(int generation) {
  if (generation != m_jumpGeneration || jumpTaskID == 0) return false;
  double value = m_currVal + m_speed * static_cast<double>(engine::Time::DeltaTime());
  const bool reached = (m_speed > 0.0 && value >= m_newNum) || (m_speed <= 0.0 && value <= m_newNum);
  if (reached) {
    value = m_newNum;
    jumpTaskID = 0;
  }
  m_currVal = value;
  ShowJumpValue(value);
  return jumpTaskID != 0;
}

void TextEx::ShowJumpValue(double value) {
  const auto n = static_cast<int64_t>(std::trunc(value));
  std::string s = isUnit ? Util::ConvertNum(n) : Util::FormatNum(n);
  if (!m_exStr.empty()) s += m_exStr;
  if (!m_txtKey.empty()) {
    try {
      s = engine::StringFormat(m_txtKey, s);
    } catch (const engine::FormatError& e) {
      Debuger::LogError("JumpValKey:{0}", {std::string(e.what())});
    }
  }
  SetText(std::move(s));
}

void TextEx::ClearJump() {
  if (jumpTweenID != 0) engine::TweenPackage::Cancel(jumpTweenID);
  jumpTweenID = 0;
  ++m_jumpGeneration;  // an earlier routine never steps again
  if (jumpTaskID != 0 && TaskManager::Exists()) {
    TaskManager::Instance().StopTask(jumpTaskID);
    TaskManager::Instance().RemoveTask(jumpTaskID);
  }
  jumpTaskID = 0;
}

// ---------------------------------------------------------------------------
// Emoji

std::u16string TextEx::GetConvertedString(std::string_view name) {
  std::u16string out;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(name.find('_', start), name.size());
    const std::string_view piece = name.substr(start, end - start);
    uint32_t cp = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), cp, 16);
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      throw std::invalid_argument(fmt::format("'{}' is not a hexadecimal code point", piece));
    }
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    if (end == name.size()) break;
    start = end + 1;
  }
  return out;
}

std::vector<bool>& TextEx::FirstUnitsTable() {
  static std::vector<bool> first;
  return first;
}

const std::vector<bool>& TextEx::EmojiFirstUnits() {
  // A table filled without InitEmjDic still gets its index.
  if (FirstUnitsTable().empty() && !EmjRectDic.empty()) RebuildEmojiIndex();
  return FirstUnitsTable();
}

void TextEx::RebuildEmojiIndex() {
  std::vector<bool>& first = FirstUnitsTable();
  first.clear();
  if (EmjRectDic.empty()) return;
  first.assign(0x10000, false);
  for (const auto& entry : EmjRectDic) {
    if (!entry.first.empty()) first[entry.first[0]] = true;
  }
}

void TextEx::InitEmjDic(const EmojiConfig& cfg) {
  EmjRectDic.clear();
  customEmoji.clear();
  // A bad entry is logged and left out: the atlas module's start must not fail on it.
  for (const EmojiConfig::EmojiData& data : cfg.m_datas) {
    std::u16string key;
    try {
      key = GetConvertedString(data.m_name);
    } catch (const std::invalid_argument&) {
      Debuger::LogError("表情编码错误:{0}", {data.m_name});
      continue;
    }
    if (!EmjRectDic.emplace(std::move(key), data.m_name).second) Debuger::LogError("表情配置重复:{0}", {data.m_name});
  }
  for (const EmojiConfig::CustomEmoji& custom : cfg.m_custom) {
    std::u16string value;
    try {
      value = GetConvertedString(custom.m_name);
    } catch (const std::invalid_argument&) {
      Debuger::LogError("表情编码错误:{0}", {custom.m_name});
      continue;
    }
    std::u16string key = Utf8ToUtf16(engine::StringFormat("<{0}>", custom.m_key));
    const bool taken = std::any_of(customEmoji.begin(), customEmoji.end(),
                                   [&](const auto& entry) { return entry.first == key; });
    if (taken) {
      Debuger::LogError("表情配置重复:{0}", {custom.m_key});
      continue;
    }
    customEmoji.emplace_back(std::move(key), std::move(value));
  }
  RebuildEmojiIndex();
}

std::u16string TextEx::ExpandCustomEmoji(std::u16string text) const {
  for (const auto& [key, value] : customEmoji) {
    if (text.find(key) == std::u16string::npos) continue;
    std::u16string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit = text.find(key); hit != std::u16string::npos; hit = text.find(key, pos)) {
      out.append(text, pos, hit - pos);
      out += value;
      pos = hit + key.size();
    }
    out.append(text, pos, std::u16string::npos);
    text = std::move(out);
  }
  return text;
}

namespace {

// The units that begin some configured emoji: a unit that begins none is
// passed without looking anything up.
bool MayBeginEmoji(char16_t c) {
  const std::vector<bool>& first = TextEx::EmojiFirstUnits();
  return !first.empty() && first[c];
}

// The configured emoji of 4, 2 or 1 units at index i, longest first.
int MatchEmoji(std::u16string_view text, size_t i, const std::string** name) {
  const size_t n = text.size();
  if (i >= n || !MayBeginEmoji(text[i])) return 0;
  for (const size_t len : {size_t{4}, size_t{2}, size_t{1}}) {
    // The longer pieces only while enough units remain.
    if ((len == 4 && !(i + 3 < n)) || (len == 2 && !(i + 1 < n)) || i >= n) continue;
    if (auto it = TextEx::EmjRectDic.find(text.substr(i, len)); it != TextEx::EmjRectDic.end()) {
      if (name) *name = &it->second;
      return static_cast<int>(len);
    }
  }
  return 0;
}

}  // namespace

std::u16string TextEx::ParseEmoji(std::u16string_view text) {
  m_emojis.clear();
  HideEmojiOverlay();
  if (!UIHelper::HasEmojiCharacter(text)) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  // Where every old index lands: links and strike ranges keep their characters.
  std::vector<int> map(text.size() + 1, 0);
  size_t i = 0;
  while (i < text.size()) {
    const std::string* name = nullptr;
    const int len = MatchEmoji(text, i, &name);
    if (len > 0) {
      map[i] = static_cast<int>(out.size());
      out.push_back(EMJSPACE);
      for (int k = 1; k < len; ++k) map[i + static_cast<size_t>(k)] = static_cast<int>(out.size());
      m_emojis.push_back({static_cast<int>(out.size()) - 1, *name});
      i += static_cast<size_t>(len);
      continue;
    }
    map[i] = static_cast<int>(out.size());
    if (!UIHelper::isEmojiCharacter(text[i])) out.push_back(text[i]);  // an emoji without picture is dropped
    ++i;
  }
  map[text.size()] = static_cast<int>(out.size());
  Remap(m_hyperlinks, m_strikes, map);
  if (!m_emojis.empty()) CreateEmojiOverlay();
  return out;
}

void TextEx::CreateEmojiOverlay() {
  engine::RectTransform* self = rectTransform();
  if (!m_emjImg) {
    engine::GameObject* go =
        engine::GameObject::Create("emoji", transform(), std::make_unique<engine::RectTransform>(), true);
    go->SetHideFlags(engine::HideFlags::DontSaveInEditor);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    rt->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    EmojiImage* img = go->AddComponent<EmojiImage>();
    img->SetRaycastTarget(false);
    rt->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rt->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rt->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    if (self) rt->SetPivot(self->pivot());
    m_emjImg = img;
  }
  auto* rt = m_emjImg->rectTransform();
  if (rt) rt->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
  m_emjImg->gameObject()->SetActive(true);
}

void TextEx::HideEmojiOverlay() {
  if (EmojiImage* img = m_emjImg.Get()) img->gameObject()->SetActive(false);
}

bool TextEx::CheckEmj(std::u16string_view str, int index, bool& hasPicture, int& length) {
  hasPicture = false;
  length = 0;
  if (index < 0 || static_cast<size_t>(index) >= str.size()) return false;
  const int len = MatchEmoji(str, static_cast<size_t>(index), nullptr);
  if (len > 0) {
    hasPicture = true;
    length = len;
    return true;
  }
  length = 1;
  return UIHelper::isEmojiCharacter(str[static_cast<size_t>(index)]);
}

std::u16string TextEx::EliminateEmj(const std::u16string& str) {
  if (!UIHelper::HasEmojiCharacter(str)) return str;
  std::u16string out;
  out.reserve(str.size());
  int i = 0;
  const int n = static_cast<int>(str.size());
  while (i < n) {
    bool hasPicture = false;
    int length = 0;
    if (CheckEmj(str, i, hasPicture, length)) {
      i += length;
      continue;
    }
    out.push_back(str[static_cast<size_t>(i)]);
    ++i;
  }
  return out;
}

std::string TextEx::EliminateEmj(const std::string& str) {
  const std::u16string units = Utf8ToUtf16(str);
  if (!UIHelper::HasEmojiCharacter(units)) return str;
  return Utf16ToUtf8(EliminateEmj(units));
}

}  // namespace Lumora::GameFramework
