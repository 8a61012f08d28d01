// Rolling digits of the text control: finding the value outside colour-tag
// markup, padding the shorter value, one pair of overlay copies per digit
// placed on the digit's quad, the per-frame rise and fade, and the final text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextEx.h"
#include "ui/UIHierarchy.h"

namespace Lumora::GameFramework {

using engine::Utf8ToUtf16;

namespace {

// The hidden value keeps its place and draws nothing.
constexpr std::u16string_view kHideOpen = u"<color=#00000000>";
constexpr std::u16string_view kHideClose = u"</color>";

engine::RectTransform* RectOf(TextEx* t) { return t ? t->rectTransform() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// One digit pair

ScrollText::ScrollText(TextEx* owner) {
  srcObj = owner->gameObject();
  srcTran = owner->transform();
  if (const engine::RectTransform* rt = owner->rectTransform()) mPivot = rt->pivot().x;
  const auto make = [&]() -> TextEx* {
    // Without children: those hold the pairs made before.
    engine::GameObject* go = engine::InstantiateWithoutChildren(owner->gameObject(), owner->transform());
    if (!go) return nullptr;
    go->SetActive(false);
    // A copy is never taken for a widget of a view.
    std::vector<UIExportItem*> items;
    go->GetComponents<UIExportItem>(items);
    for (UIExportItem* item : items) engine::Object::DestroyImmediate(item);
    auto* t = go->GetComponent<TextEx>();
    if (!t) return nullptr;
    t->SetSupportRichText(false);
    t->m_supportEmoji = false;
    t->SetAlignment(engine::TextAnchor::MiddleLeft);
    if (engine::RectTransform* rt = t->rectTransform()) {
      rt->SetPivot(engine::Vector2(0.0f, 0.5f));
      rt->SetAnchorMin(engine::Vector2(mPivot, 0.5f));
      rt->SetAnchorMax(engine::Vector2(mPivot, 0.5f));
    }
    return t;
  };
  upText = make();
  downText = make();
}

void ScrollText::Init(const engine::Vector3& glyphPos, const engine::Vector2& size, const engine::Color& color,
                      const std::u16string& cur, const std::u16string& tar) {
  mPos = engine::Vector3(glyphPos.x + 1.0f, 0.0f, glyphPos.z);
  mSize = size;
  upColor = color;
  downColor = color;
  mCurText = cur;
  mTarText = tar;
  if (TextEx* up = upText.Get()) up->SetText(std::u16string_view(mCurText));
  if (TextEx* down = downText.Get()) down->SetText(std::u16string_view(mTarText));
  for (TextEx* t : {upText.Get(), downText.Get()}) {
    if (engine::RectTransform* rt = RectOf(t)) rt->SetSizeDelta(engine::Vector2(mSize.x, mSize.y + 20.0f));
  }
}

void ScrollText::Start(float during) {
  mTime = 0.0f;
  isRunning = true;
  mDuring = during;
  // No time to roll in: the first step ends it, nothing moves meanwhile.
  moveSpeed = during > 0.0f ? mSize.y / during : 0.0f;
  for (TextEx* t : {upText.Get(), downText.Get()}) {
    if (!t) continue;
    t->transform()->SetParent(srcTran.Get(), false);
    t->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }
  upPos = mPos;
  downPos = engine::Vector3(mPos.x, -mSize.y, mPos.z);
  upColor.a = 1.0f;
  downColor.a = 0.0f;
  Place();
  for (TextEx* t : {upText.Get(), downText.Get()}) {
    if (t) t->gameObject()->SetActive(true);
  }
}

bool ScrollText::Step(float dt) {
  mTime += dt;
  if (mTime >= mDuring) {
    mTime = mDuring;
    isRunning = false;
  }
  const float t = mDuring > 0.0f ? mTime / mDuring : 1.0f;
  upPos.y = mPos.y + mTime * moveSpeed;
  upColor.a = 1.0f - t;
  downPos.y = mPos.y - (mDuring - mTime) * moveSpeed;
  downColor.a = t;
  Place();
  if (!isRunning) Hide();
  return isRunning;
}

void ScrollText::Place() {
  if (TextEx* up = upText.Get()) {
    if (engine::RectTransform* rt = up->rectTransform()) rt->SetAnchoredPosition(engine::Vector2(upPos.x, upPos.y));
    up->SetColor(upColor);
  }
  if (TextEx* down = downText.Get()) {
    if (engine::RectTransform* rt = down->rectTransform()) {
      rt->SetAnchoredPosition(engine::Vector2(downPos.x, downPos.y));
    }
    down->SetColor(downColor);
  }
}

void ScrollText::Hide() {
  isRunning = false;
  for (TextEx* t : {upText.Get(), downText.Get()}) {
    if (t) t->gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------------------
// The roll

int TextEx::FindScrollValue(std::u16string_view text, std::u16string_view value) {
  if (value.empty()) return -1;
  constexpr std::u16string_view kOpen = u"<color";
  constexpr std::u16string_view kClose = u"</color>";
  size_t from = 0;
  while (from <= text.size()) {
    const size_t at = text.find(value, from);
    if (at == std::u16string_view::npos) return -1;
    const bool colorBefore = text.substr(0, at).find(kOpen) != std::u16string_view::npos;
    const size_t gt = text.find(u'>', at + value.size());
    if (!colorBefore || gt == std::u16string_view::npos) return static_cast<int>(at);
    // The first '>' after it closes a colour: it lies in coloured content.
    if (gt + 1 >= kClose.size() && text.substr(gt + 1 - kClose.size(), kClose.size()) == kClose) {
      return static_cast<int>(at);
    }
    // Inside an opening tag's markup: go on after it.
    from = gt + 1;
  }
  return -1;
}

std::u16string TextEx::ScrollFinalText() const {
  std::u16string s = old_text;
  const size_t keep = static_cast<size_t>(std::min<int>(tarLength, static_cast<int>(tarVal.size())));
  const std::u16string_view shown = std::u16string_view(tarVal).substr(tarVal.size() - keep);
  if (m_scrollPos >= 0 && static_cast<size_t>(m_scrollPos) + curVal.size() <= s.size()) {
    s.replace(static_cast<size_t>(m_scrollPos), curVal.size(), shown);
  }
  return s;
}

void TextEx::ScrollVal(const std::string& curValUtf8, const std::string& tarValUtf8, float time) {
  const std::u16string cur = Utf8ToUtf16(curValUtf8);
  const std::u16string tar = Utf8ToUtf16(tarValUtf8);
  if (FindScrollValue(m_shown, cur) < 0) return;
  // A running roll ends first; its final text is where the value is looked for.
  StopScroll();
  int pos = FindScrollValue(m_shown, cur);
  if (pos < 0) return;

  curVal = cur;
  tarVal = tar;
  scrollTime = time;
  tarLength = static_cast<int>(tar.size());
  const size_t curPad = tar.size() > cur.size() ? tar.size() - cur.size() : 0;
  const size_t tarPad = cur.size() > tar.size() ? cur.size() - tar.size() : 0;
  if (curPad > 0) {
    curVal.insert(0, curPad, u'0');
    std::u16string padded = m_shown;
    padded.replace(static_cast<size_t>(pos), cur.size(), curVal);
    SetText(std::u16string_view(padded));
    if (m_shown.compare(static_cast<size_t>(std::min<int>(pos, static_cast<int>(m_shown.size()))), curVal.size(),
                        curVal) != 0) {
      pos = FindScrollValue(m_shown, curVal);
    }
    if (pos < 0) return;
  }
  if (tarPad > 0) tarVal.insert(0, tarPad, u'0');
  m_scrollPos = pos;
  old_text = m_shown;

  // The digits' quads in the text laid out now, found through the index map
  // (tags and spaces before the value have no quads).
  engine::TextGenerator& gen = cachedTextGeneratorForLayout();
  gen.Populate(std::u16string_view(m_shown), GetGenerationSettings(RectSize()));
  const std::vector<engine::UIVertex>& verts = gen.verts();
  const int count = static_cast<int>(curVal.size());
  const auto quadOf = [&](int k) {
    const size_t i = static_cast<size_t>(pos + k);
    const int glyph = i < m_charToGlyph.size() ? m_charToGlyph[i] : -1;
    return glyph >= 0 && static_cast<size_t>(4 * glyph + 3) < verts.size() ? 4 * glyph : -1;
  };
  for (int k = 0; k < count; ++k) {
    if (quadOf(k) < 0) {
      // A digit cut off by overflow: no roll, the final text at once.
      SetText(std::u16string_view(ScrollFinalText()));
      return;
    }
  }

  const float unitsPerPixel = 1.0f / pixelsPerUnit();
  for (int k = 0; k < count; ++k) {
    const int v = quadOf(k);
    const engine::UIVertex& a = verts[static_cast<size_t>(v)];
    const engine::Vector3 p(a.position.x * unitsPerPixel, a.position.y * unitsPerPixel, a.position.z);
    const engine::Vector2 size(std::abs(a.position.x - verts[static_cast<size_t>(v + 1)].position.x) * unitsPerPixel,
                               std::abs(a.position.y - verts[static_cast<size_t>(v + 3)].position.y) * unitsPerPixel);
    const std::u16string from = static_cast<size_t>(k) < curPad ? std::u16string() : curVal.substr(static_cast<size_t>(k), 1);
    const std::u16string to = static_cast<size_t>(k) < tarPad ? std::u16string() : tarVal.substr(static_cast<size_t>(k), 1);
    if (m_scrollCache.empty()) {
      m_scrollList.emplace_back(this);
    } else {
      m_scrollList.push_back(std::move(m_scrollCache.back()));
      m_scrollCache.pop_back();
    }
    m_scrollList.back().Init(p, size, engine::Color(a.color), from, to);
  }
  for (ScrollText& pair : m_scrollList) pair.Start(scrollTime);
  isScroll = true;

  // The value's place kept by the new value drawn invisibly.
  m_scrollWasRich = supportRichText();
  SetSupportRichText(true);
  std::u16string hidden = old_text;
  std::u16string wrapped;
  wrapped.reserve(kHideOpen.size() + tarVal.size() + kHideClose.size());
  wrapped.append(kHideOpen).append(tarVal).append(kHideClose);
  hidden.replace(static_cast<size_t>(pos), tarVal.size(), wrapped);
  SetText(std::u16string_view(hidden));
}

void TextEx::StepScroll(float dt) {
  if (!isScroll) return;
  for (size_t k = m_scrollList.size(); k-- > 0;) {
    if (m_scrollList[k].Step(dt)) continue;
    // The last entry takes the finished one's place.
    m_scrollCache.push_back(std::move(m_scrollList[k]));
    if (k + 1 != m_scrollList.size()) m_scrollList[k] = std::move(m_scrollList.back());
    m_scrollList.pop_back();
  }
  if (m_scrollList.empty()) StopScroll();
}

void TextEx::StopScroll() {
  if (!isScroll) return;
  isScroll = false;
  // Pairs still rolling end where they are and wait for the next roll.
  for (ScrollText& pair : m_scrollList) pair.Hide();
  for (ScrollText& pair : m_scrollList) m_scrollCache.push_back(std::move(pair));
  m_scrollList.clear();
  SetSupportRichText(m_scrollWasRich);
  SetText(std::u16string_view(ScrollFinalText()));
}

}  // namespace Lumora::GameFramework
