// Dynamic layers: objects counted by the shown chunks that hold them, as the
// camera moves, the scale leaves and re-enters the show range, objects come
// and go, and the behaviour is switched.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/Time.h"

#include "engine/GameObject.h"
#include "worldmap/MapItemFixture.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapDynamicLayer.h"
#include "worldmap/core/MapDynamicLayerBehaviour.h"
#include "worldmap/motion/BezierFlyerRatio.h"
#include "worldmap/motion/CloudShadow.h"
#include "worldmap/motion/CloudShadowManager.h"
#include "worldmap/motion/MapFlyerItem.h"
#include "worldmap/world/MapLod.h"

namespace {

using namespace map_testing;
using engine::Vector3;

// count is the balance of the calls, while the two totals also reveal a needless pair of calls
// that would leave the balance unchanged.
struct CountingItem final : IMapDynamicItem {
  void Increment() override { ++count; ++increments; }
  void Decrement() override { --count; ++decrements; }
  int count = 0, increments = 0, decrements = 0;
};

// Chunks of 40 cells, no margin of its own: with the view offset of 8 a camera
// at (20, 20) shows chunk (0, 0) alone.
class DynamicLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offset is a static shared with other tests, so TearDown puts the start value back. The
    // layer is shown for scales from 0.5 to 2, and the map is 1200 / 40 = 30 chunks wide.
    MapDefine::CameraViewOffset = 8;
    layer.Init(1200, 40, engine::Vector2(0.5f, 2.0f), false);
  }
  void TearDown() override { MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart; }
  // The objects outlive the layer, which tells them it hides when it goes.
  CountingItem a, b;
  MapDynamicLayer layer;
};

TEST_F(DynamicLayerTest, AChunkHoldsAnObjectOnceAndCountsItOnlyWhileShown) {
  EXPECT_EQ(layer.MapLineFix(), 1092) << "65535 / 30, halved";
  // The refresh comes first so that chunk (0, 0) is already shown and an added object is counted
  // at once. x = 39 still falls into chunk 0, while x = 45 falls into chunk 1, which holds its
  // object without counting it.
  layer.Refresh(Vector3(20, 0, 20), false);
  EXPECT_TRUE(layer.AddItem(&a, Vector3(5, 0, 5)));
  EXPECT_FALSE(layer.AddItem(&a, Vector3(39, 0, 1))) << "same chunk";
  EXPECT_EQ(a.increments, 1);
  EXPECT_TRUE(layer.AddItem(&b, Vector3(45, 0, 5))) << "a hidden chunk";
  EXPECT_EQ(b.count, 0);
  EXPECT_TRUE(layer.InPositionVisible(Vector3(1, 0, 1)));
  EXPECT_FALSE(layer.InPositionVisible(Vector3(45, 0, 5)));
  EXPECT_FALSE(layer.InPositionVisible(Vector3(-500, 0, 900))) << "never used nor seen";

  EXPECT_TRUE(layer.RemoveItem(&a, Vector3(5, 0, 5)));
  EXPECT_FALSE(layer.RemoveItem(&a, Vector3(5, 0, 5)));
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.decrements, 1);
  // Removal succeeds, but takes back only a count that was given: the hidden chunk had not
  // incremented b, so there is nothing to decrement.
  EXPECT_TRUE(layer.RemoveItem(&b, Vector3(45, 0, 5)));
  EXPECT_EQ(b.decrements, 0) << "removed from a hidden chunk";
}

TEST_F(DynamicLayerTest, ChunksFollowTheCameraOnlyWithinTheShowRange) {
  layer.AddItem(&a, Vector3(5, 0, 5));
  layer.AddItem(&b, Vector3(85, 0, 5));
  layer.Refresh(Vector3(20, 0, 20), false);
  EXPECT_EQ(a.count, 1);
  // A chunk that comes into view is shown in this call, but one that leaves it is hidden by the
  // next call, even with the camera at rest. Tests that expect a hide therefore refresh twice.
  layer.Refresh(Vector3(100, 0, 20), false);
  EXPECT_EQ(b.count, 1) << "shown at once";
  EXPECT_EQ(a.count, 1) << "hidden a refresh later";
  layer.Refresh(Vector3(100, 0, 20), false);
  EXPECT_EQ(a.count, 0);

  // Above the upper end of 2 the shown chunks are frozen as they are: b stays counted although the
  // camera has left it. At exactly 2 the layer follows again, showing a in the first refresh and
  // hiding b in the second.
  layer.SetScale(3.0f);
  layer.Refresh(Vector3(20, 0, 20), false);
  layer.Refresh(Vector3(20, 0, 20), false);
  EXPECT_EQ(a.count, 0) << "out of range the camera moves nothing";
  EXPECT_EQ(b.count, 1);
  layer.SetScale(2.0f);
  layer.Refresh(Vector3(20, 0, 20), false);
  layer.Refresh(Vector3(20, 0, 20), false);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.count, 0);
}

TEST_F(DynamicLayerTest, ChunksNearAndFarFromTheOriginKeepTheirOwnIds) {
  CountingItem& near = a;
  CountingItem& far = b;
  // Negative positions must round down: -5 belongs to chunk -1. Truncating -5 / 40 would put the
  // object in chunk 0, which this camera does not show, and its count would stay 0.
  layer.Refresh(Vector3(-20, 0, -20), false);
  layer.AddItem(&near, Vector3(-5, 0, -5));
  layer.AddItem(&far, Vector3(40 * 3000 + 5, 0, 40 * 2000 + 5));
  EXPECT_EQ(near.count, 1);
  EXPECT_EQ(far.count, 0) << "ids beyond 65535 do not meet chunk (-1, -1)";
  layer.Refresh(Vector3(40 * 3000 + 20, 0, 40 * 2000 + 20), false);
  EXPECT_EQ(far.count, 1);
  layer.Refresh(Vector3(40 * 3000 + 20, 0, 40 * 2000 + 20), false);
  EXPECT_EQ(near.count, 0);
}

TEST(DynamicLayerWidth, AMapNarrowerThanOneChunkCountsOneChunkARow) {
  // 0 / 40 and 39 / 40 both give no whole chunk. Counted as one a row, they yield 65535 / 1,
  // halved to 32767, and avoid a division by zero.
  for (int32_t width : {0, 39}) {
    CountingItem a;
    MapDynamicLayer layer;
    layer.Init(width, 40, engine::Vector2(0, 10), false);
    EXPECT_EQ(layer.MapLineFix(), 32767) << width;
    layer.Refresh(Vector3(20, 0, 20), false);
    EXPECT_TRUE(layer.AddItem(&a, Vector3(1, 0, 1)));
    EXPECT_EQ(a.count, 1);
  }
}

TEST_F(DynamicLayerTest, AChunkEmptiedWhileShownGoesOnlyWhenItIsHidden) {
  layer.Refresh(Vector3(20, 0, 20), false);
  layer.AddItem(&a, Vector3(5, 0, 5));
  // The chunk is now empty but still shown. Were it handed to b at this point, the coming hide
  // would decrement b, which was never incremented; both totals of b must stay 0.
  layer.RemoveItem(&a, Vector3(5, 0, 5));
  // Elsewhere, out of view: the emptied chunk must not be the one reused.
  layer.AddItem(&b, Vector3(205, 0, 205));
  layer.Refresh(Vector3(400, 0, 400), false);
  layer.Refresh(Vector3(400, 0, 400), false);
  EXPECT_EQ(b.increments, 0);
  EXPECT_EQ(b.decrements, 0);
  // Added again before the hide: counted by the same chunk, which stays.
  layer.Refresh(Vector3(20, 0, 20), false);
  layer.AddItem(&a, Vector3(5, 0, 5));
  layer.RemoveItem(&a, Vector3(5, 0, 5));
  // Third increment: one from the start of the test and two since the camera came back. The chunk
  // emptied in between has to stay in use, so that the hide finds the object and brings the count
  // to 0.
  layer.AddItem(&a, Vector3(6, 0, 6));
  layer.Refresh(Vector3(400, 0, 400), false);
  layer.Refresh(Vector3(400, 0, 400), false);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.increments, 3);
}

// An object that leaves every chunk on its last count, as flyers and shadows do.
struct LeavingItem final : IMapDynamicItem {
  void Increment() override { ++count; }
  // Calls back into the layer while a chunk is hiding, so the chunk's objects change during the
  // pass over them. The removals must not decrement again, or count would drop to -1.
  void Decrement() override {
    if (--count == 0) {
      for (const Vector3& p : positions) layer->RemoveItem(this, p);
    }
  }
  MapDynamicLayer* layer = nullptr;
  std::vector<Vector3> positions;
  int count = 0;
};

TEST_F(DynamicLayerTest, AnObjectMayLeaveItsChunksWhileTheyHide) {
  LeavingItem leaving;
  leaving.layer = &layer;
  // Chunks (0, 0), (1, 0) and (0, 1). The camera at (20, 20) shows the first alone, hence a count
  // of 1 although three chunks hold the object.
  leaving.positions = {Vector3(5, 0, 5), Vector3(45, 0, 5), Vector3(5, 0, 45)};
  layer.Refresh(Vector3(20, 0, 20), false);
  for (const Vector3& p : leaving.positions) layer.AddItem(&leaving, p);
  // A neighbour in the chunk that the other object leaves during the hide. It must still be
  // decremented exactly once, neither skipped nor visited twice.
  layer.AddItem(&b, Vector3(6, 0, 6));
  EXPECT_EQ(leaving.count, 1);
  layer.Refresh(Vector3(400, 0, 400), false);
  layer.Refresh(Vector3(400, 0, 400), false);
  EXPECT_EQ(leaving.count, 0);
  EXPECT_EQ(b.count, 0);
  EXPECT_EQ(b.decrements, 1);
  EXPECT_FALSE(layer.RemoveItem(&leaving, Vector3(45, 0, 5))) << "gone from every chunk";
}

class DynamicBehaviourTest : public MapItemTest {
 protected:
  // The order matters: the LOD manager is set up from the loaded setting before the behaviour is
  // added, as the show range is then read from the MapLodObject on the same object. The middle of
  // that range and a value 1 above its end serve as the scales in and out of range.
  void SetUp() override {
    MapItemTest::SetUp();
    MapDefine::CameraViewOffset = 8;
    Load(SampleMap());
    MapLodObjectManager::Instance().Init(*setting);
    MakeManager(false);
    m_layerGo = engine::GameObject::Create("dynamic");
    behaviour = m_layerGo->AddComponent<MapDynamicLayerBehaviour>();
    behaviour->ItemMgr = manager;
    behaviour->ChunkWidth = 16;
    behaviour->ExpandWidth = 0;
    float lo = 0, hi = 0;
    m_layerGo->GetComponent<MapLodObject>()->GetScaleRange(lo, hi);
    inRange = (lo + hi) / 2;
    outOfRange = hi + 1;
    manager->SetScale(inRange);
  }
  void TearDown() override {
    // The object may already be gone, so it is fetched through the reference. It is destroyed
    // while the LOD manager and the item manager still exist.
    if (engine::GameObject* go = m_layerGo.Get()) engine::Object::DestroyImmediate(go);
    MapLodObjectManager::DestroyInstance();
    MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart;
    MapItemTest::TearDown();
  }
  // Outlive the item manager, which tells them its layer hides when it goes.
  CountingItem a, b;
  MapDynamicLayerBehaviour* behaviour = nullptr;
  float inRange = 1, outOfRange = 10;
  engine::Ref<engine::GameObject> m_layerGo;
};

TEST_F(DynamicBehaviourTest, SwitchingTheBehaviourHidesAndShowsItsChunks) {
  // Without a layer any position counts as visible, even one far away; after Init the same
  // position is reported as hidden.
  EXPECT_TRUE(behaviour->InPositionVisible(Vector3(1000, 0, 1000))) << "no layer yet";
  behaviour->Init();
  MapDynamicLayer* layer = behaviour->Layer();
  ASSERT_NE(layer, nullptr);
  behaviour->Init();
  EXPECT_EQ(behaviour->Layer(), layer) << "once";
  // The item manager owns the layer and the behaviour hands out a plain pointer to it, so that
  // pointer must not be used once the manager is gone.
  EXPECT_EQ(manager->Layers().back().get(), layer);
  EXPECT_TRUE(behaviour->IsVisible());

  // With an offset of 8 the view reaches from 0 to 16, which touches chunks 0 and 1 of 16 cells.
  // Both objects, at x = 1 and x = 17, are therefore counted.
  manager->Refresh(Vector3(8, 0, 8));
  layer->AddItem(&a, Vector3(1, 0, 1));
  layer->AddItem(&b, Vector3(17, 0, 1));
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.count, 1);
  EXPECT_TRUE(behaviour->InPositionVisible(Vector3(1, 0, 1)));
  EXPECT_FALSE(behaviour->InPositionVisible(Vector3(1000, 0, 1000)));

  // Switching off hides the chunks immediately, without waiting for a refresh.
  behaviour->SetEnabled(false);
  EXPECT_EQ(a.decrements, 1);
  EXPECT_EQ(b.decrements, 1);
  EXPECT_FALSE(behaviour->IsVisible());
  behaviour->SetEnabled(true);
  EXPECT_EQ(a.count, 1) << "again at once within the range";

  manager->SetScale(outOfRange);
  behaviour->SetEnabled(false);
  behaviour->SetEnabled(true);
  EXPECT_EQ(a.count, 0) << "out of range nothing comes back";
  // Neither the return of the scale nor a refresh at the old place shows the chunks again. Moving
  // to (7, 7) changes the view to -1 to 15, so the set of chunks differs and chunk 0 is shown.
  manager->SetScale(inRange);
  manager->Refresh(Vector3(8, 0, 8));
  EXPECT_EQ(a.count, 0) << "the same rectangle: no pass";
  manager->Refresh(Vector3(7, 0, 7));
  EXPECT_EQ(a.count, 1) << "the first changed rectangle in range";
}

// Flyer items on a straight curve of 10 cells from (0, 0, 0) along x (anchors
// at 0, 5 and 10), their flyer's root being their own object.
class FlyerItemTest : public DynamicBehaviourTest {
 protected:
  void SetUp() override {
    DynamicBehaviourTest::SetUp();
    config = BezierCurveConfig::Create("curves");
    auto info = std::make_shared<BezierCurveConfig::CurveInfo>();
    info->name = "line";
    // Cleared so that the curve consists of exactly the seven points below: two cubic pieces
    // sharing the point at i = 3, which lies at x = 5.
    info->curve.Points.clear();
    for (int i = 0; i < 7; ++i) {
      BezierCurve::Point p;
      p.Position = Vector3(10.0f * static_cast<float>(i) / 6.0f, 0, 0);
      info->curve.Points.push_back(p);
    }
    config->curves.push_back(info);
    // The callback is static and captures the fixture, so TearDown must reset it. The any_cast
    // throws unless the callback is handed a GameObject pointer.
    MapFlyerItem::SetRemoveCallback([this](const std::any& o) { removed.push_back(std::any_cast<engine::GameObject*>(o)); });
    behaviour->Init();
    manager->Refresh(Vector3(8, 0, 8));
  }
  void TearDown() override {
    MapFlyerItem::SetRemoveCallback(nullptr);
    DynamicBehaviourTest::TearDown();
  }
  MapFlyerItem* MakeItem(const Vector3& at) {
    auto* go = engine::GameObject::Create("flyer");
    // The position has to be set before the caller runs Init, which picks the chunks from it.
    // Speed 0 keeps the flyer in place, so that only the camera changes the count.
    go->transform()->SetLocalPosition(at);
    auto* flyer = go->AddComponent<BezierFlyerRatio>();
    flyer->Config = config;
    flyer->Speed = 0;
    auto* item = go->AddComponent<MapFlyerItem>();
    item->Target = flyer;
    return item;
  }
  BezierCurveConfig* config = nullptr;
  std::vector<engine::GameObject*> removed;
};

TEST_F(FlyerItemTest, AFlyerLivesWhileAShownChunkHoldsItAndThenRemovesItself) {
  MapFlyerItem* shown = MakeItem(Vector3(10, 0, 2));
  shown->Init(behaviour, "line", 0);
  EXPECT_TRUE(shown->InMap());
  EXPECT_EQ(shown->Reference(), 2) << "anchors (10, 2) and (15, 2) in chunk (0, 0) once, (20, 2) in chunk (1, 0)";
  MapFlyerItem* hidden = MakeItem(Vector3(500, 0, 500));
  hidden->Init(behaviour, "line", 0);
  MapFlyerItem* lost = MakeItem(Vector3(10, 0, 2));
  lost->Init(behaviour, "missing", 0);
  EXPECT_TRUE(lost->InMap());
  EXPECT_EQ(lost->Reference(), 0) << "no curve, not registered";
  // Init leaves even an uncounted item in the map; the frame step is what removes items with a
  // reference of 0. The hidden item is registered in chunks out of view, the lost one in none, and
  // both go.
  Step();
  EXPECT_EQ(removed, (std::vector<engine::GameObject*>{hidden->gameObject(), lost->gameObject()}));
  EXPECT_FALSE(hidden->InMap());
  EXPECT_TRUE(shown->InMap());
  // The camera leaves: once no shown chunk holds it, it goes at its next frame.
  manager->Refresh(Vector3(300, 0, 300));
  manager->Refresh(Vector3(300, 0, 300));
  EXPECT_EQ(shown->Reference(), 0);
  Step();
  EXPECT_EQ(removed.size(), 3u);
  EXPECT_FALSE(shown->InMap());
  // Brought back by Init; a destroyed item leaves its chunks.
  manager->Refresh(Vector3(8, 0, 8));
  // The callback here just records the object, so it still exists and can register again.
  shown->Init(behaviour, "line", 0);
  EXPECT_EQ(shown->Reference(), 2);
  engine::Object::DestroyImmediate(shown->gameObject());
  // These refreshes hide the chunks that held the destroyed item. Had it not left them, they would
  // call Decrement on an object that no longer exists.
  manager->Refresh(Vector3(300, 0, 300));
  manager->Refresh(Vector3(300, 0, 300));
}

TEST_F(FlyerItemTest, ThePlacementCheckPassesWithoutTheAssetOrAWorldMap) {
  // Drops the curve asset first. With nothing to check against, both forms of the call accept the
  // position.
  MapFlyerItem::ResetCurveAsset();
  EXPECT_TRUE(MapFlyerItem::IsPositionValid(Vector3(1, 0, 1), "line", 0.5f, false));
  EXPECT_TRUE(MapFlyerItem::IsPositionValid(Vector3(1, 0, 1)));
}

class CloudShadowTest : public DynamicBehaviourTest {
 protected:
  void SetUp() override {
    DynamicBehaviourTest::SetUp();
    // Static like the flyer's callback and bound to this fixture, so it is cleared before the
    // fixture goes.
    CloudShadow::onClose = [this](CloudShadow* s) { closed.push_back(s); };
    behaviour->Init();
    manager->Refresh(Vector3(8, 0, 8));
  }
  void TearDown() override {
    CloudShadow::onClose = nullptr;
    DynamicBehaviourTest::TearDown();
  }
  // The renderer is added before the shadow. Speed 0.1 and a time of 40 give a course of 4 cells;
  // fade is in seconds, so 2 of 40 is a ratio of 0.05.
  CloudShadow* MakeShadow(float time, float fade, const Vector3& at = Vector3(8, 0, 8)) {
    auto* go = engine::GameObject::Create("shadow");
    go->AddComponent<engine::MeshRenderer>();
    auto* shadow = go->AddComponent<CloudShadow>();
    shadow->Init(behaviour->Layer(), at, Vector3(1, 0, 0), engine::Vector4(0, 1, 0, 0), 2, 1, 0.1f, time, fade);
    return shadow;
  }
  float FadeValue(const CloudShadow* s) const { return s->Block().GetFloat("_FadeRatio"); }
  std::vector<CloudShadow*> closed;
};

TEST_F(CloudShadowTest, ACourseIsCentredOnTheCameraAndFadesAtBothEnds) {
  CloudShadow* s = MakeShadow(40, 2);
  // Travel 4 along x, centred on (8, 8), one cell to the side: (1, 0, 0) turns into (0, 0, -1).
  EXPECT_NEAR(s->StartPosition().x, 6.0f, 1e-4f);
  EXPECT_NEAR(s->StartPosition().z, 7.0f, 1e-4f);
  EXPECT_FLOAT_EQ(s->FadeRatio(), 0.05f);
  EXPECT_FLOAT_EQ(FadeValue(s), 1.0f);
  EXPECT_EQ(s->Block().GetVector("_Channel"), engine::Vector4(0, 1, 0, 0));
  EXPECT_GT(s->Reference(), 0);
  struct Case {
    float r, fade;
  };
  // A value of 1 is fully faded. 0.025 is half of the first 0.05 of the course, and 0.975 half of
  // the last 0.05, so both give 0.5; the end returns to 1.
  for (const Case& c : {Case{0.025f, 0.5f}, Case{0.5f, 0.5f}, Case{0.975f, 0.5f}, Case{1.0f, 1.0f}}) {
    s->Fade(c.r);
    EXPECT_NEAR(FadeValue(s), c.fade, 1e-4f) << c.r;
  }
}

TEST_F(CloudShadowTest, CloseFadesOutOnlyWithMoreThanTheFadeTimeLeft) {
  CloudShadow* s = MakeShadow(40, 2);
  const int course = s->TweenId();
  // Close judges the time left by the last ratio. At 0.975 of 40 s, 1 s remains, less than the
  // fade of 2 s, so the running tween is kept; at 0.75 a new one replaces it.
  s->Fade(0.975f);  // 1 s left
  s->Close(false);
  EXPECT_EQ(s->TweenId(), course) << "the course ends by itself";
  s->Fade(0.75f);  // 10 s left
  s->Close(false);
  EXPECT_NE(s->TweenId(), course);
  // Ten steps of 0.1 s are half of the 2 s fade. The tolerance of 0.06 allows for about one step,
  // which changes the value by 0.05. Twelve more steps bring the total to 2.2 s, past the end.
  Step(10, 0.1f);
  EXPECT_TRUE(s->IsOpen());
  EXPECT_NEAR(FadeValue(s), 0.5f, 0.06f) << "fading out";
  Step(12, 0.1f);
  EXPECT_FALSE(s->IsOpen());
  EXPECT_EQ(closed, std::vector<CloudShadow*>{s});
  EXPECT_FALSE(s->gameObject()->activeSelf());
  s->Close(true);
  EXPECT_EQ(closed.size(), 1u) << "nothing without a course";
}

TEST_F(CloudShadowTest, LeavingEveryChunkOfItsCourseClosesAShadowOnce) {
  CloudShadow* s = MakeShadow(40, 2);
  CloudShadow* far = MakeShadow(40, 2, Vector3(900, 0, 900));
  EXPECT_EQ(far->Reference(), 0);
  // The count reaches 0 inside the second refresh, and the shadow closes there without a frame
  // step. The far shadow also has a count of 0 but never fell to it, so it stays open until closed
  // by hand.
  manager->Refresh(Vector3(300, 0, 300));
  manager->Refresh(Vector3(300, 0, 300));
  EXPECT_EQ(closed, std::vector<CloudShadow*>{s});
  EXPECT_EQ(s->Reference(), 0);
  EXPECT_TRUE(far->IsOpen()) << "never counted, so never closed by the count";
  far->Close(true);
  EXPECT_EQ(closed.size(), 2u);
}

TEST_F(CloudShadowTest, TheManagerSpawnsOnItsScheduleIntoAHalfSizeTexture) {
  engine::Screen::SetResolution(1080, 1920);
  engine::Random::InitState(7);
  auto* cameraGo = engine::GameObject::Create("ShadowCamera");
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  auto* dest = engine::GameObject::Create("Receiver")->AddComponent<engine::MeshRenderer>();
  auto* root = engine::GameObject::Create("CameraRoot")->transform();
  root->SetLocalPosition(Vector3(8, 0, 8));
  auto* go = engine::GameObject::Create("Shadows");
  // Inactive while the fields are filled in, so that the start-up triggered by SetActive(true)
  // finds the layer, cameras and receiver in place.
  go->SetActive(false);
  auto* shadows = go->AddComponent<CloudShadowManager>();
  shadows->Layer = behaviour;
  shadows->CameraRoot = root;
  shadows->TargetCamera = camera;
  shadows->ShadowDest = dest;
  go->SetActive(true);
  const float now = engine::Time::RealtimeSinceStartup();
  EXPECT_NEAR(shadows->NextCreateTime(), now + 3.0f, 0.05f);
  ASSERT_NE(shadows->Texture(), nullptr);
  EXPECT_EQ(shadows->Texture()->width(), 540);
  EXPECT_EQ(shadows->Texture()->height(), 960);
  EXPECT_EQ(shadows->Texture()->format(), engine::RenderTextureFormat::R8);
  EXPECT_EQ(camera->targetRenderTexture(), shadows->Texture());
  engine::MaterialPropertyBlock block;
  dest->GetPropertyBlock(block);
  EXPECT_EQ(block.GetRenderTexture("_MainTex"), shadows->Texture());
  Step();
  // Fills the manager to its limit of three by hand, so the spawn attempts below are all refused.
  for (int i = 0; i < 3; ++i) {
    auto* s = engine::GameObject::Create("shadow")->AddComponent<CloudShadow>();
    shadows->CreateShadow(s);
    EXPECT_TRUE(s->IsOpen());
  }
  EXPECT_EQ(shadows->Shadows().size(), 3u);
  for (int i = 0; i < 20; ++i) {
    // A refused attempt still moves the schedule, from about 3 s after the start to between 15 and
    // 45 s ahead. The margin of 0.05 covers the real time that passes between setting the time and
    // reading the clock.
    shadows->TrySpawn();
    const float next = shadows->NextCreateTime() - engine::Time::RealtimeSinceStartup();
    EXPECT_GE(next, 14.95f);
    EXPECT_LE(next, 45.05f);
    EXPECT_EQ(shadows->PendingLoad(), 0) << "at most three";
  }
  shadows->CloseAllShadow(true);
  EXPECT_TRUE(shadows->Shadows().empty());
  // Switching off undoes the start-up: the texture is given up and the camera's object is
  // deactivated.
  go->SetActive(false);
  EXPECT_EQ(shadows->Texture(), nullptr);
  EXPECT_FALSE(cameraGo->activeSelf());
}

}  // namespace
