// The bundle manager through the loading interface, on bundles made by
// cobalt-pack: counts on bundles and their dependencies, shared loader
// groups, synchronous loads during asynchronous reads, the per-entry asset
// cache, damaged downloads, the cache time, cancel and clear, the table.
#include <gtest/gtest.h>
#include <unistd.h>

#include "assets/AssetBundleContentData.h"
#include "assets/LoaderGroup.h"
#include "assets/LoadingFixture.h"
#include "core/PathHelper.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"

namespace {

using namespace loading_testing;

const char* kPanel = "ui/main/Panel.prefab";
const char* kFrame = "ui/common/Frame.txt";

class BundleLoadingTest : public LoadingTest {
 protected:
  // ui_main needs ui_common; both packaged.
  void PublishUi() {
    AddBundle("ui_common", {{kFrame, "frame"}, {"ui/common/Star.png", Png(4, 2)}, {"ui/common/lower.txt", "l"}});
    AddBundle("ui_main",
              {{kPanel, R"({"name": "Panel", "components": [{"type": "SpriteRenderer",
                           "sprite": {"asset": "ui/common/Star.png", "type": "Sprite"}}]})"},
               {"ui/main/Title.TXT", "title"}},
              {"ui_common"});
    Publish();
  }
  // Descriptors open on the file (the bundle reader keeps one per open bundle).
  static int OpenDescriptors(const fs::path& file) {
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const fs::path target = fs::read_symlink(e.path(), ec);
      if (!ec && target == file) ++n;
    }
    return n;
  }
};

TEST_F(BundleLoadingTest, TheTableIsReadAtInitAndItsOwnBundlesAreCountedOrReleased) {
  PublishUi();
  EXPECT_TRUE(loads->IsInit());
  EXPECT_TRUE(loads->HasAsset("UI/Common/Lower.txt"));  // lower-cased before the lookup
  EXPECT_FALSE(loads->HasAsset("ui/main/none.prefab"));
  EXPECT_TRUE(loads->HasAssetBundle("ui_main"));
  EXPECT_EQ(loads->GetDependencies("ui_main"), (std::vector<std::string>{"ui_common"}));
  std::string abName;
  EXPECT_TRUE(loads->FindAssetBundleNameFromAssetPath(kFrame, abName));
  EXPECT_EQ(abName, "ui_common");
  // The table's bundle goes with the next cache pass; the script references stay held.
  EXPECT_EQ(Count("config_ab_mapping"), 0);
  EXPECT_EQ(Count(AssetBundleContentData::kScriptReferenceBundle), 1);
  PassSeconds(1);
  EXPECT_EQ(Entry("config_ab_mapping"), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u) << m_log.Messages(engine::LogType::Error).front();
}

TEST_F(BundleLoadingTest, TwoLoadsAndOneUnloadKeepOneCountOnTheBundleAndItsDependency) {
  PublishUi();
  Answer a, b;
  loads->LoadAsset(kPanel, typeid(engine::Template), a.Handler(), std::string("a"), false);
  ASSERT_EQ(a.calls, 1);
  ASSERT_NE(dynamic_cast<engine::Template*>(a.Object()), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(a.param), "a");
  loads->LoadAsset(kPanel, typeid(engine::Template), b.Handler(), {}, false);
  EXPECT_EQ(b.Object(), a.Object());  // served from the bundle's entry
  EXPECT_EQ(Count("ui_main"), 2);
  EXPECT_EQ(Count("ui_common"), 2);
  loads->UnloadAsset(kPanel);
  EXPECT_EQ(Count("ui_main"), 1);
  EXPECT_EQ(Count("ui_common"), 1);
  PassSeconds(30);
  ASSERT_NE(Entry("ui_main"), nullptr);
  EXPECT_TRUE(Entry("ui_main")->Bundle->IsLoaded());
  EXPECT_TRUE(Entry("ui_common")->IsLoaded);

  // Synchronous asset reads collect at most once per ConfigData.CollectgarbageTime (30 s, passed by now).
  EXPECT_EQ(Mgr().CollectCount(), 0);
  ASSERT_NE(loads->LoadAsset<engine::TextAsset>("ui/main/Title.TXT"), nullptr);
  ASSERT_NE(loads->LoadAsset<engine::TextAsset>("ui/common/lower.txt"), nullptr);
  EXPECT_EQ(Mgr().CollectCount(), 1);

  // A bundle loaded directly counts the same way, under any spelling of its name.
  Answer c;
  loads->LoadBundle("UI/Main", c.Handler(), {}, false);
  EXPECT_EQ(c.Bundle(), Entry("ui_main")->Bundle);
  EXPECT_EQ(Count("ui_main"), 3);
  loads->UnloadBundle("UI/MAIN");
  EXPECT_EQ(Count("ui_main"), 2);
}

TEST_F(BundleLoadingTest, TwoAsynchronousLoadsShareOneGroupAndGetTheSameBundle) {
  PublishUi();
  Answer a, b;
  loads->LoadBundle("ui_main", a.Handler(), 1, true);
  loads->LoadBundle("ui_main", b.Handler(), 2, true);
  EXPECT_EQ(a.calls + b.calls, 0);  // never answered inside the call
  ASSERT_EQ(Mgr().GroupCount(), 1u);
  EXPECT_EQ(Mgr().FindGroup("ui_main")->CallbackCount(), 2u);
  EXPECT_EQ(Mgr().FindGroup("ui_main")->Files(), (std::vector<std::string>{"ui_common", "ui_main"}));
  EXPECT_EQ(Scheduler().WaitingCount(LoadPriority::NORMAL), 2u);  // one loader per file
  Frame();  // the reads start, and the engine finishes them at the frame's end
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  ASSERT_NE(a.Bundle(), nullptr);
  EXPECT_EQ(a.Bundle(), b.Bundle());
  EXPECT_EQ(std::any_cast<int>(b.param), 2);
  EXPECT_EQ(Mgr().GroupCount(), 0u);
  EXPECT_EQ(Count("ui_common"), 2);

  // A loaded bundle is answered through the queue at the next update.
  Answer c;
  loads->LoadBundle("ui_main", c.Handler(), {}, true);
  EXPECT_EQ(c.calls, 0);
  Frame();
  EXPECT_EQ(c.Bundle(), a.Bundle());
}

TEST_F(BundleLoadingTest, ASynchronousLoadDuringAnAsynchronousReadAnswersEveryCallerOnce) {
  PublishUi();
  Answer async, sync;
  loads->LoadAsset(kFrame, typeid(engine::TextAsset), async.Handler(), {}, true);
  loads->Update(kStep);  // the bundle read is in flight
  ASSERT_EQ(Scheduler().RunningCount(), 1u);
  loads->LoadAsset(kFrame, typeid(engine::TextAsset), sync.Handler(), {}, false);
  EXPECT_EQ(sync.calls, 1);
  ASSERT_NE(sync.Object(), nullptr);
  EXPECT_EQ(static_cast<engine::TextAsset*>(sync.Object())->text(), "frame");
  // The open was forced to finish and the shared asset read ran synchronously:
  // the waiting asynchronous caller is answered at once too, and the slot is free.
  EXPECT_EQ(async.calls, 1);
  EXPECT_EQ(Scheduler().RunningCount(), 0u);
  Frame(3);  // the engine's late report of the forced open is ignored
  EXPECT_EQ(async.calls, 1);
  EXPECT_EQ(async.Object(), sync.Object());
  EXPECT_EQ(Count("ui_common"), 2);

  // The same within one asset read: both callers of the asset loader once.
  Answer a2, s2;
  loads->LoadAsset("ui/main/Title.TXT", typeid(engine::TextAsset), a2.Handler(), {}, true);
  Frame();  // bundle group done; the asset loader waits at HIGH
  loads->Update(kStep);  // the asset read starts
  loads->LoadAsset("ui/main/Title.TXT", typeid(engine::TextAsset), s2.Handler(), {}, false);
  EXPECT_EQ(a2.calls, 1);  // forced to finish: a synchronous run answers every caller at once
  EXPECT_EQ(s2.calls, 1);
  EXPECT_EQ(a2.Object(), s2.Object());
  Frame(2);
  EXPECT_EQ(a2.calls, 1);
  EXPECT_EQ(s2.calls, 1);
}

TEST_F(BundleLoadingTest, AssetsAreReadUnderTheirLowerCaseBaseNameAndKeptPerEntry) {
  PublishUi();
  auto* title = loads->LoadAsset<engine::TextAsset>("ui/main/Title.TXT");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "title");
  EXPECT_EQ(Entry("ui_main")->FindAsset("ui/main/Title.TXT"), title);

  // The same path asked as another type gets the object loaded first; a
  // typed callback never sees it as something it is not.
  EXPECT_EQ(loads->LoadAsset("ui/main/Title.TXT", typeid(engine::Texture2D)), title);
  bool called = false;
  engine::Texture2D* seen = reinterpret_cast<engine::Texture2D*>(1);
  loads->LoadAsset<engine::Texture2D>("ui/main/Title.TXT", [&](engine::Texture2D* t) {
    called = true;
    seen = t;
  }, false);
  EXPECT_TRUE(called);
  EXPECT_EQ(seen, nullptr);

  // The template's reference to a sprite of its dependency resolves on instancing.
  auto* panel = loads->LoadAsset<engine::Template>(kPanel);
  ASSERT_NE(panel, nullptr);
  engine::GameObject* go = panel->Instantiate();
  ASSERT_NE(go, nullptr);
  auto* renderer = go->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  const engine::Sprite* sprite = renderer->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().width, 4.0f);
  EXPECT_EQ(sprite->pivot().x, 2.0f);  // pivot (0.5, 0.5) of the whole texture
}

TEST_F(BundleLoadingTest, UnknownPathsAndMissingFilesAnswerNullAtOnce) {
  AddBundle("dl_later", {{"dl/Later.txt", "later"}}, {}, Where::Downloaded);
  AddBundle("ui_gone", {{"ui/Gone.txt", "gone"}});
  PublishUi();
  Answer a;
  loads->LoadAsset("ui/main/Nothing.txt", typeid(engine::TextAsset), a.Handler(), {}, true);
  EXPECT_EQ(a.calls, 1);  // also for an asynchronous request
  EXPECT_FALSE(a.result.has_value());
  EXPECT_TRUE(m_log.Contains("Not found asset in mapping: ui/main/Nothing.txt"));
  EXPECT_EQ(Entry("ui_main"), nullptr);  // no count taken

  // A download not on disk yet: null at once, no diagnosis, the entry stays
  // not loaded, and the next request looks for the file again.
  const fs::path later = BundleFile(Def("dl_later"));
  const std::vector<uint8_t> bytes = cobaltpack::ReadFile(later);
  fs::remove(later);
  Answer b;
  loads->LoadBundle("dl_later", b.Handler(), {}, true);
  EXPECT_EQ(b.calls, 1);
  EXPECT_FALSE(b.result.has_value());
  EXPECT_FALSE(Entry("dl_later")->IsLoaded);
  EXPECT_EQ(Count("dl_later"), 1);
  EXPECT_FALSE(m_log.Contains("Load AssetBundle Failed"));
  cobaltpack::WriteFile(later, bytes);
  Answer b2;
  loads->LoadBundle("dl_later", b2.Handler(), {}, false);
  EXPECT_NE(b2.Bundle(), nullptr);

  // A packaged bundle that does not open: diagnosed, null, and null for every later request.
  std::ofstream(BundleFile(Def("ui_main"))) << "damaged";
  Answer c, d;
  loads->LoadBundle("ui_main", c.Handler(), {}, false);
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.result.has_value());
  EXPECT_TRUE(Entry("ui_main")->IsLoaded);
  EXPECT_TRUE(m_log.Contains("Load AssetBundle Failed:" + BundleFile(Def("ui_main")).string() +
                             " async:False status:BUILT_IN"));
  m_log.Clear();
  loads->LoadBundle("ui_main", d.Handler(), {}, false);
  EXPECT_EQ(d.calls, 1);
  EXPECT_FALSE(d.result.has_value());
  EXPECT_FALSE(m_log.Contains("Load AssetBundle Failed"));

  // A packaged file that is gone is diagnosed with the split manifest's state.
  fs::remove(BundleFile(Def("ui_gone")));
  Answer e;
  loads->LoadBundle("ui_gone", e.Handler(), {}, false);
  EXPECT_FALSE(e.result.has_value());
  EXPECT_TRUE(m_log.Contains(" status:BUILT_IN not exist split "));
  EXPECT_TRUE(m_log.Contains(" not exist ready:False"));
}

TEST_F(BundleLoadingTest, ADamagedDownloadGoesToTheCorruptListAndAnswersNull) {
  AddBundle("dl_pack", {{"dl/Item.txt", "item"}}, {}, Where::Downloaded);
  Publish();
  const BundleDef& pack = Def("dl_pack");
  std::ofstream(BundleFile(pack), std::ios::binary) << "not the bundle that was listed";
  for (bool async : {true, false}) {
    Answer a;
    loads->LoadAsset("dl/Item.txt", typeid(engine::TextAsset), a.Handler(), {}, async);
    Frame(3);
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.result.has_value());
    // Released at once so that the second round opens the file again.
    loads->UnloadAsset("dl/Item.txt", true);
    PassSeconds(1);
    ASSERT_EQ(Entry("dl_pack"), nullptr);
  }
  const std::string relative = "bundles/dl_pack_" + pack.code;
  EXPECT_EQ(FileHelper::ReadTextFromFile(AssetsCorrupt::ConfigPath()), relative + "\n");  // pushed once
  const auto lines = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Load AssetBundle Failed:" + BundleFile(pack).string() +
                                   " async:True status:DOWNLOADED md5:"));
  EXPECT_TRUE(lines[1].find(" async:False status:DOWNLOADED") != std::string::npos);
}

TEST_F(BundleLoadingTest, AReleasedBundleGoesOnlyAfterMoreThanTheCacheTimeWithItsObjects) {
  PublishUi();
  PassSeconds(1);  // the table's bundle goes
  auto* frame = loads->LoadAsset<engine::TextAsset>(kFrame);
  ASSERT_NE(frame, nullptr);
  engine::Ref<engine::TextAsset> held(frame);
  std::shared_ptr<engine::AssetBundle> bundle = Entry("ui_common")->Bundle;
  loads->UnloadAsset(kFrame);
  EXPECT_EQ(Count("ui_common"), 0);
  PassSeconds(10);
  ASSERT_NE(Entry("ui_common"), nullptr);
  EXPECT_TRUE(held);
  PassSeconds(1);
  EXPECT_EQ(Entry("ui_common"), nullptr);
  EXPECT_FALSE(held);  // destroyed with its bundle
  EXPECT_FALSE(bundle->IsLoaded());

  // With immediate release the next pass takes it; the object is valid until then.
  engine::Ref<engine::TextAsset> seen;
  loads->LoadAssetImmediate<engine::TextAsset>(kFrame, [&](engine::TextAsset* t) { seen = t; });
  ASSERT_TRUE(seen);
  EXPECT_EQ(Count("ui_common"), 0);
  EXPECT_TRUE(seen);
  PassSeconds(1);
  EXPECT_FALSE(seen);
}

TEST_F(BundleLoadingTest, AGroupWhoseEntryIsGoneStillAnswersWithNull) {
  PublishUi();
  Answer a;
  loads->LoadBundle("ui_main", a.Handler(), {}, true);
  loads->Update(kStep);
  Mgr().Cache().Clear(false, true);  // every entry forced out while the reads run
  Step();
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.result.has_value());
  EXPECT_EQ(Mgr().GroupCount(), 0u);
  // What the reads opened for the vanished entries was closed again.
  EXPECT_EQ(OpenDescriptors(BundleFile(Def("ui_main"))), 0);
  EXPECT_EQ(OpenDescriptors(BundleFile(Def("ui_common"))), 0);
}

TEST_F(BundleLoadingTest, CancelGivesBackTheWaitingCountsAndClosesWhatItOpened) {
  PublishUi();
  Answer a, b, c;
  loads->LoadBundle("ui_main", a.Handler(), {}, true);
  loads->LoadBundle("ui_main", b.Handler(), {}, true);
  loads->Update(kStep);  // both opens in flight
  EXPECT_EQ(Count("ui_main"), 2);
  loads->Cancel();
  Frame(2);
  EXPECT_EQ(a.calls + b.calls, 0);
  EXPECT_EQ(Count("ui_main"), 0);
  EXPECT_EQ(Count("ui_common"), 0);
  EXPECT_EQ(Mgr().GroupCount(), 0u);
  EXPECT_EQ(OpenDescriptors(BundleFile(Def("ui_main"))), 0);

  // Waiting asset requests give their counts back too, one per request.
  loads->LoadBundle("ui_common", c.Handler(), {}, false);
  Answer x, y;
  loads->LoadAsset(kFrame, typeid(engine::TextAsset), x.Handler(), {}, true);
  loads->LoadAsset(kFrame, typeid(engine::TextAsset), y.Handler(), {}, true);
  Frame();  // answered from the loaded bundle; the asset loader waits
  EXPECT_EQ(Count("ui_common"), 3);
  loads->Cancel();
  EXPECT_EQ(Count("ui_common"), 1);
  Frame(2);
  EXPECT_EQ(x.calls + y.calls, 0);
}

TEST_F(BundleLoadingTest, ADependencyReleasedUnderMemoryPressureIsReadAgainForItsParent) {
  PublishUi();
  PassSeconds(1);
  loads->LoadBundle("ui_main", {}, {}, false);
  loads->UnloadBundle("ui_main");
  Mgr().Cache().ClearRatio(0.5f);  // the longest free: the dependency
  ASSERT_EQ(Entry("ui_common"), nullptr);
  ASSERT_NE(Entry("ui_main"), nullptr);
  Answer a;
  loads->LoadBundle("ui_main", a.Handler(), {}, true);
  Frame(2);
  ASSERT_EQ(a.calls, 1);
  EXPECT_EQ(a.Bundle(), Entry("ui_main")->Bundle);
  ASSERT_NE(Entry("ui_common"), nullptr);
  EXPECT_TRUE(Entry("ui_common")->IsLoaded);
  EXPECT_EQ(Count("ui_common"), 1);
  // The parent's assets resolve against it again.
  auto* panel = loads->LoadAsset<engine::Template>(kPanel);
  ASSERT_NE(panel, nullptr);
  engine::GameObject* go = panel->Instantiate();
  ASSERT_NE(go, nullptr);
  const auto* renderer = go->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(renderer->sprite(), nullptr);
}

TEST_F(BundleLoadingTest, ClearReleasesUnreferencedBundlesAndForcedClearEverything) {
  PublishUi();
  loads->LoadBundle("ui_main", {}, {}, false);
  loads->LoadBundle("ui_common", {}, {}, false);
  loads->UnloadBundle("ui_main");
  loads->Clear(false);
  EXPECT_EQ(Entry("ui_main"), nullptr);  // at once, whatever its age
  ASSERT_NE(Entry("ui_common"), nullptr);
  std::shared_ptr<engine::AssetBundle> common = Entry("ui_common")->Bundle;
  loads->Clear(true);
  EXPECT_EQ(Entry("ui_common"), nullptr);
  EXPECT_FALSE(common->IsLoaded());
  EXPECT_FALSE(Mgr().Manifest()->IsInit);
}

TEST_F(BundleLoadingTest, AFontDependencyResolvesToItsLanguageVariantWhenListed) {
  GameConfig::Language = "fr";
  AddBundle("font_main", {{"fonts/Main.ttf", "m"}});
  AddBundle("font_main_fr", {{"fonts/fr/Main.ttf", "mf"}});
  AddBundle("font_title", {{"fonts/Title.ttf", "t"}});
  AddBundle("font_title_fr", {{"fonts/fr/Title.ttf", "tf"}});
  AddBundle("ui_text", {{"ui/Text.prefab", R"({"name": "T"})"}}, {"font_main", "font_title"});
  using Json = nlohmann::json;
  languageFonts = Json::array({Json{{"language", "fr"}, {"platforms", 4}, {"fonts", Json::array({"font_main"})}},
                               Json{{"language", "de"}, {"platforms", 4}, {"fonts", Json::array({"font_title"})}},
                               // Not a row for Android: its variant is not used.
                               Json{{"language", "fr"}, {"platforms", 1}, {"fonts", Json::array({"font_title"})}}});
  Publish();
  EXPECT_EQ(loads->GetDependencies("ui_text"), (std::vector<std::string>{"font_main_fr", "font_title"}));
  loads->LoadBundle("ui_text", {}, {}, false);
  EXPECT_EQ(Count("font_main_fr"), 1);
  EXPECT_EQ(Entry("font_main"), nullptr);
}

TEST_F(BundleLoadingTest, TheRequestLogListsBundlesSortedAndInRequestOrder) {
  PublishUi();
  loads->LoadBundle("ui_main", {}, {}, false);
  loads->LoadBundle("ui_common", {}, {}, false);
  const fs::path file = Persistent() / "requests.txt";
  Mgr().DumpRequestLogs(file.string());
  EXPECT_EQ(FileHelper::ReadTextFromFile(file.string()),
            "Dump Bundle Request. Count = 4\n"
            "config_ab_mapping\nscript_references\nui_common\nui_main\n"
            "----------按请求顺序排序----------\n"
            "config_ab_mapping\nscript_references\nui_main\nui_common\n");
}

TEST_F(BundleLoadingTest, AProtectedBundleOpensFromMemoryAndItsPlaintextNeverReachesTheDisk) {
  PublishUi();
  // Every file below the test's folders (but the packer's sources) that holds
  // the table's plaintext: one left there survives a crash of the client.
  const auto plaintextFiles = [this] {
    std::vector<fs::path> found;
    const fs::path sources = m_dir.Path() / "content";
    for (auto it = fs::recursive_directory_iterator(m_dir.Path()); it != fs::recursive_directory_iterator(); ++it) {
      if (it->path() == sources) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() &&
          FileHelper::ReadTextFromFile(it->path().string()).find("languageFonts") != std::string::npos) {
        found.push_back(it->path());
      }
    }
    return found;
  };
  ASSERT_TRUE(plaintextFiles().empty());
  PassSeconds(1);  // the table's bundle, opened at set-up, goes
  ASSERT_EQ(Entry("config_ab_mapping"), nullptr);

  Answer async;
  loads->LoadBundle("config_ab_mapping", async.Handler(), {}, true);
  loads->Update(kStep);  // deciphered; the open is in flight
  ASSERT_EQ(async.calls, 0);
  EXPECT_EQ(plaintextFiles(), std::vector<fs::path>{});
  for (int i = 0; i < 10 && async.calls == 0; ++i) Frame();
  ASSERT_EQ(async.calls, 1);
  const std::shared_ptr<engine::AssetBundle> bundle = async.Bundle();
  ASSERT_TRUE(bundle);
  const auto table = bundle->LoadAsset("ab_mapping");
  ASSERT_TRUE(table);
  EXPECT_NE(std::string(table->begin(), table->end()).find("languageFonts"), std::string::npos);
  EXPECT_EQ(plaintextFiles(), std::vector<fs::path>{});
  // Nothing was written, so nothing is left to sweep: the cache folder holds no copy.
  EXPECT_FALSE(fs::exists(fs::path(PathHelper::CachePath()) / "kyr_secure_bundles"));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

}  // namespace
