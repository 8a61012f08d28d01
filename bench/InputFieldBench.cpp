// Typing into the extended input field with emoji support against the same
// keys typed into the engine's input field without it. 2,000 characters, one
// in ten an emoji (committed as a string, as input methods send it; the plain
// field stores its two units), the rest hardware keys; both fields focused,
// without a label, so the editing model is what is timed. InputFieldEmoji
// times the sides in turns in one run and reports ns per key and the ratio
// extended / plain (goal: at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "BenchSupport.h"
#include "assets/EmojiConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "ui/InputFieldEx.h"
#include "ui/TextEx.h"
#include "ui/UIHelper.h"

namespace {

using Lumora::GameFramework::InputFieldEx;

constexpr int kKeys = 2000;

template <typename Base>
struct Typist : Base {
  using Base::Append;
  using Base::KeyTyped;
  void Focus() { this->m_AllowInput = true; }
};

struct Fixture {
  bench_support::TempFolder folder{"inputfield"};
  bench_support::BenchEngine engine{folder.Path(), R"({"Release": 1})"};
  std::vector<std::u16string> keys;

  Fixture() {
    Lumora::GameFramework::EmojiConfig cfg;
    cfg.m_datas = {{"1f600", {0, 0, 0.5f, 0.5f}}, {"1f603", {0.5f, 0, 0.5f, 0.5f}}, {"2764", {0, 0.5f, 0.5f, 0.5f}}};
    Lumora::GameFramework::TextEx::InitEmjDic(cfg);
    const std::u16string emoji[] = {u"\U0001F600", u"\U0001F603", u"\u2764"};
    for (int i = 0; i < kKeys; ++i) {
      keys.push_back(i % 10 == 9 ? emoji[i % 3] : std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    }
  }

  template <typename Field>
  void Type(bool emojiSupport) {
    engine::GameObject* go =
        engine::GameObject::Create("Input", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* field = go->AddComponent<Typist<Field>>();
    if constexpr (std::is_same_v<Field, InputFieldEx>) field->m_isSupportEmoji = emojiSupport;
    field->Focus();
    for (const std::u16string& k : keys) {
      if (k.size() == 1 && !Lumora::GameFramework::UIHelper::isEmojiCharacter(k[0])) {
        field->KeyTyped(k[0]);
      } else {
        field->Append(std::u16string_view(k));
      }
    }
    benchmark::DoNotOptimize(field->textU16().size());
    engine::Object::DestroyImmediate(go);
  }
};

void BM_InputFieldEmoji(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  Fixture fx;
  Clock::duration ex{}, plain{};
  for (auto _ : s) {
    auto t0 = Clock::now();
    fx.Type<InputFieldEx>(true);
    ex += Clock::now() - t0;
    t0 = Clock::now();
    fx.Type<engine::InputField>(false);
    plain += Clock::now() - t0;
  }
  auto ns = [&](Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / (static_cast<double>(s.iterations()) * kKeys);
  };
  s.counters["extended_ns_per_key"] = ns(ex);
  s.counters["plain_ns_per_key"] = ns(plain);
  s.counters["ratio"] = ns(ex) / ns(plain);
}
BENCHMARK(BM_InputFieldEmoji)->Unit(benchmark::kMillisecond);

}  // namespace
