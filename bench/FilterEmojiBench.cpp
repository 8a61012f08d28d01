// The chat emoji filter over a 1 KiB chat text against ICU regular
// expressions removing the same characters (the four patterns compiled once,
// applied in order; ICU matches code points, so the first one also takes the
// supplementary planes, which the filter removes as surrogate units). The
// sides are timed in turns in one run; the counter filter_ratio is filter /
// regex (goal: below 1).
#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "facade/LuaHelper.h"

namespace {

using Lumora::GameFramework::LuaHelper;

std::string ChatText() {
  const std::string piece =
      "hi there \xF0\x9F\x98\x80 see you at the gate \xE4\xB8\xAD\xE6\x96\x87 ok\xE2\x9C\x94 "
      "lvl 42 \xEE\x80\x80 \xF0\x9F\x8E\x89 go! ";
  std::string text;
  while (text.size() < 1024) text += piece;
  return text;
}

class RegexFilter {
 public:
  RegexFilter() {
    for (const char* p : {"[\\p{Cs}\\U00010000-\\U0010FFFF]", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"}) {
      UErrorCode status = U_ZERO_ERROR;
      m_matchers.push_back(std::make_unique<icu::RegexMatcher>(icu::UnicodeString(p), 0, status));
      if (U_FAILURE(status)) m_ok = false;
    }
  }
  bool Ok() const { return m_ok; }
  std::string Apply(const std::string& text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    for (auto& m : m_matchers) {
      UErrorCode status = U_ZERO_ERROR;
      m->reset(s);
      s = m->replaceAll(icu::UnicodeString(), status);
    }
    std::string out;
    s.toUTF8String(out);
    return out;
  }

 private:
  std::vector<std::unique_ptr<icu::RegexMatcher>> m_matchers;
  bool m_ok = true;
};

void BM_FilterEmojiVsIcuRegex(benchmark::State& s) {
  const std::string text = ChatText();
  RegexFilter regex;
  if (!regex.Ok()) {
    s.SkipWithError("the ICU patterns did not compile");
    return;
  }
  if (regex.Apply(text) != LuaHelper::FilterEmoji(text)) {
    s.SkipWithError("the two sides remove different characters");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration filter{};
  Clock::duration icu{};
  for (auto _ : s) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(LuaHelper::FilterEmoji(text));
    filter += Clock::now() - t0;
    t0 = Clock::now();
    benchmark::DoNotOptimize(regex.Apply(text));
    icu += Clock::now() - t0;
  }
  const double n = static_cast<double>(s.iterations());
  const double filterUs = std::chrono::duration<double, std::micro>(filter).count() / n;
  const double icuUs = std::chrono::duration<double, std::micro>(icu).count() / n;
  s.counters["filter_us"] = filterUs;
  s.counters["regex_us"] = icuUs;
  s.counters["filter_ratio"] = filterUs / icuUs;
}
BENCHMARK(BM_FilterEmojiVsIcuRegex)->Unit(benchmark::kMicrosecond);

}  // namespace
