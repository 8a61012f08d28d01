// The atlas module over real bundles: the mapping's atlas names, whole and
// lazily loaded atlases, the reference counts setters hold and the cache
// time, names set before a setter wakes, missing sprites (fallback, error,
// CSV in TEST builds), the fallback textures by size, atlas bundles that do
// not open, and setters waiting for an atlas download.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetHelper.h"
#include "assets/AtlasEnginePacker.h"
#include "assets/AtlasMapping.h"
#include "assets/AtlasModule.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/LoadingFixture.h"
#include "assets/PlanningFixture.h"
#include "assets/SpriteSetter.h"
#include "common/TestHttpServer.h"
#include "core/FileHelper.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmojiImage.h"
#include "ui/ImageEx.h"

namespace {

using namespace loading_testing;

// ui_common has a bundle and is loaded sprite by sprite (its bundle lacks
// "btn_lost"); ui_shop has none, so its sprite is an atlas of its own;
// atlas_icons is loaded whole and, coming last, owns "shared_star" that
// ui_common lists too.
const char* kMapping = R"({"groups": [
  {"prefix": "ui", "directory": "ui/atlas", "atlas": [
    {"name": "common", "sprites": ["Btn_Ok", "btn_cancel", "btn_lost", "shared_star"]},
    {"name": "shop", "sprites": ["btn_buy"]}]},
  {"prefix": "atlas", "directory": "ui/atlas", "atlas": [
    {"name": "icons", "sprites": ["item_icon_9999999", "icon_gold", "icon_gem", "shared_star"]}]}]})";

class AtlasModuleTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    ModuleManager::Instance().Add<AtlasModule>(true);
    atlases = AtlasModule::Instance();
  }

  void AddContent(Where common = Where::Packaged) {
    AddBundle("cfg", {{"config/atlas_mapping.asset", kMapping},
                      {"config/EmojiConfig.asset", R"({"m_datas": [{"m_name": "smile", "m_rect": [0, 0.5, 0.25, 0.25]}]})"},
                      {"config/game_setting.asset", R"({"MissingIconRange": [50, 200, 0.5, 2]})"}});
    AddBundle("ui_common", {{"ui/atlas/common/Btn_Ok.png", Png(4, 4)}, {"ui/atlas/common/btn_cancel.png", Png(4, 4)}},
              {}, common);
    AddBundle("atlas_icons", {{"ui/atlas/icons/item_icon_9999999.png", Png(2, 2)},
                              {"ui/atlas/icons/icon_gold.png", Png(2, 2)},
                              {"ui/atlas/icons/icon_gem.png", Png(2, 2)},
                              {"ui/atlas/icons/shared_star.png", Png(2, 2)}});
    AddBundle("defaults", {{"default/texture/ui_missing.png", Png(8, 8)},
                           {"default/texture/ui_icon_missing.png", Png(2, 2)}});
  }
  void PublishAtlases() {
    AddContent();
    Publish();
    atlases->Init();
  }

  // A setter on a sprite renderer, under parent when given.
  SpriteSetter* Setter(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
    auto* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->SetActive(active);
    go->AddComponent<engine::SpriteRenderer>();
    return go->AddComponent<SpriteSetter>();
  }
  static engine::Sprite* Shown(const SpriteSetter* s) {
    const auto* renderer = s->gameObject()->GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer->sprite() : nullptr;
  }
  static std::string ShownName(const SpriteSetter* s) {
    const engine::Sprite* shown = Shown(s);
    return shown ? shown->Name() : std::string("(none)");
  }

  // The references on an atlas entry; -1 without an entry.
  int Refs(const std::string& atlas) const {
    AtlasInfo* info = atlases->Cache()->Find(atlas);
    return info ? info->Reference() : -1;
  }
  // The bundle's count; 0 without an entry.
  int BundleRefs(const std::string& name) {
    AssetBundleCache* e = Entry(name);
    return e ? e->Reference() : 0;
  }

  // Missing sprites in one kind of build: the fallback with one reference per
  // setter, one error per call, and in TEST builds one CSV line per name.
  void MissingSprites(ReleaseType build) {
    PublishAtlases();
    ConfigData::Instance().Release = build;
    m_log.Clear();
    engine::GameObject* panel = engine::GameObject::Create("panel");
    SpriteSetter* a = Setter("a", panel);
    SpriteSetter* b = Setter("b", panel);
    a->SetSpriteName("Btn_Ok");
    a->SetSpriteName("no_such");
    a->SetSpriteName("no_such");
    b->SetSpriteName("no_such");
    b->SetSpriteName("also_missing");
    EXPECT_EQ(ShownName(a), "item_icon_9999999");
    EXPECT_EQ(ShownName(b), "item_icon_9999999");
    EXPECT_EQ(Refs("atlas_icons"), 2) << "one reference per setter";
    EXPECT_EQ(Refs("ui_common"), 0);
    const auto errors = m_log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 4u) << "one error per call";
    EXPECT_EQ(errors[0], "SetSpriteName:panel/a->没有找到需要设置的图：no_such");
    EXPECT_EQ(errors[3], "SetSpriteName:panel/b->没有找到需要设置的图：also_missing");

    std::vector<fs::path> files;
    if (fs::exists(Persistent() / "Log")) {
      for (const auto& e : fs::directory_iterator(Persistent() / "Log")) files.push_back(e.path());
    }
    if (build != ReleaseType::TEST) {
      EXPECT_TRUE(files.empty());
      return;
    }
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name.starts_with("sprite_missing_") && name.ends_with(".csv") && name.size() == 34u) << name;
    EXPECT_EQ(FileHelper::ReadTextFromFile(files[0].string()),
              "父节点名, 节点名, 图片名, 图集名\npanel, a, no_such, \npanel, b, also_missing, \n");
  }

  // An atlas bundle that is missing or does not open: no sprite, no entry,
  // and no bundle count left behind however often it is asked; the next
  // request after the file is back succeeds.
  void UnopenedAtlasBundle(bool damaged) {
    PublishAtlases();
    const fs::path file = BundleFile(Def("ui_common"));
    const std::vector<uint8_t> bytes = cobaltpack::ReadFile(file);
    if (damaged) {
      std::ofstream(file, std::ios::binary) << "damaged";
    } else {
      fs::remove(file);
    }
    SpriteSetter* a = Setter("a");
    for (int i = 0; i < 3; ++i) a->SetSpriteName("Btn_Ok");
    EXPECT_EQ(Shown(a), nullptr);
    EXPECT_EQ(a->AtlasName(), "");
    EXPECT_EQ(Refs("ui_common"), -1);
    EXPECT_EQ(BundleRefs("ui_common"), 0);
    PassSeconds(1);
    EXPECT_EQ(Entry("ui_common"), nullptr) << "released at the next pass";

    cobaltpack::WriteFile(file, bytes);
    a->SetSpriteName("Btn_Ok");
    EXPECT_EQ(ShownName(a), "btn_ok");
    EXPECT_EQ(BundleRefs("ui_common"), 1);
    engine::Object::DestroyImmediate(a->gameObject());
    atlases->Init();  // a forced clear gives the atlas's bundle count back
    EXPECT_EQ(BundleRefs("ui_common"), 0);
  }

  AtlasModule* atlases = nullptr;
};

TEST_F(AtlasModuleTest, TheMappingNamesAtlasesByGroupPrefixAndTheLastListingWins) {
  PublishAtlases();
  const struct {
    const char* sprite;
    bool found;
    const char* atlas;
  } cases[] = {
      {"Btn_Ok", true, "ui_common"},            // prefix + "_" + name, a bundle of that name exists
      {"btn_buy", true, "ui_shop_btn_buy"},     // no bundle ui_shop: an atlas of its own
      {"shared_star", true, "atlas_icons"},     // listed twice: the later atlas
      {"item_icon_9999999", true, "atlas_icons"},
      {"btn_ok", false, ""},                    // names are exact
      {"nothing", false, ""},
  };
  for (const auto& c : cases) {
    std::string atlas = "stale";
    EXPECT_EQ(atlases->FindAtlasName(c.sprite, atlas), c.found) << c.sprite;
    EXPECT_EQ(atlas, c.atlas) << c.sprite;
    EXPECT_EQ(atlases->HasSprite(c.sprite), c.found) << c.sprite;
  }
  auto* packer = static_cast<AtlasEnginePacker*>(atlases->Packer());
  EXPECT_EQ(packer->AtlasSpriteLists().at("ui_shop_btn_buy"), std::vector<std::string>{"btn_buy"});
  EXPECT_EQ(packer->SpriteDir("ui_common"), "") << "bundle mode has no folders";

  // Loose files: every atlas is whole and has its folder.
  ConfigData::Instance().AssetBundleMode = false;
  packer->ReadMapping(AtlasMapping::FromData(engine::Json::parse(kMapping)));
  std::string atlas;
  EXPECT_TRUE(atlases->FindAtlasName("btn_buy", atlas));
  EXPECT_EQ(atlas, "ui_shop");
  EXPECT_EQ(packer->SpriteDir("ui_shop"), "ui/atlas/shop");
  ConfigData::Instance().AssetBundleMode = true;

  // UnInit forgets the mapping until the next Init.
  atlases->UnInit();
  EXPECT_FALSE(atlases->HasSprite("Btn_Ok"));
  atlases->Init();
  EXPECT_TRUE(atlases->HasSprite("Btn_Ok"));
  // The emoji configuration went to the emoji image's table.
  ASSERT_EQ(EmojiImage::EmjRectDic.count("smile"), 1u);
  EXPECT_FLOAT_EQ(EmojiImage::EmjRectDic["smile"].y, 0.5f);
}

TEST_F(AtlasModuleTest, AnAtlasBundleIsLoadedWholeOnlyWhenItsNameSaysSo) {
  PublishAtlases();
  SpriteSetter* a = Setter("a");
  a->SetSpriteName("icon_gold");
  EXPECT_EQ(ShownName(a), "icon_gold");
  AtlasInfo* icons = atlases->Cache()->Find("atlas_icons");
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->LoadedSpriteCount(), 4u) << "every sprite of an atlas_ bundle at once";
  EXPECT_EQ(icons->AssetBundle(), nullptr);

  // ui_common keeps its bundle and loads each sprite when first asked, by its lower-cased name.
  SpriteSetter* b = Setter("b");
  b->SetSpriteName("Btn_Ok");
  AtlasInfo* common = atlases->Cache()->Find("ui_common");
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(ShownName(b), "btn_ok");
  EXPECT_EQ(common->SpriteCount(), 4u);
  EXPECT_EQ(common->LoadedSpriteCount(), 1u);
  EXPECT_NE(common->AssetBundle(), nullptr);
  engine::Sprite* first = Shown(b);
  SpriteSetter* c = Setter("c");
  c->SetSpriteName("Btn_Ok");
  EXPECT_EQ(Shown(c), first) << "kept, not loaded again";
  EXPECT_EQ(BundleRefs("ui_common"), 1) << "one bundle count per loaded atlas";
  EXPECT_EQ(Refs("ui_common"), 2);

  c->SetSpriteName("btn_cancel");
  EXPECT_EQ(common->LoadedSpriteCount(), 2u);

  // Listed, but not in the bundle: the setter is cleared and holds no reference.
  m_log.Clear();
  c->SetSpriteName("btn_lost");
  EXPECT_EQ(Shown(c), nullptr);
  EXPECT_EQ(c->AtlasName(), "");
  EXPECT_EQ(Refs("ui_common"), 1);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(AtlasModuleTest, SettersHoldOneAtlasReferenceAndTheAtlasGoesOnlyAfterTheCacheTime) {
  PublishAtlases();
  PassSeconds(1);  // the configuration bundle goes
  SpriteSetter* a = Setter("a");
  SpriteSetter* b = Setter("b");
  a->SetSpriteName("Btn_Ok");
  b->SetSpriteName("btn_cancel");
  EXPECT_EQ(Refs("ui_common"), 2);
  EXPECT_EQ(a->AtlasName(), "ui_common");
  a->SetSpriteName("icon_gold");
  EXPECT_EQ(Refs("ui_common"), 1);
  EXPECT_EQ(Refs("atlas_icons"), 1);
  EXPECT_EQ(a->AtlasName(), "atlas_icons");
  engine::Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(Refs("ui_common"), 0);
  EXPECT_EQ(atlases->Cache()->FreeCount(), 1);

  PassSeconds(10);
  EXPECT_EQ(Refs("ui_common"), 0) << "still cached";
  EXPECT_EQ(BundleRefs("ui_common"), 1);
  PassSeconds(1);
  EXPECT_EQ(Refs("ui_common"), -1) << "gone after more than the cache time";
  EXPECT_EQ(BundleRefs("ui_common"), 0) << "its bundle count given back";
  EXPECT_EQ(Refs("atlas_icons"), 1);

  // A new request loads it again.
  a->SetSpriteName("Btn_Ok");
  EXPECT_EQ(ShownName(a), "btn_ok");
  EXPECT_EQ(Refs("ui_common"), 1);
  EXPECT_EQ(Refs("atlas_icons"), 0);
  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(Refs("ui_common"), 0);
}

TEST_F(AtlasModuleTest, ANameSetBeforeTheSetterWakesIsAppliedWhenItWakes) {
  PublishAtlases();
  SpriteSetter* s = Setter("sleeper", nullptr, false);
  s->SetSpriteName("icon_gold");
  EXPECT_FALSE(s->IsAwake());
  EXPECT_EQ(s->SpriteNameForDownload(), "icon_gold");
  EXPECT_EQ(Shown(s), nullptr);
  EXPECT_EQ(atlases->Cache()->Find("atlas_icons"), nullptr) << "nothing loaded yet";
  s->SetSpriteName("Btn_Ok");  // the later name replaces the pending one
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->IsAwake());
  EXPECT_EQ(ShownName(s), "btn_ok");
  EXPECT_EQ(s->SpriteNameForDownload(), "");
  EXPECT_EQ(Refs("ui_common"), 1) << "applied once";
  EXPECT_EQ(atlases->Cache()->Find("atlas_icons"), nullptr);

  // The image control: a pending name wins over its own at wake-up; its own
  // name is used when nothing is pending.
  auto* pendingGo = engine::GameObject::Create("pending", nullptr, std::make_unique<engine::RectTransform>(), false);
  auto* pending = pendingGo->AddComponent<ImageEx>();
  pending->SetSpriteNameProperty("icon_gem");
  pending->SetSpriteName("icon_gold");
  pendingGo->SetActive(true);
  ASSERT_NE(pending->sprite(), nullptr);
  EXPECT_EQ(pending->sprite()->Name(), "icon_gold");
  auto* ownGo = engine::GameObject::Create("own", nullptr, std::make_unique<engine::RectTransform>(), false);
  auto* own = ownGo->AddComponent<ImageEx>();
  own->SetSpriteNameProperty("icon_gem");
  ownGo->SetActive(true);
  ASSERT_NE(own->sprite(), nullptr);
  EXPECT_EQ(own->sprite()->Name(), "icon_gem");
  EXPECT_EQ(Refs("atlas_icons"), 2);
  engine::Object::DestroyImmediate(pendingGo);
  engine::Object::DestroyImmediate(ownGo);
  EXPECT_EQ(Refs("atlas_icons"), 0);
}

TEST_F(AtlasModuleTest, AMissingSpriteShowsTheFallbackAndIsWrittenOncePerNameInTestBuilds) {
  MissingSprites(ReleaseType::TEST);
}

TEST_F(AtlasModuleTest, OtherBuildsWriteNoMissingSpriteFile) { MissingSprites(ReleaseType::RELEASE); }

TEST_F(AtlasModuleTest, ImagesWithoutASpriteGetTheFallbackTextureBySize) {
  PublishAtlases();
  EXPECT_EQ(atlases->MissingIconRange(), engine::Vector4(50, 200, 0.5f, 2));
  const struct {
    float width, height;
    const char* texture;
  } cases[] = {
      {100, 100, "ui_icon_missing"},
      {100, 40, "ui_missing"},   // not above the minimum height
      {300, 100, "ui_missing"},  // ratio 3
      {100, 200, "ui_missing"},  // the bounds themselves are outside
      {80, 120, "ui_icon_missing"},
  };
  auto* go = engine::GameObject::Create("img", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = go->AddComponent<ImageEx>();
  for (const auto& c : cases) {
    image->rectTransform()->SetSizeDelta(engine::Vector2(c.width, c.height));
    ASSERT_NE(image->mainTexture(), nullptr);
    EXPECT_EQ(image->mainTexture()->Name(), c.texture) << c.width << "x" << c.height;
  }
  image->SetSpriteName("icon_gold");
  const engine::Sprite* sprite = image->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(image->mainTexture(), sprite->texture()) << "a sprite draws its own texture";
}

TEST_F(AtlasModuleTest, AMissingAtlasBundleLeavesNoCountBehind) { UnopenedAtlasBundle(false); }

TEST_F(AtlasModuleTest, AnAtlasBundleThatDoesNotOpenLeavesNoCountBehind) { UnopenedAtlasBundle(true); }

// Setters waiting for the download of an atlas bundle that is not on the device.
class AtlasDownloadTest : public AtlasModuleTest {
 protected:
  void SetUp() override {
    AtlasModuleTest::SetUp();
    EnableDownloads(server.Url("/cdn/"), 2, {{"AssetCacheTime", 10}, {"AssetClearTime", 1}});
  }
  // ui_common is on the content network only (served unless told otherwise).
  void PublishRemote(bool serve) {
    AddContent(Where::Downloaded);
    Publish();
    const fs::path file = BundleFile(Def("ui_common"));
    const std::string relative = fs::relative(file, Persistent()).generic_string();
    if (serve) {
      server.ServeThrottled("/cdn/split/" + relative, planning_testing::ReadAll(file), 4096, 20);
    } else {
      server.Serve("/cdn/split/" + relative, 404, "not here");
    }
    fs::remove(file);
    server.Serve("/cdn/split/" + AssetHelper::GetVersionManifestName("split", 1), 200,
                 R"({"assets": {}, "depends": {}})");
    planning_testing::Calls ready;
    assets->DownloadSplitManifest(ready.Completed(), {});
    ASSERT_TRUE(PumpDownloads([&] { return ready.Count() == 1; }));
    ASSERT_EQ(ready.Code(), ErrorCode::SUCCESS);
    atlases->Init();
  }

  testing_support::TestHttpServer server;
};

TEST_F(AtlasDownloadTest, WaitersAreServedWhenTheDownloadSucceedsAndANewNameEndsAWait) {
  PublishRemote(true);
  SpriteSetter* a = Setter("a");
  SpriteSetter* b = Setter("b");
  SpriteSetter* c = Setter("c");
  a->SetSpriteName("icon_gold");
  a->SetSpriteName("Btn_Ok");
  b->SetSpriteName("btn_cancel");
  c->SetSpriteName("Btn_Ok");
  const int task = atlases->WaitingTask(a);
  ASSERT_GT(task, 0);
  EXPECT_EQ(atlases->WaitingTask(b), task) << "one download per bundle";
  EXPECT_EQ(a->SpriteNameForDownload(), "Btn_Ok");
  EXPECT_EQ(ShownName(a), "icon_gold") << "the sprite shown so far stays while it waits";
  EXPECT_EQ(Refs("atlas_icons"), 1);

  c->SetSpriteName("icon_gem");  // ends c's wait
  EXPECT_EQ(atlases->WaitingTask(c), 0);
  EXPECT_EQ(c->SpriteNameForDownload(), "");
  EXPECT_EQ(ShownName(c), "icon_gem");
  EXPECT_EQ(atlases->WaitingCount(), 2u);

  // The download planner finds a sprite's bundle through the atlas mapping.
  EXPECT_FALSE(assets->IsSpriteDownloaded("Btn_Ok"));
  EXPECT_TRUE(assets->IsSpriteDownloaded("icon_gold"));
  planning_testing::Calls bySprite;
  EXPECT_EQ(assets->DownloadSprite(std::string("btn_cancel"), nullptr, bySprite.Completed(), {}, LoadPriority::NORMAL),
            task);
  planning_testing::Calls unknown;
  EXPECT_EQ(assets->DownloadSprite(std::string("nothing"), nullptr, unknown.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(unknown.Code(), ErrorCode::ERROR);

  ASSERT_TRUE(PumpDownloads([&] { return atlases->WaitingCount() == 0; }));
  EXPECT_TRUE(assets->IsSpriteDownloaded("Btn_Ok"));
  EXPECT_EQ(bySprite.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(ShownName(a), "btn_ok");
  EXPECT_EQ(ShownName(b), "btn_cancel");
  EXPECT_EQ(ShownName(c), "icon_gem") << "not served after its wait ended";
  EXPECT_EQ(a->SpriteNameForDownload(), "");
  EXPECT_EQ(Refs("ui_common"), 2);
  EXPECT_EQ(Refs("atlas_icons"), 1) << "a gave its earlier sprite's reference back";
}

TEST_F(AtlasDownloadTest, AFailedDownloadShowsTheFallbackAndEndsTheWait) {
  PublishRemote(false);
  SpriteSetter* a = Setter("a");
  SpriteSetter* gone = Setter("gone");
  a->SetSpriteName("icon_gold");
  a->SetSpriteName("Btn_Ok");
  gone->SetSpriteName("btn_cancel");
  const int task = atlases->WaitingTask(a);
  ASSERT_GT(task, 0);
  engine::Object::DestroyImmediate(gone->gameObject());
  EXPECT_EQ(atlases->WaitingCount(), 1u) << "a destroyed setter leaves the table";

  ASSERT_TRUE(PumpDownloads([&] { return assets->DownloadMgr().FindTask(task) == nullptr; }));
  EXPECT_EQ(atlases->WaitingCount(), 0u) << "the failure ends the wait";
  EXPECT_EQ(ShownName(a), "item_icon_9999999") << "not the sprite of before";
  EXPECT_EQ(a->SpriteNameForDownload(), "");
  EXPECT_EQ(a->AtlasName(), "atlas_icons");
  EXPECT_EQ(Refs("atlas_icons"), 1) << "one reference: the earlier one was given back";
  EXPECT_EQ(Refs("ui_common"), -1);
  EXPECT_EQ(BundleRefs("ui_common"), 0);
}

}  // namespace
