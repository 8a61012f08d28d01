// The scene components' exported members, driven by
// tests/facade/scripts/SceneComponents.lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Shader.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelperFixture.h"
#include "render/scene/ParticleTextureController.h"
#include "render/scene/RawImageClickController.h"
#include "render/scene/SimpleSpriteController.h"
#include "render/scene/Snow.h"
#include "render/scene/TilingPropertySetter.h"
#include "render/scene/SpriteDirect.h"

namespace {

using engine::GameObject;

class SceneComponentsLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("SceneComponents");
  }
  // The sprite covers the whole of its own 2 x 2 texture, with the pivot at the centre. Each call
  // makes a new sprite, so two of the same name are still told apart by pointer.
  engine::Sprite* NewSprite(const std::string& name) {
    engine::Sprite* s = engine::Sprite::Create(engine::Texture2D::Create(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
    s->SetName(name);
    return s;
  }
};

TEST_F(SceneComponentsLuaTest, DirectionsAndStatesFromTheScripts) {
  GameObject* root = GameObject::Create("unit");
  GameObject* child = GameObject::Create("c", root->transform());
  auto* direct = root->AddComponent<SpriteDirect>();
  direct->objects = {{child, SpriteDirect::ObjectType::Normal}};
  // Entry 0 stays empty and only entry 1 carries a position, so a child at y = 3 shows that the
  // script's choice reached index 1.
  direct->collects.resize(2);
  SpriteDirect::ChildDirectData moved;
  moved.mPos = {0, 3, 0};
  direct->collects[1].directs = {{1, {moved}}};
  Set("direct", direct);
  Run("SpriteDirect");
  EXPECT_EQ(recorded, (std::vector<std::string>{"2"}));
  EXPECT_EQ(child->transform()->LocalPosition().y, 3.0f);
  EXPECT_FALSE(root->activeSelf());
  // activeSelf is the object's own flag: a child merely hidden by its inactive parent would still
  // answer true here.
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(SceneComponentsLuaTest, BothSpriteForms) {
  GameObject* go = GameObject::Create("icon");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* icons = go->AddComponent<SimpleSpriteController>();
  // Indices 0 and 2 hold different sprites with the same name "a". The pointer comparison at the
  // end therefore tells which of them is shown: the later one, not the first match.
  engine::Sprite* last = NewSprite("a");
  icons->sprites = {NewSprite("a"), NewSprite("b"), last};
  Set("icons", icons);
  Run("SpriteByIndexAndName");
  EXPECT_EQ(renderer->sprite(), last);
}

TEST_F(SceneComponentsLuaTest, SharedSnowValuesTilingAndThePicture) {
  Run("SnowSharedValues");
  // ChangeSize is static, shared by every Snow and not tied to an object of this case, so it can
  // be read without making one.
  EXPECT_EQ(Snow::ChangeSize, 50.0f);

  GameObject* go = GameObject::Create("smoke");
  go->AddComponent<engine::ParticleSystem>();
  auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
  auto* material = engine::Material::Create(engine::Shader::Create("Particles/Additive"));
  // Tiling is in x and y, offset in z and w: 3 across, 1 up, no shift. The material is on the
  // renderer before the two components are added, so they find it whenever they first look.
  material->SetVector("_MainTex_ST", {3, 1, 0, 0});
  renderer->SetSharedMaterial(material);
  Set("setter", go->AddComponent<TilingPropertySetter>());
  Set("particles", go->AddComponent<ParticleTextureController>());
  Run("ParticleTiling");

  // The object gets a RectTransform in place of a plain transform, as a UI picture has. No camera
  // is made in this case.
  GameObject* raw = GameObject::Create("raw", nullptr, std::make_unique<engine::RectTransform>(), true);
  Set("picture", raw->AddComponent<Lumora::GameFramework::RawImageClickController>());
  Run("PictureWithoutSceneCamera");
  // The list is not cleared between the three scripts, so their entries stand in the order of the
  // runs; moving a Run call changes it.
  EXPECT_EQ(recorded, (std::vector<std::string>{"50", "6", "3", "0", "0,0"}));
}

}  // namespace
