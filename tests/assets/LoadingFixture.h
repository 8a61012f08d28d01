// A client with the loading modules registered and bundle content made with
// cobalt-pack's functions: bundles of named assets, listed in the built-in
// version table and in the asset-to-bundle table (the protected bundle
// "config_ab_mapping"), packaged or downloaded into persistent storage.
// Frame() runs the loading interface's update and one engine frame.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <thread>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <png.h>

#include "assets/AssetBundleMgr.h"
#include "assets/AssetModule.h"
#include "assets/AssetsCorrupt.h"
#include "assets/CDNConfig.h"
#include "assets/CacheModule.h"
#include "assets/DownloadScheduler.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/LoadModule.h"
#include "assets/LoadScheduler.h"
#include "assets/SecureBundleLoader.h"
#include "assets/SecurityTestSupport.h"
#include "assets/config/HotFixConfig.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/GameConfig.h"
#include "core/MD5Helper.h"
#include "core/TimerModule.h"
#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/AsyncOperation.h"
#include "tools/CobaltPack.h"

namespace loading_testing {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

// What a load callback saw.
struct Answer {
  int calls = 0;
  std::any result;
  std::any param;
  std::shared_ptr<engine::AssetBundle> Bundle() const {
    const auto* b = std::any_cast<std::shared_ptr<engine::AssetBundle>>(&result);
    return b ? *b : nullptr;
  }
  engine::Object* Object() const {
    const auto* o = std::any_cast<engine::Object*>(&result);
    return o ? *o : nullptr;
  }
  CallbackDefine::LoadHandler Handler() {
    return [this](const std::any& r, const std::any& p) {
      ++calls;
      result = r;
      param = p;
    };
  }
};

enum class Where { Packaged, Downloaded };

// A width x height RGBA image of one colour, as PNG bytes in a string.
inline std::string Png(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  const std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

class LoadingTest : public testing_support::CoreTest {
 protected:
  struct BundleDef {
    std::string name;
    std::map<std::string, std::string> assets;  // asset path -> content
    std::vector<std::string> depends;
    Where where = Where::Packaged;
    bool listed = true;  // in the asset-to-bundle table
    std::string code;    // MD5 of the written file
    uint32_t size = 0;
  };

  void SetUp() override {
    CoreTest::SetUp();
    WriteText(Packaged() / "Resources" / "config.json",
              R"({"LoadThread": 10, "AssetCacheTime": 10, "AssetClearTime": 1, "CollectgarbageTime": 30})");
    Security::KyrSecure::SetKeyFile(security_testing::SharedKey().path.string());
    Security::KyrSecure::Reset();
    auto& modules = ModuleManager::Instance();
    modules.Add<TimerModule>(true);
    modules.Add<AssetModule>(true);
    modules.Add<CacheModule>(true);
    modules.Add<LoadModule>(true);
    assets = AssetModule::Instance();
    loads = LoadModule::Instance();
  }

  static fs::path Packaged() { return engine::Application::StreamingAssetsPath(); }
  static fs::path Persistent() { return engine::Application::PersistentDataPath(); }

  static void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // A bundle holding the assets (asset path -> content), needing `depends`.
  BundleDef& AddBundle(const std::string& name, std::map<std::string, std::string> content,
                        std::vector<std::string> depends = {}, Where where = Where::Packaged) {
    m_bundles.push_back({name, std::move(content), std::move(depends), where, true, {}, 0});
    return m_bundles.back();
  }

  // Writes every bundle, the table and the version resource, then initialises
  // the asset and loading modules (the table is read there).
  void Publish() {
    nlohmann::json strings = nlohmann::json::array();
    std::map<std::string, int> index;
    auto id = [&](const std::string& s) {
      auto [it, added] = index.emplace(s, static_cast<int>(index.size()));
      if (added) strings.push_back(s);
      return it->second;
    };
    nlohmann::json rows = nlohmann::json::array();
    for (const BundleDef& b : m_bundles) {
      if (!b.listed) continue;
      nlohmann::json row{{"name", id(b.name)}, {"dependencies", nlohmann::json::array()},
                         {"assets", nlohmann::json::array()}};
      for (const auto& d : b.depends) row["dependencies"].push_back(id(d));
      for (const auto& [path, content] : b.assets) row["assets"].push_back(id(path));
      rows.push_back(row);
    }
    nlohmann::json mapping{{"strings", strings}, {"datas", rows}, {"languageFonts", languageFonts}};
    for (auto& row : mapping["languageFonts"]) {
      row["language"] = id(row["language"].get<std::string>());
      nlohmann::json fonts = nlohmann::json::array();
      for (const auto& f : row["fonts"]) fonts.push_back(id(f.get<std::string>()));
      row["fonts"] = fonts;
    }
    mapping["strings"] = strings;
    if (!skipMapping) WriteMappingBundle(mapping.dump());

    nlohmann::json items = nlohmann::json::array();
    if (!skipMapping) items.push_back(Item("config_ab_mapping", ".bundle", m_mappingCode, m_mappingSize, 0));
    for (BundleDef& b : m_bundles) WriteBundle(b, items);
    nlohmann::json version{{"datas", {{{"name", "bundles"}, {"items", items}}}}};
    for (const auto& [group, groupItems] : extraItems.items()) {
      version["datas"].push_back({{"name", group}, {"items", groupItems}});
    }
    WriteText(Packaged() / "Resources" / "version.json", version.dump());
    assets->Init();
    loads->Init();
  }

  static nlohmann::json Item(const std::string& name, const std::string& ext, const std::string& code, uint32_t size,
                             int status) {
    return {{"name", name}, {"ext", ext}, {"code", code}, {"size", size}, {"status", status}};
  }

  std::vector<uint8_t> BundleBytes(const BundleDef& b) {
    const fs::path folder = m_dir.Path() / "content" / b.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [path, content] : b.assets) WriteText(folder / path, content);
    return cobaltpack::BuildBundle(folder, cobaltpack::OffsetForName(b.name));
  }

  // Where a bundle file lives: "<root>/bundles/<name>_<md5><ext>".
  fs::path BundleFile(const BundleDef& b) const {
    const bool packaged = b.where == Where::Packaged;
    return (packaged ? Packaged() : Persistent()) / "bundles" / (b.name + "_" + b.code + (packaged ? ".bundle" : ""));
  }

  void WriteBundle(BundleDef& b, nlohmann::json& items) {
    const std::vector<uint8_t> bytes = BundleBytes(b);
    b.code = MD5Helper::GetMd5(bytes);
    b.size = static_cast<uint32_t>(bytes.size());
    cobaltpack::WriteFile(BundleFile(b), bytes);
    const bool packaged = b.where == Where::Packaged;
    items.push_back(Item(b.name, packaged ? ".bundle" : "", b.code, b.size, packaged ? 0 : 1));
  }

  void WriteMappingBundle(const std::string& table) {
    const fs::path folder = m_dir.Path() / "content" / "config_ab_mapping";
    fs::create_directories(folder);
    WriteText(folder / "ab_mapping.asset", table);
    const std::vector<uint8_t> plain = cobaltpack::BuildBundle(folder, 0);
    AssetDataInfo record;
    record.subPath = "bundles";
    record.filename = "config_ab_mapping";
    record.ext = ".bundle";
    const std::vector<uint8_t> file =
        cobaltpack::EncipherBundle(security_testing::SharedKey().key, SecureBundleLoader::GetResourceId(&record), plain,
                                   cobaltpack::OffsetForName("config_ab_mapping"));
    m_mappingCode = MD5Helper::GetMd5(file);
    m_mappingSize = static_cast<uint32_t>(file.size());
    cobaltpack::WriteFile(Packaged() / "bundles" / ("config_ab_mapping_" + m_mappingCode + ".bundle"), file);
  }

  BundleDef& Def(const std::string& name) {
    for (auto& b : m_bundles) {
      if (b.name == name) return b;
    }
    throw std::runtime_error("no bundle " + name);
  }

  // The loading interface's update, then one engine frame (its end reports
  // the engine's asynchronous operations).
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      loads->Update(kStep);
      Step();
    }
  }
  // Advances real time (and the timer module) by whole seconds, one frame each.
  void PassSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      Clock().Advance(1.0);
      TimerModule::Instance()->Update(1.0f);
    }
  }

  // Hot update and split assets on, with the content network at cdnUrl and
  // `extra` merged into the configuration.
  void EnableDownloads(const std::string& cdnUrl, int release, const nlohmann::json& extra = nlohmann::json::object()) {
    nlohmann::json config = {{"Version", "1.2.3"},       {"VersionCode", "45"},    {"LoadThread", 10},
                             {"DownloadThread", 5},       {"EnableAssetSplit", true}, {"EnableHotFix", true},
                             {"Release", release}};
    config.update(extra);
    WriteText(Packaged() / "Resources" / "config.json", config.dump());
    ConfigData::Reset();
    CDNConfig::Init(cdnUrl, "", {}, false);
    HotFixConfig::State().curResVersion = HotFixConfig::resVersion();
  }
  // Frames in real time (downloads run on their own threads) until done, at most `seconds`.
  bool PumpDownloads(const std::function<bool()>& done, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      assets->Update(kStep);
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  AssetBundleMgr& Mgr() { return AssetBundleMgr::Instance(); }
  LoadScheduler& Scheduler() { return LoadScheduler::Instance(); }
  AssetBundleCache* Entry(const std::string& name) { return Mgr().FindCache(name); }
  int Count(const std::string& name) {
    AssetBundleCache* e = Entry(name);
    return e ? e->Reference() : -100;
  }

  AssetModule* assets = nullptr;
  LoadModule* loads = nullptr;
  nlohmann::json languageFonts = nlohmann::json::array();
  bool skipMapping = false;
  // More files of the built-in version table: group -> items (see Item).
  nlohmann::json extraItems = nlohmann::json::object();

 private:
  std::deque<BundleDef> m_bundles;  // references handed out stay valid
  std::string m_mappingCode;
  uint32_t m_mappingSize = 0;
};

}  // namespace loading_testing
