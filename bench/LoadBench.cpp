// Benchmarks of the loading pipeline: 10,000 asset loads and releases
// through LoadModule spread over 100 bundles (synchronous, then asynchronous
// with the frames that deliver them), and the instancing of a 200-object
// template from its JSON description.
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
#include "assets/AssetBundleMgr.h"
#include "assets/AssetDataInfo.h"
#include "assets/AssetModule.h"
#include "assets/CacheModule.h"
#include "assets/KyrSecure.h"
#include "assets/LoadModule.h"
#include "assets/LoadScheduler.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/MD5Helper.h"
#include "core/TimerModule.h"
#include "engine/Asset.h"
#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Bytes;
using bench_support::Write;
using namespace Lumora::GameFramework;

constexpr int kBundles = 100;
constexpr int kAssetsPerBundle = 10;
constexpr int kLoads = 10000;

// Has to agree with the names WriteContent packs: "bench/b3/Item4.txt" is listed in the mapping
// under bundle "bench_b3", whose entry is called "item4".
std::string AssetPath(int bundle, int asset) {
  return "bench/b" + std::to_string(bundle) + "/Item" + std::to_string(asset) + ".txt";
}

// An engine with the loading modules and 100 packaged bundles of 10 text assets each.
class LoadingWorld : public bench_support::LoadingWorld {
 public:
  LoadingWorld() : bench_support::LoadingWorld("load", &WriteContent) {}

 private:
  static void WriteContent(const fs::path& packaged) {
    nlohmann::json strings = nlohmann::json::array();
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json items = nlohmann::json::array();
    // Stores one bundle file and lists it for version.json. The hash goes into both the file name
    // and the list, and it covers the bytes as written, so they must be final before this is
    // called.
    auto add = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
      const std::string code = MD5Helper::GetMd5(bytes);
      Write(packaged / "bundles" / (name + "_" + code + ".bundle"), bytes);
      items.push_back({{"name", name}, {"ext", ".bundle"}, {"code", code}, {"size", bytes.size()}, {"status", 0}});
    };
    for (int b = 0; b < kBundles; ++b) {
      const std::string name = "bench_b" + std::to_string(b);
      engine::AssetBundleBuilder builder;
      // Rows refer to names by their index in strings, so the size is read just before the push
      // that fills that slot. Bundle 0 gets name 0 and assets 1 to 10, bundle 1 gets name 11 and
      // assets 12 to 21.
      nlohmann::json row{{"name", strings.size()}, {"dependencies", nlohmann::json::array()},
                         {"assets", nlohmann::json::array()}};
      strings.push_back(name);
      for (int a = 0; a < kAssetsPerBundle; ++a) {
        builder.Add("item" + std::to_string(a), engine::AssetType::Text, Bytes("content " + std::to_string(a)));
        row["assets"].push_back(strings.size());
        strings.push_back(AssetPath(b, a));
      }
      rows.push_back(row);
      // The offset is computed from the bundle's name, so name and content belong together: the
      // same bytes under another name could carry the wrong offset.
      add(name, builder.Build(AssetDataInfo::CalcOffsetFromString(name)));
    }
    const nlohmann::json table{{"strings", strings}, {"datas", rows}};
    engine::AssetBundleBuilder mapping;
    mapping.Add("ab_mapping", engine::AssetType::DataAsset, Bytes(table.dump()));
    // The mapping bundle is put together by hand: zero bytes up to the offset for its name, then a
    // five-byte marker, then the bundle built with offset 0.
    std::vector<uint8_t> file(AssetDataInfo::CalcOffsetFromString("config_ab_mapping"), 0);
    for (char c : std::string("KBND\x01")) file.push_back(static_cast<uint8_t>(c));
    const std::vector<uint8_t> plain = mapping.Build(0);
    file.insert(file.end(), plain.begin(), plain.end());
    add("config_ab_mapping", file);
    // Written after all the add calls, because items must already hold the 100 bundles and the
    // mapping. The nested braces make "datas" an array with a single object.
    Write(packaged / "Resources" / "version.json",
          Bytes(nlohmann::json{{"datas", {{{"name", "bundles"}, {"items", items}}}}}.dump()));
    Write(packaged / "Resources" / "config.json", Bytes(R"({"LoadThread": 10, "CollectgarbageTime": 0})"));
  }
};

std::vector<std::string> LoadOrder() {
  std::vector<std::string> paths;
  paths.reserve(kLoads);
  // The bundle changes with every load and the asset after every 100. Load 0 is b0/Item0, load 100
  // is b0/Item1 and load 1000 is b0/Item0 again, so 1,000 different paths come up ten times each.
  for (int i = 0; i < kLoads; ++i) paths.push_back(AssetPath(i % kBundles, (i / kBundles) % kAssetsPerBundle));
  return paths;
}

void BM_LoadAndReleaseSync(benchmark::State& state) {
  LoadingWorld world;
  const std::vector<std::string> paths = LoadOrder();
  for (auto _ : state) {
    for (const std::string& path : paths) {
      benchmark::DoNotOptimize(world.loads->LoadAsset<engine::TextAsset>(path));
      // Released before the next load, so this benchmark never holds two assets at once.
      world.loads->UnloadAsset(path);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLoads);
}
BENCHMARK(BM_LoadAndReleaseSync)->Unit(benchmark::kMillisecond);

void BM_LoadAndReleaseAsync(benchmark::State& state) {
  LoadingWorld world;
  const std::vector<std::string> paths = LoadOrder();
  for (auto _ : state) {
    int delivered = 0;
    for (const std::string& path : paths) {
      // All 10,000 requests are made before the first frame runs, so the ten requests for one path
      // are outstanding together.
      world.loads->LoadAsset<engine::TextAsset>(path, [&delivered](engine::TextAsset* t) {
        if (t) ++delivered;
      });
    }
    while (delivered < kLoads) world.Frame();
    // One release for each request, ten per path, so the next iteration starts with loads and
    // releases in balance.
    for (const std::string& path : paths) world.loads->UnloadAsset(path);
  }
  state.SetItemsProcessed(state.iterations() * kLoads);
}
BENCHMARK(BM_LoadAndReleaseAsync)->Unit(benchmark::kMillisecond);

// A 200-object template: a root, 19 groups of 10 leaves, each object with a
// transform and a sprite renderer.
nlohmann::json TemplateOf200() {
  auto node = [](const std::string& name) {
    return nlohmann::json{{"name", name},
                          {"transform", {{"type", "Transform"}, {"localPosition", {1.0, 2.0, 0.0}}}},
                          {"components", {{{"type", "SpriteRenderer"}, {"sortingOrder", 2}, {"flipX", true}}}},
                          {"children", nlohmann::json::array()}};
  };
  nlohmann::json root = node("Root");
  int count = 1;
  // The root counts as 1 and a full group as 11, so 18 groups bring the count to 199. The
  // nineteenth group is object 200 and gets no leaves.
  for (int g = 0; count < 200; ++g) {
    nlohmann::json group = node("Group" + std::to_string(g));
    ++count;
    for (int i = 0; i < 10 && count < 200; ++i, ++count) group["children"].push_back(node("Leaf" + std::to_string(i)));
    // push_back stores a copy, so the leaves have to be in the group by now.
    root["children"].push_back(group);
  }
  return root;
}

void BM_InstantiateTemplateOf200Objects(benchmark::State& state) {
  engine::Logger::SetStderrEnabled(false);
  // The process id keeps the paths of runs at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("cobalt-template-bench-" + std::to_string(::getpid()));
  engine::EngineOptions options;
  options.persistentDataPath = (root / "persistent").string();
  options.packagedPath = (root / "packaged").string();
  options.usePreferences = false;
  engine::Engine engine(options);
  auto* prefab = engine::Asset::Create<engine::Template>("Prefab", TemplateOf200());
  for (auto _ : state) {
    engine::GameObject* go = prefab->Instantiate();
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    // Destroyed at once and with the timer paused, so clones do not pile up and only the
    // instancing is measured.
    engine::Object::DestroyImmediate(go);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_InstantiateTemplateOf200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
