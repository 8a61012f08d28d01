// Fuzzes the extended text control: random UTF-16 (or tokens: tags, emoji,
// Arabic, line feeds, blanks) with random switches, through the text setter
// and the mesh build. Besides memory safety it checks that every link and
// strike range lies inside the shown text, every emoji record stands on a
// placeholder, and every index the maps hand out is inside the text and the
// mesh, and that with every line placed the generator's quads are the
// maps' glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "assets/EmojiConfig.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/fuzz/FuzzEngine.h"
#include "ui/EmojiImage.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;

[[noreturn]] void FailTextEx() { __builtin_trap(); }

constexpr std::u16string_view kTextTokens[] = {
    u"<hyl=",   u"</hyl>",  u"<hyl=p>", u"<strikethrough=", u"</strikethrough>", u"<strikethrough=1>",
    u"<color=", u"</color>", u"<color=#ff0000>", u"<color=red>", u"<b>", u"</b>", u"<i>", u"</i>",
    u"<size=", u"<size=30>", u"</size>", u"<material=1>", u"</material>", u"<", u">", u"=", u"/",
    u"<smile>", u"<like>", u"\U0001F600", u"\U0001F604", u"\U0001F1FA", u"\U0001F1F8", u"\u2764", u"\u00A9",
    u"\xD83D", u"\xDE00", u"\u0644", u"\u0627", u"\u0628", u"\u0629", u"\u062A", u"\u0645", u"\u0631",
    u"\u0661", u"\u05D0", u" ",  u"  ", u"\n", u"\t", u"\r", u"\u2001", u"\u200B", u"\u2009", u"a", u"W",
    u"1", u"1,000", u"(", u")", u"#", u"%", u".", u"\u060C", u"\uFFFF", u"\uFEFF", u"\u0000", u"word ",
};

// The fuzzer runs without an engine of its own; a replay inside a test has
// one. The fuzzer's engine is never torn down: at exit the asset table it
// would empty may already be gone.
void EnsureTextEmoji() {
  if (!TextEx::EmjRectDic.empty()) return;
  EmojiConfig cfg;
  cfg.m_datas = {{"1f600", {0.0f, 0.5f, 0.5f, 1.0f}},
                 {"1f604", {0.5f, 0.5f, 1.0f, 1.0f}},
                 {"1f1fa_1f1f8", {0.0f, 0.0f, 0.5f, 0.5f}},
                 {"2764", {0.5f, 0.0f, 1.0f, 0.5f}}};
  cfg.m_custom = {{"smile", "1f604"}, {"like", "1f600"}};
  TextEx::InitEmjDic(cfg);
  EmojiImage::InitEmjDic(cfg);
}

void CheckRange(int start, int end, int length) {
  if (start < 0 || end < start || end > length) FailTextEx();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz_support::EnsureEngine("cobalt-textex-fuzz");
  EnsureTextEmoji();
  const uint8_t a = data[0];
  const uint8_t b = data[1];
  const uint8_t c = data[2];
  std::u16string text;
  if (b & 1) {
    for (size_t i = 3; i < size && text.size() < 4096; ++i) text += kTextTokens[data[i] % std::size(kTextTokens)];
  } else {
    for (size_t i = 3; i + 1 < size && text.size() < 4096; i += 2) {
      text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
  }

  GameConfig::Language = (a & 0x80) ? "arab" : "en";
  ConfigData::Instance().Release = (b & 2) ? ReleaseType::RELEASE : ReleaseType::TEST;
  engine::GameObject* go =
      engine::GameObject::Create("Fuzz", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(engine::Vector2(static_cast<float>((c & 0x0F) * 40), static_cast<float>((c >> 4) * 12)));
  auto* t = go->AddComponent<TextEx>();
  t->SetFont(engine::Font::Load("Arial"));
  t->SetFontSize(10 + (b >> 4));
  t->SetSupportRichText(a & 1);
  t->supportHyperLink = a & 2;
  t->supportStrikeThrough = a & 4;
  t->m_supportEmoji = a & 8;
  t->m_useFirstArabic = a & 16;
  t->m_isEllipsis = a & 32;
  t->m_isSet = a & 64;
  t->m_ignoreOver = b & 4;
  t->SetHorizontalOverflow((b & 8) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap);
  t->SetAlignment(static_cast<engine::TextAnchor>(c % 9));
  t->SetText(std::u16string_view(text));

  engine::VertexHelper vh;
  t->PopulateMesh(vh);

  const std::u16string& shown = t->shownText();
  const int length = static_cast<int>(shown.size());
  for (const auto& link : t->hyperlinks()) CheckRange(link.startIndex, link.endIndex, length);
  for (const auto& strike : t->strikeThroughs()) CheckRange(strike.startIndex, strike.endIndex, length);
  for (const auto& e : t->emojis()) {
    if (e.pos < 0 || e.pos >= length || shown[static_cast<size_t>(e.pos)] != TextEx::EMJSPACE) FailTextEx();
  }
  for (int i = -1; i <= length; ++i) {
    const int v = t->GetVertexIndex(i);
    if ((i < 0 || i >= length) ? v != -1 : (v < 0 || v > 4 * t->glyphCount())) FailTextEx();
    const int q = t->GetDrawnVertexIndex(i);
    if (q >= vh.currentVertCount()) FailTextEx();
  }
  // With every line placed, the generator's quads are the maps' glyphs, one each.
  const engine::TextGenerator& gen = t->cachedTextGenerator();
  if (gen.characterCountVisible() == length && gen.verts().size() != 4 * static_cast<size_t>(t->glyphCount())) FailTextEx();
  for (int g = 0; g < t->glyphCount(); ++g) {
    const int i = t->GetGlyphTextIndex(4 * g);
    if (i < 0 || i >= length) FailTextEx();
  }
  for (int index : vh.indices()) {
    if (index < 0 || index >= vh.currentVertCount()) FailTextEx();
  }
  engine::PointerEventData e;
  e.position = engine::Vector2(static_cast<float>(data[1]), static_cast<float>(data[2]));
  std::string param;
  t->IsClickHyperlink(e, param);

  engine::Object::DestroyImmediate(go);
  GameConfig::Language = "en";
  ConfigData::Instance().Release = ReleaseType::TEST;
  return 0;
}
