// Levels of detail and zoom scaling: the level of a camera size, the six
// ways a LOD object hides, the LOD camera's masks and the scale registries.
#include "worldmap/world/MapLod.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

// The level is the index of the first entry that is at least the size, so a size equal to an entry
// still belongs to it: 10.0 gives 0 and 10.5 gives 1. A size above the last entry gives the number
// of entries (41 gives 3), and an empty list gives 0.
TEST(MapLodLevelTest, FirstEntryTheSizeDoesNotExceed) {
  const std::vector<int32_t> sizes = {10, 20, 40};
  const std::vector<std::pair<float, int32_t>> cases = {
      {0.0f, 0}, {5.0f, 0}, {10.0f, 0}, {10.5f, 1}, {20.0f, 1}, {39.9f, 2}, {40.0f, 2}, {41.0f, 3}};
  for (const auto& [size, level] : cases) EXPECT_EQ(MapLodLevelOf(sizes, size), level) << size;
  EXPECT_EQ(MapLodLevelOf({}, 3.0f), 0);
}

class MapLodTest : public testing_support::CoreTest {
 protected:
  template <typename T>
  T* Make(const Vector3& position = {}, const std::string& name = "lod") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalPosition(position);
    return go->AddComponent<T>();
  }
  static MapLodObjectManager& Lods() { return MapLodObjectManager::Instance(); }
  static Vector3 Pos(const engine::Component* c) { return c->transform()->LocalPosition(); }
  static Vector3 Scale(const engine::Component* c) { return c->transform()->LocalScale(); }
};

TEST_F(MapLodTest, ObjectOutOfRangeIsHiddenAtRegistrationAndItsPositionSavedOnce) {
  // The level is set before the object registers, so the hiding seen after Step comes from
  // registration and not from a level change.
  Lods().SetCurrentLod(MapLodType::Lod_3);
  auto* o = Make<MapLodObject>({1, 2, 3});
  o->range = {MapLodType::Lod_0, MapLodType::Lod_1};
  Step();
  EXPECT_EQ(Lods().Count(), 1u);
  EXPECT_FALSE(o->IsShow());
  EXPECT_EQ(Pos(o), Vector3(1, 100002, 3));
  // The object is already hidden by 100000 added to y (2 becomes 100002). Hiding it again must
  // neither add this twice nor save the hidden position, or the later show would bring back y =
  // 100002 instead of 2.
  o->SetActive(false);
  EXPECT_EQ(Pos(o), Vector3(1, 100002, 3));
  Lods().SetCurrentLod(MapLodType::Lod_1);
  EXPECT_TRUE(o->IsShow());
  EXPECT_EQ(Pos(o), Vector3(1, 2, 3));
  // Registered once per object; destroyed objects leave the registry.
  Lods().AddItem(o);
  EXPECT_EQ(Lods().Count(), 1u);
  engine::Object::DestroyImmediate(o->gameObject());
  EXPECT_EQ(Lods().Count(), 0u);
}

TEST_F(MapLodTest, EachHideTypeHidesAndShows) {
  auto* active = Make<MapLodObject>();
  auto* scale = Make<MapLodObject>();
  scale->transform()->SetLocalScale({2, 3, 4});
  auto* canvas = Make<MapLodObject>();
  auto* canvasComponent = canvas->gameObject()->AddComponent<engine::Canvas>();
  auto* group = Make<MapLodObject>();
  auto* groupComponent = group->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* camera = Make<MapLodObject>();
  auto* cameraComponent = camera->gameObject()->AddComponent<engine::Camera>();
  auto* other = Make<MapLodObject>({5, 5, 5});
  // The second number is the hide type given to Init. Type 9 has no effect of its own: IsShow
  // turns false but the position stays, unlike the default type, which moves the object.
  const std::vector<std::pair<MapLodObject*, int>> types = {{active, 1}, {scale, 2}, {canvas, 4},
                                                            {group, 5},  {camera, 6}, {other, 9}};
  Step();  // started (an object hidden by deactivation before it starts would never register)
  for (const auto& [o, type] : types) o->Init(2, 4, type);
  Lods().SetCurrentLod(MapLodType::Lod_5);
  EXPECT_FALSE(active->gameObject()->activeSelf());
  EXPECT_EQ(Scale(scale), Vector3(0, 0, 0));
  EXPECT_FALSE(canvasComponent->enabled());
  EXPECT_EQ(groupComponent->alpha, 0.0f);
  EXPECT_FALSE(groupComponent->blocksRaycasts);
  EXPECT_FALSE(cameraComponent->enabled());
  EXPECT_FALSE(other->IsShow());
  EXPECT_EQ(Pos(other), Vector3(5, 5, 5));

  // The deactivated object must hear of this change as well, so deactivation may not take it out
  // of the registry; it could not come back otherwise.
  Lods().SetCurrentLod(MapLodType::Lod_2);
  EXPECT_TRUE(active->gameObject()->activeSelf());
  EXPECT_EQ(Scale(scale), Vector3(2, 3, 4));
  EXPECT_TRUE(canvasComponent->enabled());
  EXPECT_EQ(groupComponent->alpha, 1.0f);
  EXPECT_TRUE(groupComponent->blocksRaycasts);
  EXPECT_TRUE(cameraComponent->enabled());
  EXPECT_TRUE(other->IsShow());
}

TEST_F(MapLodTest, TypeChangeOnAHiddenObjectShowsItByTheOldTypeFirst) {
  Lods().SetCurrentLod(MapLodType::Lod_4);
  auto* o = Make<MapLodObject>({1, 1, 1});
  o->range = {MapLodType::Lod_0, MapLodType::Lod_1};
  Step();
  ASSERT_EQ(Pos(o), Vector3(1, 100001, 1));
  // The old hide is undone before the new one applies: y goes back from 100001 to 1, then the
  // scale becomes 0. Without the first step the object would stay 100000 too high once shown by
  // scale.
  o->SetShowHideType(static_cast<int>(MapLodShowHideType::Scale));
  EXPECT_EQ(Pos(o), Vector3(1, 1, 1));
  EXPECT_EQ(Scale(o), Vector3(0, 0, 0));
  EXPECT_FALSE(o->IsShow());
  // The new range is tested against the current level at once: 4 lies in 0 to 5, so the object
  // shows without a level change.
  o->SetLodRange(0, 5);
  EXPECT_EQ(Scale(o), Vector3(1, 1, 1));
  EXPECT_EQ(Pos(o), Vector3(1, 1, 1));
}

TEST_F(MapLodTest, CameraTakesTheFirstMatchingEntryOnlyWhenItChanges) {
  auto* lodCamera = Make<engine::Camera>()->gameObject()->AddComponent<MapLodCamera>();
  auto* camera = lodCamera->GetComponent<engine::Camera>();
  // Entry i of range goes with entry i of mask. Both ranges hold Lod_1, where the first one wins,
  // so going from Lod_0 to Lod_1 keeps index 0.
  lodCamera->range = {{MapLodType::Lod_0, MapLodType::Lod_1}, {MapLodType::Lod_1, MapLodType::Lod_3}};
  lodCamera->mask = {1, 2};
  EXPECT_EQ(lodCamera->curIndex, -1);
  Step();
  EXPECT_EQ(lodCamera->curIndex, 0);
  EXPECT_EQ(camera->cullingMask(), 1);
  Lods().SetCurrentLod(MapLodType::Lod_1);
  EXPECT_EQ(lodCamera->curIndex, 0);
  Lods().SetCurrentLod(MapLodType::Lod_2);
  EXPECT_EQ(camera->cullingMask(), 2);
  // A mask set by hand, which neither entry holds, shows whether the LOD camera writes again.
  camera->SetCullingMask(7);
  Lods().SetCurrentLod(MapLodType::Lod_3);  // same entry: the mask is left
  Lods().SetCurrentLod(MapLodType::Lod_5);  // no entry: nothing changes
  EXPECT_EQ(camera->cullingMask(), 7);
  EXPECT_EQ(lodCamera->curIndex, 1);
}

TEST_F(MapLodTest, ZoomAndScaleRangesGoThroughTheMapSetting) {
  auto* o = Make<MapLodObject>();
  int32_t zMin = -1, zMax = -1;
  EXPECT_FALSE(MapLodObject::GetZoomRange(Make<MapScaleObject>()->gameObject(), zMin, zMax));
  EXPECT_EQ(std::pair(zMin, zMax), std::pair(0, 0));
  EXPECT_EQ(MapLodObject::GetRange(nullptr), MapLodRange::FULL);
  MapSetting setting(MapType::World);
  setting.CameraZoomMin = 5;
  setting.CameraZoomMax = 60;
  setting.LodSizes = {10, 20, 40};
  Lods().Init(setting);
  o->range = {MapLodType::Lod_1, MapLodType::Lod_2};
  // Level 1 begins where level 0 ends, at 10, and level 2 ends at its own size, 40. The camera
  // limits 5 and 60 play no part in this range.
  EXPECT_TRUE(MapLodObject::GetZoomRange(o->gameObject(), zMin, zMax));
  EXPECT_EQ(std::pair(zMin, zMax), std::pair(10, 40));
  EXPECT_EQ(MapLodObject::Get(o->gameObject()), o);
  EXPECT_EQ(MapLodObject::GetRange(o->gameObject()), o->range);
}

TEST_F(MapLodTest, ScaleObjectsTakeTheRegistryScaleWhileActive) {
  auto* s = Make<MapScaleObject>();
  s->ScaleFactor = 2.0f;
  s->MaxScale = 5.0f;
  Step();
  EXPECT_EQ(Scale(s), Vector3(0, 0, 0));  // before any scale: the registry's 0
  // The scale is the registry's value times ScaleFactor, capped at MaxScale: 1.5 × 2 = 3, while 4
  // × 2 = 8 is cut to 5.
  MapScaleObjectManager::Instance().SetScale(1.5f);
  EXPECT_EQ(Scale(s), Vector3(3, 3, 3));
  MapScaleObjectManager::Instance().SetScale(4.0f);
  EXPECT_EQ(Scale(s), Vector3(5, 5, 5));
  s->gameObject()->SetActive(false);
  MapScaleObjectManager::Instance().SetScale(1.0f);
  EXPECT_EQ(Scale(s), Vector3(5, 5, 5));
  s->gameObject()->SetActive(true);
  MapScaleObjectManager::Instance().SetScale(1.0f);
  EXPECT_EQ(Scale(s), Vector3(2, 2, 2));
}

TEST_F(MapLodTest, ScaleUiBetweenItsCameraSizes) {
  auto* ui = Make<MapScaleUI>();
  auto* ui3d = Make<MapScale3DUI>();
  auto* flat = Make<MapScaleUI>();
  // Equal start and end sizes leave no width to interpolate over, so the scale must jump instead:
  // 1 at 5.99 and 2 at 6.5.
  flat->StartCameraSize = flat->EndCameraSize = 6.0f;
  // MapScaleUI changes only x and y and takes z from _Scale, whereas MapScale3DUI scales z too.
  ui->_Scale.z = 7.0f;
  MapScaleUIManager::Instance().SetScale(3.0f);
  Step();  // registered: the stored size applies
  EXPECT_EQ(Scale(ui), Vector3(1, 1, 7));
  struct Case {
    float size, scale, flatScale;
  };
  // Between the sizes the scale is linear, 1 + (size - 5) / 3, held between 1 and 2: 6.5 gives 1.5
  // and 5.99 gives 1.33. The last case comes down from 20, so the result must depend on the size
  // alone.
  for (const Case c : {Case{3, 1, 1}, Case{5, 1, 1}, Case{6.5f, 1.5f, 2}, Case{8, 2, 2}, Case{20, 2, 2}, Case{5.99f, 1.33f, 1}}) {
    MapScaleUIManager::Instance().SetScale(c.size);
    EXPECT_NEAR(Scale(ui).x, c.scale, 0.01f) << c.size;
    EXPECT_NEAR(Scale(ui).y, c.scale, 0.01f) << c.size;
    EXPECT_EQ(Scale(ui).z, 7.0f);
    EXPECT_NEAR(Scale(ui3d).z, c.scale, 0.01f) << c.size;
    EXPECT_EQ(Scale(flat).x, c.flatScale) << c.size;
  }
}

}  // namespace
