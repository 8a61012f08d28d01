// The mask's own stencil write: the variants its graphic draws with at each
// depth, the pop material that clears its bit, the cache references it holds,
// and the graphics below it told when it comes and goes.
#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StencilMaterial.h"

namespace {

using engine::CompareFunction;
using engine::StencilOp;

class MaskTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>(), true);
    root->AddComponent<engine::Canvas>();
  }
  // The stencil cache is shared between tests, and some of them check its exact counts, so it is
  // emptied before the engine goes down.
  void TearDown() override {
    engine::StencilMaterial::ClearAll();
    EngineTest::TearDown();
  }

  engine::Image* NewImage(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent->transform(), std::make_unique<engine::RectTransform>(), true);
    return go->AddComponent<engine::Image>();
  }
  // The image comes first because a mask writes the stencil through the graphic on its own object.
  engine::Mask* NewMask(const char* name, engine::GameObject* parent) {
    return NewImage(name, parent)->gameObject()->AddComponent<engine::Mask>();
  }

  // The stencil settings of one material, compared as a whole, so a failure in any of the six
  // fails the check.
  struct Stencil {
    int id, op, comp, colorMask, readMask, writeMask;
    bool operator==(const Stencil&) const = default;
  };
  // A null material is reported as a failure and read as all zeros, so the test goes on instead of
  // crashing. The material keeps these settings as floats, hence the casts.
  static Stencil Of(const engine::Material* m) {
    EXPECT_NE(m, nullptr);
    if (!m) return {};
    const auto at = [m](const char* key) { return static_cast<int>(m->GetFloat(key)); };
    return {at("_Stencil"), at("_StencilOp"), at("_StencilComp"), at("_ColorMask"), at("_StencilReadMask"),
            at("_StencilWriteMask")};
  }
  // Read by the tests after materialForRendering, so that the mask has had its chance to set up
  // both of its materials.
  static engine::Material* Pop(const engine::Mask* mask) {
    return mask->graphic()->canvasRenderer()->GetPopMaterial(0);
  }

  engine::GameObject* root = nullptr;
};

// The mask at depth d owns bit 1 << d and writes it together with the bits above it in the
// hierarchy. For the middle mask, reference 3 under read mask 1 passes where the outer bit is set
// and then writes 3. Its pop passes by the same test and writes 1 under write mask 3, which clears
// bit 2 and keeps bit 1. Colour mask 0 keeps a pop from drawing anything visible.
TEST_F(MaskTest, EachDepthWritesItsBitAndPopsIt) {
  constexpr int Replace = static_cast<int>(StencilOp::Replace);
  constexpr int Zero = static_cast<int>(StencilOp::Zero);
  constexpr int Always = static_cast<int>(CompareFunction::Always);
  constexpr int Equal = static_cast<int>(CompareFunction::Equal);
  engine::Mask* outer = NewMask("Outer", root);
  engine::Mask* middle = NewMask("Middle", outer->gameObject());
  engine::Mask* inner = NewMask("Inner", middle->gameObject());
  const struct {
    engine::Mask* mask;
    Stencil write;
    Stencil pop;
  } cases[] = {
      {outer, {1, Replace, Always, 15, 255, 255}, {1, Zero, Always, 0, 255, 255}},
      // Its bit where the bits of the masks above are all set; popped back to them.
      {middle, {3, Replace, Equal, 15, 1, 3}, {1, Replace, Equal, 0, 1, 3}},
      {inner, {7, Replace, Equal, 15, 3, 7}, {3, Replace, Equal, 0, 3, 7}},
  };
  for (const auto& c : cases) {
    engine::Material* drawn = c.mask->graphic()->materialForRendering();
    EXPECT_EQ(Of(drawn), c.write) << c.mask->gameObject()->Name();
    EXPECT_EQ(drawn, c.mask->maskMaterial());
    EXPECT_EQ(Of(Pop(c.mask)), c.pop) << c.mask->gameObject()->Name();
  }
  // Hidden mask graphics write the stencil without colour.
  inner->SetShowMaskGraphic(false);
  // The switch only marks the material; the new variant appears when it is next asked for.
  EXPECT_TRUE(inner->graphic()->IsMaterialDirty());
  EXPECT_EQ(Of(inner->graphic()->materialForRendering()).colorMask, 0);
}

TEST_F(MaskTest, ASortingCanvasStartsTheCountAgainAndTheNinthMaskWritesNothing) {
  engine::Mask* outer = NewMask("Outer", root);
  auto* sorted = engine::GameObject::Create("Sorted", outer->transform(), std::make_unique<engine::RectTransform>(), true);
  // The count of masks above stops at a canvas that overrides sorting, so the mask below it gets
  // reference 1 again, not 3.
  sorted->AddComponent<engine::Canvas>()->SetOverrideSorting(true);
  engine::Mask* first = NewMask("First", sorted);
  EXPECT_EQ(Of(first->graphic()->materialForRendering()).id, 1);

  engine::GameObject* parent = root;
  engine::Mask* deepest = nullptr;
  // Nine nested masks have depths 0 to 8. An 8-bit stencil has room for depths 0 to 7, and the
  // ninth would need bit 256, so it draws with its base material and has nothing to pop.
  for (int k = 0; k < 9; ++k) {
    deepest = NewMask("Deep", parent);
    parent = deepest->gameObject();
  }
  engine::Material* base = deepest->graphic()->material();
  EXPECT_EQ(deepest->graphic()->materialForRendering(), base);
  EXPECT_EQ(Pop(deepest), nullptr);
  EXPECT_EQ(deepest->maskMaterial(), nullptr);
}

TEST_F(MaskTest, TheMaskHoldsOneReferenceOnEachVariantAndGivesThemBack) {
  engine::Mask* mask = NewMask("Mask", root);
  engine::Graphic* g = mask->graphic();
  engine::Material* drawn = g->materialForRendering();
  engine::Material* pop = Pop(mask);
  // Rebuilding hands out the same variants and keeps one reference each.
  EXPECT_EQ(g->materialForRendering(), drawn);
  // The material has been asked for twice by now; a reference taken on each request without giving
  // one back would show as 2.
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(drawn), 1);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(pop), 1);

  // Disabling must give back both references at once and take the pop material off the renderer,
  // or the graphic would go on clearing a bit it no longer writes.
  mask->SetEnabled(false);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(drawn), 0);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(pop), 0);
  EXPECT_EQ(g->canvasRenderer()->popMaterialCount(), 0);
  EXPECT_EQ(g->materialForRendering(), g->material());

  mask->SetEnabled(true);
  engine::Material* again = g->materialForRendering();
  // One variant that writes and one that pops.
  EXPECT_EQ(engine::StencilMaterial::Count(), 2);
  // Destroying at once runs the mask's clean-up within this call, so the counts can be checked
  // without stepping a frame. It covers the path where an enabled mask is destroyed without being
  // disabled first.
  engine::Object::DestroyImmediate(mask->gameObject());
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(again), 0);
  EXPECT_EQ(engine::StencilMaterial::Count(), 0);
}

TEST_F(MaskTest, GraphicsBelowAMaskRebuildTheirMaterialWhenItComesAndGoes) {
  engine::Mask* mask = NewMask("Mask", root);
  engine::Image* child = NewImage("Child", mask->gameObject());
  engine::Image* grandchild = NewImage("Grandchild", child->gameObject());
  // The control: a sibling outside the mask has no stencil depth to lose and must stay unmarked.
  engine::Image* beside = NewImage("Beside", root);
  Step();  // the canvas update pass clears every mark
  ASSERT_FALSE(child->IsMaterialDirty());
  mask->SetEnabled(false);
  EXPECT_TRUE(mask->graphic()->IsMaterialDirty());
  EXPECT_TRUE(child->IsMaterialDirty());
  EXPECT_TRUE(grandchild->IsMaterialDirty());
  EXPECT_FALSE(beside->IsMaterialDirty());
  // Clears the marks left by the disabling, so that the next check can only see those made by
  // enabling.
  Step();
  mask->SetEnabled(true);
  EXPECT_TRUE(grandchild->IsMaterialDirty());
  Step();
  // The update pass records the writing variant and the pop material on the mask's renderer.
  const engine::CanvasRenderer* r = mask->graphic()->canvasRenderer();
  EXPECT_EQ(r->GetMaterial(), mask->maskMaterial());
  EXPECT_EQ(r->GetPopMaterial(0), mask->unmaskMaterial());
}

}  // namespace
