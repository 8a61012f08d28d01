// The loading interface beyond bundles: streams (local and remote), built-in
// resources, resource files, cache-or-download, scenes from bundles, shaders,
// typed loads.
#include "assets/LoadModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/LoadingFixture.h"
#include "common/TestHttpServer.h"
#include "core/PathHelper.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"

namespace {

using namespace loading_testing;
using testing_support::TestHttpServer;

class LoadModuleTest : public LoadingTest {
 protected:
  // Frames until the answer is in (requests go through the HTTP client's thread).
  void WaitFor(const Answer& answer) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.calls == 0 && std::chrono::steady_clock::now() < until) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answer.calls, 1);
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  static std::vector<uint8_t> BytesOf(const Answer& a) {
    const auto* b = std::any_cast<std::vector<uint8_t>>(&a.result);
    return b ? *b : std::vector<uint8_t>{};
  }
  TestHttpServer server;
};

TEST_F(LoadModuleTest, StreamsReadFilesAndAddressesAndARemoteOneIsAlwaysAsynchronous) {
  Publish();
  const fs::path file = Persistent() / "data" / "notes.txt";
  WriteText(file, "local bytes");
  Answer sync, async, found;
  loads->LoadStream(file.string(), sync.Handler(), 7, false, false, true);
  EXPECT_EQ(BytesOf(sync), Bytes("local bytes"));
  EXPECT_EQ(std::any_cast<int>(sync.param), 7);
  loads->LoadStream(file.string(), async.Handler(), {}, true, false, true);
  EXPECT_EQ(async.calls, 0);
  WaitFor(async);  // read as a "file:///" address
  EXPECT_EQ(BytesOf(async), Bytes("local bytes"));
  // A relative name is looked for below "data", the persistent copy first.
  loads->LoadStream("notes.txt", found.Handler(), {}, false);
  EXPECT_EQ(BytesOf(found), Bytes("local bytes"));

  server.Serve("/remote.bin", 200, "remote bytes");
  server.Serve("/missing.bin", 404, "error page");
  Answer remote, missing;
  loads->LoadStream(server.Url("/remote.bin"), remote.Handler(), {}, false, true);
  EXPECT_EQ(remote.calls, 0);  // asynchronous although async was false
  WaitFor(remote);
  EXPECT_EQ(BytesOf(remote), Bytes("remote bytes"));
  loads->LoadStream(server.Url("/missing.bin"), missing.Handler(), {}, true, true);
  WaitFor(missing);
  EXPECT_FALSE(missing.result.has_value());  // an error page is no content
  EXPECT_TRUE(m_log.Contains("HTTP/1.1 404"));
}

TEST_F(LoadModuleTest, ResourceFilesAreConvertedAsAsked) {
  Publish();
  const fs::path image = Persistent() / "shots" / "shot.png";
  WriteText(image, Png(6, 3));
  Answer none, texture, sprite, absent;
  loads->LoadResourceFile(image.string(), ResourceType::NONE, none.Handler(), false);
  EXPECT_EQ(BytesOf(none), Bytes(Png(6, 3)));
  loads->LoadResourceFile(image.string(), ResourceType::TEXTURE, texture.Handler(), false);
  auto* tex = dynamic_cast<engine::Texture2D*>(texture.Object());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 6);
  loads->LoadResourceFile(image.string(), ResourceType::SPRITE, sprite.Handler(), false);
  auto* sp = dynamic_cast<engine::Sprite*>(sprite.Object());
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->rect().width, 6.0f);
  EXPECT_EQ(sp->rect().height, 3.0f);
  EXPECT_EQ(sp->pivot().y, 1.5f);
  loads->LoadResourceFile((Persistent() / "none.png").string(), ResourceType::SPRITE, absent.Handler(), true);
  EXPECT_EQ(absent.calls, 1);  // at once
  EXPECT_FALSE(absent.result.has_value());

  // Built-in resources.
  WriteText(Packaged() / "Resources" / "notice.txt", "hello");
  Answer res;
  loads->LoadResource("notice", res.Handler(), {}, false);
  auto* text = dynamic_cast<engine::TextAsset*>(res.Object());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
}

TEST_F(LoadModuleTest, CacheOrDownloadFetchesOnceAndServesTheCacheAfterwards) {
  Publish();
  server.Serve("/cdn/icons/a.png", 200, Png(2, 2));
  Answer first, second, cachedOnly;
  loads->LoadFromCacheOrDownload(server.Url("/cdn"), "icons/a.png", ResourceType::TEXTURE, first.Handler());
  EXPECT_EQ(first.calls, 0);
  WaitFor(first);
  ASSERT_NE(dynamic_cast<engine::Texture2D*>(first.Object()), nullptr);
  EXPECT_TRUE(fs::exists(fs::path(PathHelper::CachePath()) / "icons" / "a.png"));
  loads->LoadFromCacheOrDownload(server.Url("/cdn"), "icons/a.png", ResourceType::NONE, second.Handler(), false);
  EXPECT_EQ(BytesOf(second), Bytes(Png(2, 2)));
  EXPECT_EQ(server.Hits("/cdn/icons/a.png"), 1);  // the second time never asks the address

  loads->LoadFromCacheOrDownload(server.Url("/cdn"), "icons/b.png", ResourceType::NONE, cachedOnly.Handler(), true,
                                 true);
  EXPECT_EQ(cachedOnly.calls, 1);
  EXPECT_FALSE(cachedOnly.result.has_value());
  EXPECT_EQ(server.Hits("/cdn/icons/b.png"), 0);

  // A failed fetch leaves nothing in the cache.
  server.Serve("/cdn/icons/c.png", 500, "oops");
  Answer failed;
  loads->LoadFromCacheOrDownload(server.Url("/cdn"), "icons/c.png", ResourceType::NONE, failed.Handler());
  WaitFor(failed);
  EXPECT_FALSE(failed.result.has_value());
  EXPECT_FALSE(fs::exists(fs::path(PathHelper::CachePath()) / "icons" / "c.png"));
}

TEST_F(LoadModuleTest, CachePathsThatWouldLeaveTheCacheFolderAreRefused) {
  struct Case {
    const char* path;
    bool inside;
  };
  const Case cases[] = {
      {"a.png", true},        {"icons/a.png", true},  {"./icons/a.png", true}, {"a..b.png", true},
      {"", false},            {"/etc/passwd", false}, {"../a.png", false},     {"icons/../../a.png", false},
      {"icons\\..\\..\\a", false}, {"\\a.png", false}, {"C:/a.png", false},   {"icons/", false},
      {"icons/.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadModule::IsCacheEntryPath(c.path), c.inside) << c.path;

  Publish();
  server.Serve("/cdn/../outside.txt", 200, "x");
  Answer a;
  loads->LoadFromCacheOrDownload(server.Url("/cdn"), "../outside.txt", ResourceType::NONE, a.Handler());
  EXPECT_EQ(a.calls, 1);  // refused at once, nothing asked or written
  EXPECT_FALSE(a.result.has_value());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(fs::exists(Persistent() / "outside.txt"));
  EXPECT_TRUE(m_log.Contains("does not name a file of the cache folder"));
}

TEST_F(LoadModuleTest, ASceneFileLoadsItsObjectsAndComponents) {
  AddBundle("scenes_main", {{"Scenes/Main.scene", R"({"roots": [
      {"name": "World", "components": [{"type": "SpriteRenderer", "sortingOrder": 3}],
       "children": [{"name": "Hero"}, {"name": "Camp", "active": false}]},
      {"name": "Light"}]})"}});
  AddBundle("scenes_extra", {{"Scenes/Extra.scene", R"({"roots": [{"name": "Extra"}]})"}});
  Publish();
  Answer a;
  loads->LoadScene("Main", a.Handler(), std::string("p"), true);
  for (int i = 0; i < 5 && a.calls == 0; ++i) Frame();
  ASSERT_EQ(a.calls, 1);
  EXPECT_TRUE(std::any_cast<bool>(a.result));
  engine::Scene* scene = engine::SceneManager::GetSceneByName("main");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), scene);
  const auto roots = scene->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->Name(), "World");
  auto* renderer = roots[0]->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder(), 3);
  EXPECT_EQ(roots[0]->transform()->ChildCount(), 2);
  EXPECT_EQ(scene->ObjectCount(), 4u);
  EXPECT_EQ(Count("scenes_main"), 1);

  // Additively and synchronously: true at once, built on the next frame.
  Answer b, unknown;
  loads->LoadScene("Extra", b.Handler(), {}, false, true);
  EXPECT_TRUE(std::any_cast<bool>(b.result));
  Step();
  ASSERT_NE(engine::SceneManager::GetSceneByName("extra"), nullptr);
  EXPECT_EQ(engine::SceneManager::SceneCount(), 2);
  loads->UnloadScene("Extra", true);
  Step();
  EXPECT_EQ(engine::SceneManager::GetSceneByName("extra"), nullptr);
  EXPECT_EQ(Count("scenes_extra"), 0);

  loads->LoadScene("Nowhere", unknown.Handler(), {}, true);
  EXPECT_EQ(unknown.calls, 1);
  EXPECT_FALSE(std::any_cast<bool>(unknown.result));
}

TEST_F(LoadModuleTest, ShadersComeFromTheShaderBundleElseFromTheEngine) {
  AddBundle("shader", {{"Shader/UIDefault.asset",
                        R"({"kind": "Shader", "name": "UI/Default", "properties": ["_MainTex"], "keywords": ["CLIP"]})"},
                       {"Shader/Blur.asset", R"({"kind": "ComputeShader", "name": "Blur", "kernels": ["CSMain"]})"},
                       {"Shader/ShaderVariants.asset",
                        R"({"kind": "ShaderVariantCollection", "variants": [{"shader": "UI/Default", "keywords": ["CLIP"]}]})"}});
  Publish();
  engine::Shader* builtin = engine::Shader::Create("Hidden/Builtin", {"_Color"});
  EXPECT_EQ(loads->GetShader("UI/Default"), nullptr);  // before StartGame: the engine's lookup only
  loads->StartGame();
  engine::Shader* ui = loads->GetShader("UI/Default");
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->HasProperty("_MainTex"));
  EXPECT_EQ(ui->keywords(), (std::vector<std::string>{"CLIP"}));
  EXPECT_EQ(loads->GetShader("Hidden/Builtin"), builtin);
  EXPECT_EQ(loads->GetShader("No/Such"), nullptr);
  engine::ComputeShader* blur = loads->GetComputeShader("Shader/Blur.compute");
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(blur->FindKernel("CSMain"), 0);
  loads->WarmUpShaderVariants();
  EXPECT_EQ(Count("shader"), 1);
  loads->Clear(true);
  EXPECT_EQ(Entry("shader"), nullptr);
  EXPECT_EQ(loads->GetComputeShader("Shader/Blur.compute"), nullptr);
}

TEST_F(LoadModuleTest, TypedLoadsDeliverOnceAsTheType) {
  AddBundle("ui_panel", {{"ui/Panel.prefab", R"({"name": "Panel"})"}, {"ui/Note.txt", "n"}});
  Publish();
  std::vector<engine::Template*> seen;
  for (int i = 0; i < 3; ++i) {
    loads->LoadAsset<engine::Template>("ui/Panel.prefab", [&](engine::Template* t) { seen.push_back(t); });
  }
  EXPECT_TRUE(seen.empty());
  Frame(4);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[2]);
  engine::TextAsset* note = loads->LoadAsset<engine::TextAsset>("ui/Note.txt");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(loads->LoadAsset<engine::Template>("ui/Note.txt"), nullptr);  // a text is no template
  EXPECT_EQ(Count("ui_panel"), 5);
}

}  // namespace
