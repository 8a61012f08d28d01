// The chunk loader: naming rules, slot order, enciphered chunks and misses.
#include "lua/LuaLoader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;

std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

TEST(LuaLoaderNames, LoaderAndPackerAgreeOnTheNamingRule) {
  struct Case {
    const char* given;   // as the binding layer passes it
    const char* lookup;  // lower case, "/" made "_"
    const char* asset;   // last extension off
    const char* id;      // once more, for deciphering
  };
  const Case cases[] = {
      {"main", "main", "main", "main"},
      {"Game/UI/LoginView", "game_ui_loginview", "game_ui_loginview", "game_ui_loginview"},
      {"a.b.lua", "a.b.lua", "a.b", "a"},
      {"scriptcore.lua", "scriptcore.lua", "scriptcore", "scriptcore"},
  };
  for (const auto& c : cases) {
    const std::string lookup = LuaLoader::LookupName(c.given);
    EXPECT_EQ(lookup, c.lookup) << c.given;
    EXPECT_EQ(LuaLoader::StripExtension(lookup), c.asset) << c.given;
    EXPECT_EQ(cobaltpack::ScriptResourceId(LuaLoader::StripExtension(lookup)), c.id) << c.given;
  }
  // The packer names files the way the loader looks them up.
  EXPECT_EQ(cobaltpack::ScriptEntryName("Game/UI/LoginView.lua"), "game_ui_loginview");
  EXPECT_EQ(cobaltpack::ScriptEntryName("a.b.lua"), "a.b");
}

class LuaLoaderTest : public LuaHostTest {
 protected:
  // A loader with the bundles in their slots (null: empty slot).
  LuaLoader& Filled(std::vector<std::shared_ptr<engine::AssetBundle>> slots) {
    loader = std::make_unique<LuaLoader>(true);
    loader->Init();
    for (int i = 0; i < 4; ++i) loader->AddLuaBundle(slots[i], i);
    return *loader;
  }
  std::unique_ptr<LuaLoader> loader;
};

TEST_F(LuaLoaderTest, FirstSlotHoldingTheNameWinsAndEmptySlotsAreSkipped) {
  auto patch = MakeBundle("luapatch", {{"shadow.lua", "patch"}});
  auto base = MakeBundle("luapackage", {{"shadow.lua", "base"}, {"Game/UI/LoginView.lua", "login"}});
  auto& l = Filled({nullptr, patch, nullptr, base});
  EXPECT_TRUE(l.IsInitFinish());
  EXPECT_EQ(Text(l.ReadFile("shadow")), "patch");
  EXPECT_EQ(Text(l.ReadFile("Game/UI/LoginView")), "login");
  EXPECT_TRUE(m_log.Messages(engine::LogType::Error).empty());
  EXPECT_EQ(Text(l.ReadFile("")), "<none>");  // no log for an empty name
  EXPECT_TRUE(m_log.Messages(engine::LogType::Error).empty());
  EXPECT_EQ(Text(l.ReadFile("Nowhere/Thing")), "<none>");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), (std::vector<std::string>{"buffer == null \xEF\xBC\x9Anowhere_thing"}));
}

TEST_F(LuaLoaderTest, EncipheredChunksAreDecipheredAndFailuresFallThrough) {
  const auto& key = security_testing::SharedKey().key;
  cobaltpack::ScriptBundleOptions enciphered;
  enciphered.key = &key;
  // A real KLUA chunk under the resource id "a" (from "a.b.lua").
  auto good = MakeBundle("luapackage", {{"a.b.lua", "return 'deciphered'"}, {"short.lua", "KLUA"}}, enciphered);
  EXPECT_EQ(Text(Filled({nullptr, nullptr, nullptr, good}).ReadFile("a.b.lua")), "return 'deciphered'");

  // Hand-made payloads: exactly "KLUA" is plain text; 5 to 16 bytes fail.
  const auto folder = m_dir.Path() / "raw";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "four.lua", std::ios::binary) << "KLUA";
  std::ofstream(folder / "sixteen.lua", std::ios::binary) << "KLUA0123456789ab";
  auto tamperedSource = cobaltpack::EncipherLua(key, "shadow", {'r', 'e', 't', 'u', 'r', 'n', ' ', '1'});
  tamperedSource.back() ^= 0x01;
  cobaltpack::WriteFile(folder / "shadow.lua", tamperedSource);
  cobaltpack::WriteFile(m_dir.Path() / "bundles" / "luapatch",
                        cobaltpack::BuildScriptBundle(folder, cobaltpack::OffsetForName("luapatch")));
  auto patch = engine::AssetBundle::LoadFromFile((m_dir.Path() / "bundles" / "luapatch").string(),
                                                 cobaltpack::OffsetForName("luapatch"));
  ASSERT_TRUE(patch);
  auto base = MakeBundle("luapackage", {{"shadow.lua", "return 'base'"}}, enciphered);
  auto& l = Filled({nullptr, patch, nullptr, base});

  m_log.Clear();
  EXPECT_EQ(Text(l.ReadFile("four")), "KLUA");
  EXPECT_EQ(Text(l.ReadFile("sixteen")), "<none>");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            (std::vector<std::string>{"Lua 认证解密失败:sixteen", "buffer == null \xEF\xBC\x9Asixteen"}));
  m_log.Clear();
  // The tampered patch chunk names its id; the search goes on to the base.
  EXPECT_EQ(Text(l.ReadFile("shadow")), "return 'base'");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), (std::vector<std::string>{"Lua 认证解密失败:shadow"}));
}

TEST_F(LuaLoaderTest, ScriptsLoadThroughTheStateFromBytecodeAndEncipheredBundles) {
  const auto& key = security_testing::SharedKey().key;
  cobaltpack::ScriptBundleOptions options;
  options.bytecode = true;
  options.key = &key;
  InitModule();
  lua->StartGame();
  source->Complete(Slot(2), CoreBundle());
  source->Complete(Slot(3), MakeBundle(Slot(3),
                                       {{"main.lua", "function main() Record(require('Game.UI.LoginView').title) end"},
                                        {"Game/UI/LoginView.lua", "return { title = 'login' }"}},
                                       options));
  EXPECT_EQ(recorded, (std::vector<std::string>{"login"}));
  // A require miss fails in Lua after the loader's log line.
  m_log.Clear();
  EXPECT_THROW(lua->State()->DoString("require 'Game.Missing'"), cobalt::lua::LuaException);
  EXPECT_TRUE(m_log.Contains("buffer == null \xEF\xBC\x9Agame_missing"));
}

TEST_F(LuaLoaderTest, ScriptBundleCommandLine) {
  const auto folder = m_dir.Path() / "cli" / "Game";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Main.lua") << "return 1";
  const auto out = m_dir.Path() / "cli-out" / "luapackage_64";
  std::ostringstream o, e;
  ASSERT_EQ(cobaltpack::ScriptBundleMain({"cobalt-pack", "script-bundle", (m_dir.Path() / "cli").string(), out.string(),
                                          "--bytecode"},
                                         o, e),
            0)
      << e.str();
  auto bundle = engine::AssetBundle::LoadFromFile(out.string(), cobaltpack::OffsetForName("luapackage_64"));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"game_main"}));
  const auto bytes = bundle->LoadAsset("game_main", engine::AssetType::Text);
  ASSERT_TRUE(bytes && bytes->size() > 3);
  EXPECT_EQ((*bytes)[0], 0x1b);  // LuaJIT bytecode
  EXPECT_EQ(cobaltpack::ScriptBundleMain({"cobalt-pack", "script-bundle", "only-one"}, o, e), 1);
}

}  // namespace
