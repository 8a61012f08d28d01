// Engine pieces under the extension helpers: the shadow and outline copies
// of a graphic's triangles, a renderer's own material instance, and the
// skeleton stand-in's track queue and missing-animation error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SkeletonImage.h"
#include "engine/ui/VertexHelper.h"

namespace {

using engine::Color32;
using engine::GameObject;

class MeshEffectSkeletonTest : public testing_support::EngineTest {};

TEST_F(MeshEffectSkeletonTest, ShadowsDrawOffsetTintedCopiesUnderTheGraphic) {
  struct Case {
    bool outline;
    int copies;
  } cases[] = {{false, 1}, {true, 4}};
  for (const Case& c : cases) {
    auto* go = GameObject::Create("Label", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({10, 10});
    auto* image = go->AddComponent<engine::Image>();
    engine::Shadow* shadow = c.outline ? go->AddComponent<engine::Outline>() : go->AddComponent<engine::Shadow>();
    shadow->SetEffectColor(engine::Color(1, 0, 0, 0.5f));
    shadow->SetEffectDistance({2, -3});
    engine::VertexHelper vh;
    image->PopulateMesh(vh);
    // One quad is two triangles: six stream vertices per copy, the graphic last.
    ASSERT_EQ(vh.currentVertCount(), 6 * (c.copies + 1)) << c.copies;
    std::vector<engine::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const engine::UIVertex& own = stream[static_cast<size_t>(6 * c.copies)];
    const engine::UIVertex& first = stream[0];
    EXPECT_EQ(first.position.x, own.position.x + 2.0f);
    EXPECT_EQ(first.position.y, own.position.y - 3.0f);
    EXPECT_EQ(first.color, Color32(engine::Color(1, 0, 0, 0.5f)));
    EXPECT_EQ(own.color, (Color32{255, 255, 255, 255}));
    shadow->SetEnabled(false);
    image->PopulateMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 4) << "disabled, the graphic alone";
  }
}

TEST_F(MeshEffectSkeletonTest, TheOwnMaterialIsACopyMadeOnceUntilASharedOneReplacesIt) {
  engine::Material* shared = engine::Material::Create("Hull", nullptr);
  auto* r = GameObject::Create("Ship")->AddComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(r->material(), nullptr);
  r->SetSharedMaterial(shared);
  EXPECT_EQ(r->materialCount(), 1);
  EXPECT_FALSE(r->hasInstancedMaterial());
  engine::Material* own = r->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Hull (Instance)");
  EXPECT_EQ(r->sharedMaterial(), own);
  EXPECT_EQ(r->material(), own);
  r->SetSharedMaterial(shared);
  EXPECT_NE(r->material(), own) << "a new shared material, a new instance";
}

TEST_F(MeshEffectSkeletonTest, QueuedEntriesFollowTheirTrackAndUnknownNamesThrow) {
  auto data = std::make_shared<engine::SkeletonData>();
  data->AddAnimation("jump", 0.5f);
  data->AddAnimation("run", 1.0f);
  engine::SkeletalAnimationState state(data);
  state.SetAnimation(0, "jump", false);
  state.AddAnimation(0, "run", true, 0.25f);
  state.Update(0.6f);
  EXPECT_EQ(state.GetCurrent(0)->animation->name, "jump") << "the delay runs after the end";
  state.Update(0.25f);
  ASSERT_EQ(state.GetCurrent(0)->animation->name, "run");
  EXPECT_NEAR(state.GetCurrent(0)->trackTime, 0.1f, 1e-5f);
  state.Update(5.0f);
  EXPECT_EQ(state.GetCurrent(0)->animation->name, "run") << "a loop stays";
  EXPECT_THROW(state.AddAnimation(0, "fly", true, 0.0f), engine::SkeletalError);
  EXPECT_EQ(state.QueuedCount(0), 0);
  engine::Skeleton skeleton(data);
  EXPECT_THROW(skeleton.SetSkin("gold"), engine::SkeletalError);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.poseAnimation(), "run");
  EXPECT_NEAR(skeleton.poseTime(), 0.1f, 1e-4f);
  state.ClearTracks();
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace
