#include "engine/Material.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"

namespace {

class MaterialDescriptionTest : public testing_support::EngineTest {};

TEST_F(MaterialDescriptionTest, ADescriptionGivesItsShaderPropertiesAndTextures) {
  engine::Texture2D* atlas = engine::Texture2D::Create(4, 4);
  engine::SetAssetResolver([atlas](std::string_view path, std::string_view type) -> engine::Object* {
    return path == "ui/emoji/emoji_atlas.png" && type == "Texture2D" ? atlas : nullptr;
  });
  const engine::Json d = engine::Json::parse(R"({"kind": "Material", "shader": "UI/Emoji",
      "floats": {"_Cutoff": 0.5, "_Bad": "x"}, "colors": {"_Color": [1, 0, 0, 1], "_Short": [1, 0]},
      "vectors": {"_Offset": [1, 2, 3, 4]}, "keywords": ["EMOJI", 3], "renderQueue": 3100,
      "textures": {"_MainTex": "ui/emoji/emoji_atlas.png", "_Missing": "nowhere.png"}})");
  ASSERT_TRUE(engine::Material::IsDescription(d));
  engine::Material* m = engine::Material::FromJson("emoji_mat", d);
  engine::SetAssetResolver(nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Name(), "emoji_mat");
  ASSERT_NE(m->shader(), nullptr);
  EXPECT_EQ(m->shader()->Name(), "UI/Emoji");
  EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.5f);
  EXPECT_FALSE(m->HasProperty("_Bad"));
  EXPECT_TRUE(m->GetColor("_Color").Equals(engine::Color(1, 0, 0, 1)));
  EXPECT_FALSE(m->HasProperty("_Short"));
  EXPECT_EQ(m->GetVector("_Offset"), engine::Vector4(1, 2, 3, 4));
  EXPECT_TRUE(m->IsKeywordEnabled("EMOJI"));
  EXPECT_EQ(m->shaderKeywords().size(), 1u);
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_EQ(m->mainTexture(), atlas);
  EXPECT_EQ(m->GetTexture("_Missing"), nullptr);
  // A second material of the shader finds the same shader.
  EXPECT_EQ(engine::Material::FromJson("again", d)->shader(), m->shader());

  for (const char* other : {R"({"kind": "Shader", "name": "x"})", R"([1, 2])", R"({"shader": "x"})"}) {
    const engine::Json j = engine::Json::parse(other);
    EXPECT_FALSE(engine::Material::IsDescription(j)) << other;
    EXPECT_EQ(engine::Material::FromJson("n", j), nullptr) << other;
  }
}

}  // namespace
