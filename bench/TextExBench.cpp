// Benchmarks of the extended text control on a chat page of about 2,000
// UTF-16 units with links, emoji and colour tags, each against its reference
// in the same run ("ratio" is ours over the reference's time):
// - setting the page on a TextEx and building its mesh, against the plain
//   engine Text laying out and drawing the processed string (goal <= 2);
// - the generator's layout of the processed page, against a bare FreeType
//   loop over its glyphs' advances (goal <= 1, glyph cache warm).
// Two pages that differ in one unit alternate, so that every set runs the
// whole pipeline and rebuilds the character maps. The sides are timed in the
// thread's processor time.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <time.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "assets/EmojiConfig.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "ui/EmojiImage.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::string ChatPage(char variant) {
  const std::string lines[] = {
      "<color=#ffcc00>[World]</color> Welcome to Cobalt Harbor, captain \U0001F600",
      "<color=#66ccff>Sami:</color> did you see <hyl=item_1024><color=#ff00ff>the flame sword</color></hyl> today?",
      "<color=#66ccff>Ria:</color> no, the price is 1,250 gold (-15%) \U0001F44D only.",
      "Meet me at <hyl=pos_12_340>#12 (340, 56)</hyl> quickly \u2764 and bring <hyl=item_7>ropes</hyl>",
      "ok ok, thanks a lot my friend \U0001F604 see you at the dock",
  };
  std::string page;
  for (size_t i = 0; engine::Utf16Length(page) < 2000; ++i) {
    if (!page.empty()) page += '\n';
    page += lines[i % std::size(lines)];
  }
  page += variant;
  return page;
}

EmojiConfig Emoji() {
  EmojiConfig cfg;
  cfg.m_datas = {{"1f600", {0.0f, 0.5f, 0.5f, 1.0f}},
                 {"1f604", {0.5f, 0.5f, 1.0f, 1.0f}},
                 {"1f44d", {0.0f, 0.0f, 0.5f, 0.5f}},
                 {"2764", {0.5f, 0.0f, 1.0f, 0.5f}}};
  return cfg;
}

engine::RectTransform* NewRect(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(engine::Vector2(640.0f, 4000.0f));
  return rt;
}

// The thread's own processor time: the machine may be shared, and the two
// sides of a ratio must not pay for each other's neighbours.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Since(double start) { return ThreadSeconds() - start; }

void BM_TextExChatPageVsPlainText(benchmark::State& state) {
  bench_support::TempFolder dir("textex");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  const EmojiConfig cfg = Emoji();
  TextEx::InitEmjDic(cfg);
  EmojiImage::InitEmjDic(cfg);
  engine::Font* font = engine::Font::Load("Arial");

  auto* ex = NewRect("TextEx")->gameObject()->AddComponent<TextEx>();
  ex->SetFont(font);
  ex->SetFontSize(20);
  ex->supportHyperLink = true;
  ex->m_supportEmoji = true;
  auto* plain = NewRect("Text")->gameObject()->AddComponent<engine::Text>();
  plain->SetFont(font);
  plain->SetFontSize(20);

  const std::string pages[2] = {ChatPage('a'), ChatPage('b')};
  // The processed strings the plain text lays out.
  std::string processed[2];
  for (int k = 0; k < 2; ++k) {
    ex->SetText(pages[k]);
    processed[k] = ex->text();
  }
  engine::VertexHelper vh;
  double ours = 0.0;
  double reference = 0.0;
  int k = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    ex->SetText(pages[k]);
    ex->PopulateMesh(vh);
    benchmark::DoNotOptimize(vh.currentVertCount());
    ours += Since(start);

    start = ThreadSeconds();
    plain->SetText(processed[k]);
    plain->PopulateMesh(vh);
    benchmark::DoNotOptimize(vh.currentVertCount());
    reference += Since(start);
    k ^= 1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["textex_us"] = ours / n * 1e6;
  state.counters["text_us"] = reference / n * 1e6;
  state.counters["ratio"] = ours / reference;
  state.counters["units"] = static_cast<double>(ex->shownText().size());
  state.counters["links"] = static_cast<double>(ex->hyperlinks().size());
  state.counters["emoji"] = static_cast<double>(ex->emojis().size());
}
BENCHMARK(BM_TextExChatPageVsPlainText)->Unit(benchmark::kMicrosecond);

void BM_GeneratorLayoutVsFreeTypeAdvances(benchmark::State& state) {
  bench_support::TempFolder dir("textgen");
  bench_support::BenchEngine engine(dir.Path(), R"({"Release": 1})");
  const EmojiConfig cfg = Emoji();
  TextEx::InitEmjDic(cfg);
  auto* ex = NewRect("TextEx")->gameObject()->AddComponent<TextEx>();
  ex->SetFont(engine::Font::Load("Arial"));
  ex->SetFontSize(20);
  ex->supportHyperLink = true;
  ex->m_supportEmoji = true;
  ex->SetText(ChatPage('a'));
  const std::u16string page = ex->shownText();
  engine::TextGenerationSettings settings = ex->GetGenerationSettings(engine::Vector2(640.0f, 4000.0f));
  engine::TextGenerator gen;
  gen.Populate(page, settings);  // warm: every glyph measured and in the texture

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontFile, 0, &face) != 0) {
    state.SkipWithError("FreeType could not open the font");
    return;
  }
  FT_Set_Char_Size(face, 0, 20 * 64, 72, 72);
  std::u32string codePoints;
  const std::string utf8 = engine::Utf16ToUtf8(page);
  for (size_t i = 0; i < utf8.size();) codePoints.push_back(engine::DecodeUtf8(utf8, i));

  double ours = 0.0;
  double reference = 0.0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    gen.Populate(page, settings);
    benchmark::DoNotOptimize(gen.verts().size());
    ours += Since(start);

    start = ThreadSeconds();
    FT_Pos advance = 0;
    for (char32_t c : codePoints) {
      if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        advance += face->glyph->advance.x;
      }
    }
    benchmark::DoNotOptimize(advance);
    reference += Since(start);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  const double n = static_cast<double>(state.iterations());
  state.counters["generator_us"] = ours / n * 1e6;
  state.counters["freetype_us"] = reference / n * 1e6;
  state.counters["ratio"] = ours / reference;
  state.counters["units"] = static_cast<double>(page.size());
}
BENCHMARK(BM_GeneratorLayoutVsFreeTypeAdvances)->Unit(benchmark::kMicrosecond);

}  // namespace
