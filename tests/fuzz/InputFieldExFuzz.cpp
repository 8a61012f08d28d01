// Fuzzes the extended input field: random UTF-16 units and tokens (surrogate
// halves, private-use characters, emoji, line feeds, U+0000) typed key by
// key, committed as strings, assigned, inserted by the scripts and deleted,
// with random switches (emoji support, removal, line-feed limit, character
// limit, line type, a label). Besides memory safety it checks after every
// step that the text holds no U+0000 (and with emoji support no surrogate
// unit), that the line feeds stay within their limit and the text within the
// character limit, that every private-use character the text holds has its
// emoji, and that the label's window, once updated, lies inside the text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "assets/EmojiConfig.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Utf.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/fuzz/FuzzEngine.h"
#include "ui/InputFieldEx.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;

[[noreturn]] void Fail() { __builtin_trap(); }

constexpr std::u16string_view kTokens[] = {
    u"\U0001F600", u"\U0001F603", u"\U0001F1FA\U0001F1F8", u"\u2764", u"\u2764\uFE0F", u"\u00A9", u"\u200D",
    u"\xD83D",     u"\xDE00",     u"\xDBFF",               u"\uE000", u"\uE001",       u"\uF8FF", u"\n",
    u"\r",         u"\t",         std::u16string_view(u"\0", 1), u"a", u"Z", u"1", u"-", u".", u"@",
    u" ",          u"中",         u"\u2001",               u"\uFFFF", u"\U00020000", u"\b",
};

void EnsureFieldEmoji() {
  if (!TextEx::EmjRectDic.empty()) return;
  EmojiConfig cfg;
  cfg.m_datas = {{"1f600", {0.0f, 0.5f, 0.5f, 1.0f}},
                 {"1f603", {0.5f, 0.5f, 1.0f, 1.0f}},
                 {"1f1fa_1f1f8", {0.0f, 0.0f, 0.5f, 0.5f}},
                 {"2764", {0.5f, 0.0f, 1.0f, 0.5f}}};
  TextEx::InitEmjDic(cfg);
}

// The field with its typing entry points reachable, focused by hand.
class FuzzField : public InputFieldEx {
 public:
  using InputFieldEx::Append;
  using InputFieldEx::KeyTyped;
  void SetFocused(bool focused) { m_AllowInput = focused; }
  void Erase() { Backspace(); }
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  char16_t unit() {
    const uint8_t lo = byte();
    return static_cast<char16_t>(lo | (byte() << 8));
  }
  std::u16string text() {
    std::u16string out;
    const int n = byte() % 24;
    for (int i = 0; i < n; ++i) {
      const uint8_t k = byte();
      if (k & 0x80) {
        out.push_back(unit());
      } else {
        out += kTokens[k % std::size(kTokens)];
      }
    }
    return out;
  }
};

void Check(const FuzzField& f) {
  const std::u16string& t = f.textU16();
  std::set<char16_t> mapped;
  for (const auto& [emoji, c] : f.emjDic()) mapped.insert(c);
  int feeds = 0;
  for (char16_t c : t) {
    if (c == 0) Fail();
    if (c == u'\n') ++feeds;
    if (f.m_isSupportEmoji) {
      if (c >= 0xD800 && c <= 0xDFFF) Fail();
      if (c >= 0xE000 && c <= 0xF8FF && !mapped.count(c)) Fail();
    }
  }
  if (f.m_isLimitNewLine && f.m_limitNewLineNub >= 1 && feeds > f.m_limitNewLineNub) Fail();
  if (f.textComponent() &&
      (f.drawStart() < 0 || f.drawStart() > f.drawEnd() || f.drawEnd() > static_cast<int>(t.size()))) {
    Fail();
  }
  if (const engine::CanvasRenderer* caret = f.caretRenderer(); caret && caret->vertexCount() % 4 != 0) Fail();
  if (f.characterLimit() > 0 && static_cast<int>(t.size()) > f.characterLimit()) Fail();
  // Every private-use character comes back as its emoji.
  if (f.m_isSupportEmoji) {
    for (char16_t c : f.GetEmjTextU16()) {
      if (c >= 0xE000 && c <= 0xF8FF && mapped.count(c)) Fail();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_support::EnsureEngine("cobalt-inputfieldex-fuzz");
  EnsureFieldEmoji();
  Reader in{data, size};
  const uint8_t flags = in.byte();
  const uint8_t limit = in.byte();
  const uint8_t nub = in.byte();
  engine::GameObject* go =
      engine::GameObject::Create("Input", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* f = go->AddComponent<FuzzField>();
  f->m_isSupportEmoji = flags & 1;
  f->m_removeEmoji = flags & 2;
  f->m_isLimitNewLine = flags & 4;
  f->m_limitNewLineNub = static_cast<int>(nub % 8) - 2;
  f->SetLineType(static_cast<engine::InputField::LineType>((flags >> 3) % 3));
  if (flags & 0x20) f->SetCharacterLimit(limit % 40);
  if (flags & 0x40) {
    // A label, so that the visible window and the caret are laid out too.
    auto* rt = static_cast<engine::RectTransform*>(
        engine::GameObject::Create("Text", go->transform(), std::make_unique<engine::RectTransform>(), true)
            ->transform());
    rt->SetSizeDelta(engine::Vector2(120, 40));
    auto* label = rt->gameObject()->AddComponent<TextEx>();
    label->SetFont(engine::Font::Load("Arial"));
    label->SetFontSize(14);
    f->SetTextComponent(label);
  }
  f->SetFocused(true);
  for (int steps = 0; in.more() && steps < 512; ++steps) {
    const uint8_t op = in.byte();
    switch (op % 9) {
      case 0:
      case 1: {
        // One key: a unit, or a token's units one by one.
        const uint8_t k = in.byte();
        if (k & 0x80) {
          f->KeyTyped(in.unit());
        } else {
          for (char16_t c : kTokens[k % std::size(kTokens)]) f->KeyTyped(c);
        }
        break;
      }
      case 2:
        f->Append(std::u16string_view(in.text()));
        break;
      case 3:
        f->SetText(engine::Utf16ToUtf8(in.text()));
        break;
      case 4:
        f->Erase();
        break;
      case 5:
        f->SetCaretPosition(in.byte() % 48);
        break;
      case 6:
        f->InsertStr(in.byte() % 48, engine::Utf16ToUtf8(in.text()));
        break;
      case 7:
        f->MoveTextEnd(in.byte() & 1);
        break;
      case 8:
        f->SetFocused(!f->isFocused());
        break;
    }
    if (f->textComponent()) f->ForceLabelUpdate();
    Check(*f);
  }
  engine::Object::DestroyImmediate(go);
  return 0;
}
