// Benchmark of Arabic shaping: Fix over a chat page of about 2,000 UTF-16 units, Arabic lines
// mixed with Latin words, numbers and colour and hyperlink tags (time per call); and one line
// with a long run of spaces, through Fix and FixL2R.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "ui/ArabicFixer.h"

namespace {

using Lumora::GameFramework::ArabicFixer;

std::u16string ChatPage() {
  const std::u16string lines[] = {
      u"<color=#ffcc00>[\u0627\u0644\u0639\u0627\u0644\u0645]</color> \u0645\u0631\u062D\u0628\u0627 "
      u"\u0628\u0643\u0645 \u0641\u064A Harbor 2!",
      u"<color=#66ccff>Sami:</color> \u0647\u0644 \u0631\u0623\u064A\u062A "
      u"<hyl=item_1024><color=#ff00ff>\u0633\u064A\u0641 \u0627\u0644\u0644\u0647\u0628</color></hyl> "
      u"\u0627\u0644\u064A\u0648\u0645\u061F",
      u"\u0644\u0627 \u0623\u0639\u0631\u0641\u060C \u0627\u0644\u0633\u0639\u0631 1,250 \u0630\u0647\u0628 "
      u"(-15%) \u0641\u0642\u0637.",
      u"\u062A\u0639\u0627\u0644 \u0625\u0644\u0649 \u0627\u0644\u0625\u062D\u062F\u0627\u062B\u064A\u0627\u062A "
      u"<hyl=pos_12_340>#12 (340, 56)</hyl> \u0628\u0633\u0631\u0639\u0629",
      u"ok ok \u0634\u0643\u0631\u0627\u064B \u0644\u0643 \u064A\u0627 \u0635\u062F\u064A\u0642\u064A",
  };
  std::u16string page;
  for (size_t i = 0; page.size() < 2000; ++i) {
    if (!page.empty()) page += u'\n';
    page += lines[i % std::size(lines)];
  }
  return page;
}

void BM_ArabicFixChatPage(benchmark::State& state) {
  const std::u16string page = ChatPage();
  std::map<int, bool> lines;
  for (auto _ : state) {
    std::u16string fixed = ArabicFixer::Fix(page, true, true, false, lines);
    benchmark::DoNotOptimize(fixed);
  }
  state.counters["units"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ArabicFixChatPage)->Unit(benchmark::kMicrosecond);

// Spaces between two Latin words after an Arabic one (Fix), or between two Arabic words
// (FixL2R): the word scans looked past the whole run at every space, so the time grew with the
// square of the run. Time per call should grow in proportion to the argument.
void BM_ArabicFixSpaceRun(benchmark::State& state) {
  const std::u16string line = u"\u0628 a" + std::u16string(static_cast<size_t>(state.range(0)), u' ') + u"b";
  std::map<int, bool> lines;
  for (auto _ : state) {
    std::u16string fixed = ArabicFixer::Fix(line, false, false, false, lines);
    benchmark::DoNotOptimize(fixed);
  }
  state.counters["units"] = static_cast<double>(line.size());
}
BENCHMARK(BM_ArabicFixSpaceRun)->Arg(32000)->Arg(128000)->Unit(benchmark::kMillisecond);

void BM_ArabicFixL2RSpaceRun(benchmark::State& state) {
  const std::u16string line = u"\u0628" + std::u16string(static_cast<size_t>(state.range(0)), u' ') + u"\u0628";
  for (auto _ : state) {
    std::u16string fixed = ArabicFixer::FixL2R(line, false, false, false);
    benchmark::DoNotOptimize(fixed);
  }
  state.counters["units"] = static_cast<double>(line.size());
}
BENCHMARK(BM_ArabicFixL2RSpaceRun)->Arg(32000)->Arg(128000)->Unit(benchmark::kMillisecond);

}  // namespace
