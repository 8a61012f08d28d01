// A Lua module on a fresh engine and module registry, fed script bundles made
// by cobalt-pack through a scripted bundle source whose loads the test
// completes in the order it wants. Natives the test scripts call:
//   RegisterFunc(id, f)    the event bridge's registration
//   RegisterLuaUpdate(f)   the module registry's Lua update
//   Record(text)           appends to recorded
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/KyrSecure.h"
#include "assets/SecurityTestSupport.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/Debuger.h"
#include "engine/AssetBundle.h"
#include "lua/LuaEventMgr.h"
#include "lua/LuaModule.h"
#include "luabind/Convert.h"
#include "tools/CobaltPack.h"
#include "tools/ScriptBundle.h"

namespace lua_testing {

using namespace Lumora::GameFramework;

// Loads complete when the test says so; patch bundles exist when listed.
class ScriptedSource : public ScriptBundleSource {
 public:
  bool IsPatchExist(const std::string& name) override { return patches.count(name) != 0; }
  void LoadBundle(const std::string& name, LoadedHandler onLoaded) override {
    requested.push_back(name);
    pending[name] = std::move(onLoaded);
  }
  // Completes the load of name with the bundle (null: the load failed).
  void Complete(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
    auto it = pending.find(name);
    ASSERT_NE(it, pending.end()) << name << " was not requested";
    auto handler = std::move(it->second);
    pending.erase(it);
    handler(std::move(bundle));
  }

  std::set<std::string> patches;
  std::vector<std::string> requested;
  std::map<std::string, LoadedHandler> pending;
};

inline std::string BaseScriptSource() {
  const auto path = std::filesystem::path(COBALT_SOURCE_DIR) / "lua" / "scripts" /
                    "scriptcore.lua";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

class LuaHostTest : public testing_support::CoreTest {
 protected:
  using Files = std::map<std::string, std::string>;

  void SetUp() override {
    CoreTest::SetUp();
    const auto resources = std::filesystem::path(Engine().Options().packagedPath) / "Resources";
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "config.json") << R"({"Release": 1})";
    ConfigData::Reset();
    Security::KyrSecure::SetKeyFile(security_testing::SharedKey().path.string());
    Security::KyrSecure::Reset();
    ModuleManager::Instance().Add<LuaModule>(true);
    lua = LuaModule::Instance();
    source = std::make_shared<ScriptedSource>();
    lua->SetBundleSource(source);
  }
  // Init, then the natives the test scripts use.
  void InitModule() {
    lua->Init();
    RegisterNatives();
  }
  void RegisterNatives() {
    auto& state = *lua->State();
    state.RegisterFunction("RegisterFunc", [](int id, std::shared_ptr<LuaFunction> f) {
      LuaEventMgr::Instance().RegisterFunc(static_cast<LuaEventDefine>(id), std::move(f));
    });
    state.RegisterFunction("RegisterLuaUpdate",
                           [](std::shared_ptr<LuaFunction> f) { ModuleManager::Instance().RegisterUpdate(std::move(f)); });
    state.RegisterFunction("Record", [this](const std::string& text) { recorded.push_back(text); });
  }

  // A script bundle of the files (relative path -> source), as the module
  // names it (slot names carry the architecture suffix), opened at its offset.
  std::shared_ptr<engine::AssetBundle> MakeBundle(const std::string& name, const Files& files,
                                                  const cobaltpack::ScriptBundleOptions& options = {}) {
    const auto folder = m_dir.Path() / "scripts" / name;
    std::filesystem::remove_all(folder);
    for (const auto& [rel, text] : files) {
      const auto path = folder / rel;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << text;
    }
    const size_t prefix = cobaltpack::OffsetForName(name);
    const auto file = m_dir.Path() / "bundles" / name;
    cobaltpack::WriteFile(file, cobaltpack::BuildScriptBundle(folder, prefix, options));
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(file.string(), prefix, &error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }
  // Slot names for this process (LuaJIT on: "_64" in a 64-bit build).
  std::string Slot(int index) const { return LuaModule::ScriptBundleNames(ConfigData::Instance().LuaArch())[index]; }
  // The binding layer's bundle with its base script and the given files.
  std::shared_ptr<engine::AssetBundle> CoreBundle(Files files = {}) {
    files["scriptcore.lua"] = BaseScriptSource();
    return MakeBundle(Slot(2), files);
  }
  // StartGame with no patches and the two base bundles completed.
  void StartWith(const Files& gameFiles) {
    lua->StartGame();
    source->Complete(Slot(2), CoreBundle());
    source->Complete(Slot(3), MakeBundle(Slot(3), gameFiles));
  }

  LuaModule* lua = nullptr;
  std::shared_ptr<ScriptedSource> source;
  std::vector<std::string> recorded;
};

// The module started, for tests that run script text against native objects
// handed over as globals.
class LuaScriptTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  void SetGlobal(const char* name, T value) {
    cobalt::lua::PushValue(lua->State()->L(), value);
    lua_setglobal(lua->State()->L(), name);
  }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }
};

}  // namespace lua_testing
