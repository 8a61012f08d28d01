// SwitchScheme over 50 controllers (25 texts, 25 rectangles, two schemes in
// turn) against setting the same properties directly on twin components.
// Each iteration switches both ways once per side, the sides in turns; the
// ratio is scheme / direct (goal: at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectTransformSchemeController.h"
#include "ui/SchemeControllerManager.h"
#include "ui/TextEx.h"
#include "ui/TextExSchemeController.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

constexpr int kPairs = 25;

struct Look {
  std::string text;
  int fontSize;
  engine::Color color;
  Vector2 position;
  Vector2 size;
};
const Look kLooks[2] = {{"Harbor by day", 20, engine::Color(1, 1, 1, 1), Vector2(0, 10), Vector2(200, 40)},
                        {"Harbor at night", 24, engine::Color(0.2f, 0.3f, 0.8f, 1), Vector2(0, -10), Vector2(240, 48)}};

struct Fixture {
  bench_support::TempFolder folder{"schemes"};
  bench_support::BenchEngine engine{folder.Path(), R"({"Release": 1})"};
  SchemeControllerManager* manager = nullptr;
  std::vector<TextEx*> texts;
  std::vector<engine::RectTransform*> rects;
  std::vector<TextEx*> directTexts;
  std::vector<engine::RectTransform*> directRects;

  Fixture() {
    auto* root = engine::GameObject::Create("Root", nullptr, std::make_unique<engine::RectTransform>(), false);
    for (int i = 0; i < kPairs; ++i) {
      auto* label = engine::GameObject::Create("T", root->transform(), std::make_unique<engine::RectTransform>(), true);
      texts.push_back(label->AddComponent<TextEx>());
      auto* t = label->AddComponent<TextExSchemeController>();
      auto* box = engine::GameObject::Create("R", root->transform(), std::make_unique<engine::RectTransform>(), true);
      rects.push_back(static_cast<engine::RectTransform*>(box->transform()));
      auto* r = box->AddComponent<RectTransformSchemeController>();
      // The direct side works on a twin of each, so both sides change values.
      auto* twin = engine::GameObject::Create("T2", root->transform(), std::make_unique<engine::RectTransform>(), true);
      directTexts.push_back(twin->AddComponent<TextEx>());
      auto* twinBox =
          engine::GameObject::Create("R2", root->transform(), std::make_unique<engine::RectTransform>(), true);
      directRects.push_back(static_cast<engine::RectTransform*>(twinBox->transform()));
      for (const Look& look : kLooks) {
        TextExSchemeControllerData td;
        td.options = TextExSchemeControllerData::Text | TextExSchemeControllerData::FontSize |
                     TextExSchemeControllerData::Color;
        td.text = look.text;
        td.fontSize = look.fontSize;
        td.color = look.color;
        t->datas.push_back(td);
        RectTransformSchemeData rd;
        rd.options = RectAnchoredPosition | RectSizeDelta;
        rd.values.anchoredPosition = look.position;
        rd.values.sizeDelta = look.size;
        r->datas.push_back(rd);
      }
    }
    manager = root->AddComponent<SchemeControllerManager>();
    root->SetActive(true);
  }
  void Direct(int scheme) {
    const Look& look = kLooks[scheme];
    for (TextEx* t : directTexts) {
      t->SetText(look.text);
      t->SetFontSize(look.fontSize);
      t->SetColor(look.color);
    }
    for (engine::RectTransform* r : directRects) {
      r->SetAnchoredPosition(look.position);
      r->SetSizeDelta(look.size);
    }
  }
};

void BM_SwitchSchemeVsDirect(benchmark::State& s) {
  using Clock = std::chrono::steady_clock;
  Fixture fx;
  Clock::duration spent[2]{};
  for (auto _ : s) {
    for (int scheme = 0; scheme < 2; ++scheme) {
      auto t0 = Clock::now();
      fx.manager->SwitchScheme(scheme);
      spent[0] += Clock::now() - t0;
      t0 = Clock::now();
      fx.Direct(scheme);
      spent[1] += Clock::now() - t0;
    }
  }
  auto us = [&](int k) {
    return std::chrono::duration<double, std::micro>(spent[k]).count() / (static_cast<double>(s.iterations()) * 2);
  };
  s.counters["scheme_us"] = us(0);
  s.counters["direct_us"] = us(1);
  s.counters["ratio"] = us(0) / us(1);
}
BENCHMARK(BM_SwitchSchemeVsDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
