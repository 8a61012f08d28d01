// JSON parse of a 1 MiB document of chat messages (some of them Chinese text) by our parser
// and by nlohmann-json.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "net/rpc/Json.h"

namespace {

std::string Document() {
  std::string json = "{\"msgs\":[";
  for (int i = 0; json.size() < (1u << 20); ++i) {
    if (i) json += ',';
    const bool chinese = i % 4 == 0;
    json += "{\"id\":" + std::to_string(1700000000000000LL + i) +
            ",\"from\":" + std::to_string(1234567 + i) + ",\"text\":\"" +
            (chinese ? std::string("\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C")
                     : std::string("hello there, see you at the \\\"harbor\\\" at 9")) +
            "\",\"attrs\":{\"rtm\":{\"type\":\"audiomsg\",\"lang\":\"en\",\"duration\":" +
            std::to_string(3000 + i % 100) + "}},\"ok\":true,\"score\":" + std::to_string(i) +
            ".25,\"tags\":[1,2,3,null]}";
  }
  json += "]}";
  return json;
}

const std::string& Text() {
  static const std::string text = Document();
  return text;
}

void BM_JsonParse1MiB_Ours(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    auto map = com::tdnn::common::Json::ParseObject(text);
    benchmark::DoNotOptimize(&map);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JsonParse1MiB_Nlohmann(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(&doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_JsonParse1MiB_Ours);
BENCHMARK(BM_JsonParse1MiB_Nlohmann);

}  // namespace
