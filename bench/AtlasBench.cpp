// Benchmark of sprites set by name: 10,000 SetSpriteName calls from 1,000
// sprite setters over 50 atlases (25 loaded whole, 25 loaded sprite by
// sprite), with the atlases already cached. After each round every setter is
// destroyed; the counters show the atlas references left (must be 0) and the
// bundle counts the cached atlases hold (one per atlas, no growth).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetDataInfo.h"
#include "assets/AssetModule.h"
#include "assets/AtlasModule.h"
#include "assets/CacheModule.h"
#include "assets/KyrSecure.h"
#include "assets/LoadModule.h"
#include "assets/LoadScheduler.h"
#include "assets/SpriteSetter.h"
#include "assets/config/GameSettingData.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/MD5Helper.h"
#include "core/TimerModule.h"
#include "engine/AssetBundle.h"
#include "engine/Base64.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Bytes;
using bench_support::Write;
using namespace Lumora::GameFramework;

// AtlasName and WriteContent both split the atlases at kAtlases / 2, so the two must change
// together. With 8 sprites each, the content holds 400 sprites.
constexpr int kAtlases = 50;
constexpr int kSpritesPerAtlas = 8;
constexpr int kSetters = 1000;
// With 1000 setters this makes 10 calls per setter in a round.
constexpr int kCalls = 10000;

// A 1 x 1 RGBA image.
const char* kPixelPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// Atlases 0..24 are "atlas_bN" (loaded whole), 25..49 "ui_bN" (sprite by sprite).
std::string AtlasName(int atlas) { return (atlas < kAtlases / 2 ? "atlas_b" : "ui_b") + std::to_string(atlas); }
// The atlas number is part of the name, so no two atlases share a sprite name: sprite 5 of atlas 3
// is "s3_5".
std::string SpriteName(int atlas, int sprite) { return "s" + std::to_string(atlas) + "_" + std::to_string(sprite); }

// The fixture: its base class receives WriteContent to fill the packaged directory, then the atlas
// module is added and initialised on top. WriteContent is static because it is passed as a plain
// function pointer and must not depend on members, which do not exist yet while the base is being
// constructed.
class AtlasWorld : public bench_support::LoadingWorld {
 public:
  AtlasWorld() : bench_support::LoadingWorld("atlas", &WriteContent) {
    ModuleManager::Instance().Add<AtlasModule>(true);
    atlases = AtlasModule::Instance();
    atlases->Init();
  }
  // Runs before the base class destructor, so the setters are gone before the loading world is
  // torn down.
  ~AtlasWorld() override { DestroySetters(); }

  void CreateSetters() {
    setters.reserve(kSetters);
    for (int i = 0; i < kSetters; ++i) {
      engine::GameObject* go = engine::GameObject::Create("s" + std::to_string(i));
      go->AddComponent<engine::SpriteRenderer>();
      // The renderer is added to the object before the setter. The list is only appended to, so
      // each call is paired with DestroySetters.
      setters.push_back(go->AddComponent<SpriteSetter>());
    }
  }
  void DestroySetters() {
    // Destroys the whole game object at once, not at some later frame, because the benchmark reads
    // the reference counts right afterwards. The list is then cleared, as its pointers no longer
    // lead to live components.
    for (SpriteSetter* s : setters) engine::Object::DestroyImmediate(s->gameObject());
    setters.clear();
  }
  // The references setters hold on the atlases.
  int AtlasReferences() const {
    int n = 0;
    for (int a = 0; a < kAtlases; ++a) {
      // An atlas missing from the cache adds nothing, so a sum of 0 does not prove that the
      // atlases are cached; the atlases_cached counter shows that.
      if (AtlasInfo* info = atlases->Cache()->Find(AtlasName(a))) n += info->Reference();
    }
    return n;
  }
  // The counts on the atlas bundles.
  static int BundleReferences() {
    int n = 0;
    for (int a = 0; a < kAtlases; ++a) {
      if (AssetBundleCache* e = AssetBundleMgr::Instance().FindCache(AtlasName(a))) n += e->Reference();
    }
    return n;
  }

  AtlasModule* atlases = nullptr;
  std::vector<SpriteSetter*> setters;

 private:
  static void WriteContent(const fs::path& packaged) {
    const std::vector<uint8_t> png = *engine::Base64Decode(kPixelPng);
    nlohmann::json strings = nlohmann::json::array();
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json items = nlohmann::json::array();
    // Writes one bundle and lists it for version.json. The MD5 of the bytes goes into both the
    // file name and the item, so both must come from the same final bytes.
    auto add = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      const std::string code = MD5Helper::GetMd5(bytes);
      Write(packaged / "bundles" / (name + "_" + code + ".bundle"), bytes);
      items.push_back({{"name", name}, {"ext", ".bundle"}, {"code", code}, {"size", bytes.size()}, {"status", 0}});
    };
    auto row = [&](const std::string& name, const std::vector<std::string>& paths) {
      // Rows refer to strings by index, so the size is read before the push. The first row gets
      // name 0 and its eight sprite paths 1 to 8; the next atlas starts at 9.
      nlohmann::json r{{"name", strings.size()}, {"dependencies", nlohmann::json::array()},
                       {"assets", nlohmann::json::array()}};
      strings.push_back(name);
      for (const std::string& p : paths) {
        r["assets"].push_back(strings.size());
        strings.push_back(p);
      }
      rows.push_back(r);
    };

    // A group's prefix and an atlas's short name are the two halves of AtlasName: "atlas" and "b0"
    // for "atlas_b0", "ui" and "b25" for "ui_b25".
    nlohmann::json whole{{"prefix", "atlas"}, {"directory", "ui/atlas"}, {"atlas", nlohmann::json::array()}};
    nlohmann::json lazy{{"prefix", "ui"}, {"directory", "ui/atlas"}, {"atlas", nlohmann::json::array()}};
    for (int a = 0; a < kAtlases; ++a) {
      const std::string name = AtlasName(a);
      engine::AssetBundleBuilder builder;
      nlohmann::json atlas{{"name", "b" + std::to_string(a)}, {"sprites", nlohmann::json::array()}};
      std::vector<std::string> paths;
      for (int s = 0; s < kSpritesPerAtlas; ++s) {
        builder.Add(SpriteName(a, s), engine::AssetType::Texture, png);
        atlas["sprites"].push_back(SpriteName(a, s));
        paths.push_back("ui/atlas/" + name + "/" + SpriteName(a, s) + ".png");
      }
      (a < kAtlases / 2 ? whole : lazy)["atlas"].push_back(atlas);
      row(name, paths);
      // The offset is computed from the same name that the row and the file carry, so renaming a
      // bundle in one place only would separate them.
      add(name, builder.Build(AssetDataInfo::CalcOffsetFromString(name)));
    }
    const nlohmann::json mapping{{"groups", {whole, lazy}}};
    engine::AssetBundleBuilder cfg;
    cfg.Add("atlas_mapping", engine::AssetType::DataAsset, Bytes(mapping.dump()));
    // The 50 atlas rows used 450 strings, so "cfg" becomes string 450 and its asset path 451.
    row("cfg", {"config/atlas_mapping.asset"});
    add("cfg", cfg.Build(AssetDataInfo::CalcOffsetFromString("cfg")));

    // Copies the strings and rows as they are now, so a row added below this point would not reach
    // the table.
    const nlohmann::json table{{"strings", strings}, {"datas", rows}};
    engine::AssetBundleBuilder tableBundle;
    tableBundle.Add("ab_mapping", engine::AssetType::DataAsset, Bytes(table.dump()));
    // The table's bundle is assembled by hand: zero bytes up to the offset for its name, the five
    // bytes of "KBND\x01", then a bundle built with offset 0.
    std::vector<uint8_t> file(AssetDataInfo::CalcOffsetFromString("config_ab_mapping"), 0);
    for (char c : std::string("KBND\x01")) file.push_back(static_cast<uint8_t>(c));
    const std::vector<uint8_t> plain = tableBundle.Build(0);
    file.insert(file.end(), plain.begin(), plain.end());
    add("config_ab_mapping", file);
    // Written after the last add, so that items lists all 52 bundles: the 50 atlases, "cfg" and
    // the table.
    Write(packaged / "Resources" / "version.json",
          Bytes(nlohmann::json{{"datas", {{{"name", "bundles"}, {"items", items}}}}}.dump()));
    Write(packaged / "Resources" / "config.json",
          Bytes(R"({"LoadThread": 10, "AssetCacheTime": 600, "CollectgarbageTime": 0})"));
  }

};

// The names asked for: call i goes to setter i % 1000 and walks the atlases
// so that consecutive calls of a setter change atlas.
std::vector<std::string> CallOrder() {
  std::vector<std::string> names;
  names.reserve(kCalls);
  // 7 and 50 share no factor, so any 50 calls in a row that start at a multiple of 50 touch each
  // atlas once, with the same sprite number. Call 1 asks for "s7_0" and call 51 for "s7_1"; the
  // sequence repeats after 400 calls.
  for (int i = 0; i < kCalls; ++i) names.push_back(SpriteName((i * 7) % kAtlases, (i / kAtlases) % kSpritesPerAtlas));
  return names;
}

void BM_SetSpriteNameOver50Atlases(benchmark::State& state) {
  AtlasWorld world;
  // Built ahead so that making the strings is not part of the measured time.
  const std::vector<std::string> names = CallOrder();
  // One unmeasured round loads and caches every atlas.
  world.CreateSetters();
  for (int i = 0; i < kCalls; ++i) world.setters[i % kSetters]->SetSpriteName(names[i]);
  world.DestroySetters();
  // The baseline is taken with no setter alive, so it leaves out whatever the setters themselves
  // held.
  const int bundleRefsBefore = AtlasWorld::BundleReferences();
  int atlasRefsAfter = 0;
  int bundleRefsAfter = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.CreateSetters();
    state.ResumeTiming();
    for (int i = 0; i < kCalls; ++i) world.setters[i % kSetters]->SetSpriteName(names[i]);
    state.PauseTiming();
    world.DestroySetters();
    // Keeps the highest count over the rounds, so a leftover in one round is not masked by a later
    // one.
    atlasRefsAfter = std::max(atlasRefsAfter, world.AtlasReferences());
    bundleRefsAfter = std::max(bundleRefsAfter, AtlasWorld::BundleReferences());
    // The timer was paused for the clean-up and has to run again before the loop takes its next
    // step.
    state.ResumeTiming();
  }
  // The baseline must itself be 50, one count per atlas; otherwise an atlas that was not cached
  // could pass as no growth.
  if (atlasRefsAfter != 0 || bundleRefsAfter != bundleRefsBefore || bundleRefsBefore != kAtlases) {
    state.SkipWithError("atlas or bundle counts grew");
  }
  state.counters["atlas_refs_after"] = atlasRefsAfter;
  state.counters["bundle_refs_after"] = bundleRefsAfter;
  state.counters["atlases_cached"] = static_cast<double>(world.atlases->Cache()->Count());
  // The flags scale the value by the iterations, divide it by the elapsed time and invert the
  // result. A round of 20 ms thus shows 0.02 / 10000, or 2 microseconds per call.
  state.counters["seconds_per_call"] = benchmark::Counter(static_cast<double>(kCalls),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SetSpriteNameOver50Atlases)->Unit(benchmark::kMillisecond);

}  // namespace
