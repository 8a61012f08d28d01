// The UI effect components: gradients over a graphic's mesh, the flash
// tween, the effect template's load states, and the margins record.
#include "ui/Gradient.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CoreFixture.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/Padding.h"
#include "ui/UIFlash.h"
#include "ui/UIStaticEffect.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color32;
using engine::Vector2;

class UIEffectsTest : public testing_support::CoreTest {
 protected:
  // The transform is handed over as a RectTransform at creation, which is what makes the cast
  // below valid.
  engine::Image* NewImage(Vector2 size) {
    engine::GameObject* go =
        engine::GameObject::Create("Image", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    return go->AddComponent<engine::Image>();
  }
  // Runs the mesh pass by hand and returns its vertices. A Gradient on the same object takes part
  // in PopulateMesh, so its colours show up here without a canvas or a frame.
  static std::vector<engine::UIVertex> Build(engine::Graphic* g) {
    engine::VertexHelper vh;
    g->PopulateMesh(vh);
    return vh.vertices();
  }
};

TEST_F(UIEffectsTest, GradientNeedsTwoColoursAndSpreadsThemEvenly) {
  engine::Image* image = NewImage(Vector2(100, 100));
  image->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  auto* gradient = image->gameObject()->AddComponent<Gradient>();
  // One colour is too few, so the mesh keeps the image's own grey: 0.5 * 255 = 127.5, rounded to
  // 128. The problem is logged, not thrown.
  gradient->colors = {Color32(255, 0, 0, 255)};
  for (const auto& v : Build(image)) EXPECT_EQ(v.color, Color32(128, 128, 128, 255));
  EXPECT_TRUE(m_log.Contains("颜色数量必须大于等于2"));

  gradient->colors = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)};
  EXPECT_EQ(gradient->ColorAt(0.5f), Color32(0, 255, 0, 255));
  // Three colours make two equal spans, 0 to 0.5 and 0.5 to 1. 0.25 is halfway through the first,
  // so red and green both come to 127.5, rounded to 128.
  EXPECT_EQ(gradient->ColorAt(0.25f), Color32(128, 128, 0, 255));
  const auto verts = Build(image);
  ASSERT_FALSE(verts.empty());
  for (const auto& v : verts) {
    // Top takes the first colour, the very bottom (capped below 1) the last.
    EXPECT_EQ(v.color, v.position.y > 0 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255)) << v.position.y;
  }
  gradient->Direct = Gradient::GradientDirect::Horizontal;
  // The mesh is centred on the origin, so the sign of x tells the left edge, which takes the first
  // colour, from the right.
  for (const auto& v : Build(image)) {
    EXPECT_EQ(v.color, v.position.x < 0 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255)) << v.position.x;
  }
  gradient->SetGradientColor(Color32(1, 2, 3, 4), Color32(5, 6, 7, 8));
  EXPECT_EQ(gradient->GetColor()[1], Color32(5, 6, 7, 8));
}

TEST_F(UIEffectsTest, GradientOverAFlatMeshTakesTheFirstColour) {
  // No height means no span to divide by when placing a vertex along the gradient; all of them
  // must fall back to the first colour.
  engine::Image* image = NewImage(Vector2(100, 0));
  auto* gradient = image->gameObject()->AddComponent<Gradient>();
  gradient->colors = {Color32(10, 20, 30, 255), Color32(200, 200, 200, 255)};
  const auto verts = Build(image);
  ASSERT_FALSE(verts.empty());
  for (const auto& v : verts) EXPECT_EQ(v.color, Color32(10, 20, 30, 255));
}

TEST_F(UIEffectsTest, FlashRestartsFromZeroAndWritesTheMaterial) {
  engine::Image* image = NewImage(Vector2(10, 10));
  auto* material = engine::Material::Create("flash", nullptr);
  image->SetMaterial(material);
  auto* flash = image->gameObject()->AddComponent<UIFlash>();
  flash->flashDuration = 1.0f;
  flash->flashSensitivity = 0.75f;
  flash->Flash();
  // Thirty frames have to carry the one-second tween past 0.3, so that the restart has progress to
  // lose.
  Step(30);
  EXPECT_GT(flash->progress(), 0.3f);
  const int first = flash->_tweenId;
  // A flash during a flash replaces the running tween: the id changes and progress is back at 0
  // within the call, before any frame.
  flash->Flash();
  EXPECT_NE(flash->_tweenId, first);
  EXPECT_EQ(flash->progress(), 0.0f);
  // Staying under 0.2 shows that the old tween, already past 0.3, no longer writes its progress.
  Step(6);
  EXPECT_LT(flash->progress(), 0.2f);
  EXPECT_FLOAT_EQ(material->GetFloat("_FlashProgress"), flash->progress());
  EXPECT_FLOAT_EQ(material->GetFloat("_FlashSensitivity"), 0.75f);
  // With the six before, 76 frames cover the whole second; progress then rests at 1.
  Step(70);
  EXPECT_FLOAT_EQ(flash->progress(), 1.0f);
}

TEST_F(UIEffectsTest, StaticEffectLoadsAgainAfterUnload) {
  auto* effectTemplate = engine::Asset::Create<engine::Template>(
      "fx", engine::Json::parse(R"({"name": "Glow", "transform": {"type": "RectTransform"}})"));
  engine::Image* image = NewImage(Vector2(10, 10));
  auto* effect = image->gameObject()->AddComponent<UIStaticEffect>();
  effect->referenceAsset = effectTemplate;
  // Loading from a template finishes inside the call, so the state and the object can be checked
  // without a frame.
  effect->Load();
  EXPECT_EQ(effect->loadState, UIStaticEffect::LoadState::Loaded);
  engine::GameObject* first = effect->m_Effect.Get();
  ASSERT_NE(first, nullptr);
  const engine::Ref<engine::GameObject> firstRef(first);  // a weak look that outlives the object
  EXPECT_EQ(first->transform()->Parent(), image->transform());
  effect->Load();  // nothing while loaded
  EXPECT_EQ(effect->m_Effect.Get(), first);

  effect->UnLoad();
  EXPECT_EQ(effect->loadState, UIStaticEffect::LoadState::Unloading);
  // The effect object is gone only after a frame, hence the step before the weak reference is
  // checked.
  Step();
  EXPECT_FALSE(firstRef);
  effect->PlayAnimation("idle");  // loads again from Unloading
  EXPECT_EQ(effect->loadState, UIStaticEffect::LoadState::Loaded);
  EXPECT_NE(effect->m_Effect.Get(), nullptr);
  EXPECT_EQ(effect->animationName, "idle");

  // Without a template or a path nothing happens.
  auto* empty = NewImage(Vector2(1, 1))->gameObject()->AddComponent<UIStaticEffect>();
  empty->Load();
  EXPECT_EQ(empty->loadState, UIStaticEffect::LoadState::None);
}

TEST(PaddingTest, KeepsItsFourMarginsInOrder) {
  // The order is left, right, top, bottom; four different values make a swapped pair show.
  const Padding p(1, 2, 3, 4);
  EXPECT_EQ(p.Left, 1);
  EXPECT_EQ(p.Right, 2);
  EXPECT_EQ(p.Top, 3);
  EXPECT_EQ(p.Bottom, 4);
}

}  // namespace
