// The facade's render textures, texture scaling, mip levels, raw images
// (pictures and navigation lines) and enumeration numbers, driven by
// tests/facade/scripts/LuaHelperTextures.lua.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/PngBytes.h"
#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "facade/LuaHelper.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using engine::GameObject;
using engine::RenderTextureFormat;
using engine::Texture2D;
using namespace Lumora::GameFramework;

// Runs the texture side of the facade from Lua: loading pictures into raw images, render textures,
// scaling, mip requests and the navigation line. Tests write their input files to the fixture's
// directory or build textures in memory, pass them in as Lua globals, and then inspect the engine
// objects. Several tests count the live objects before and after a script to show that a failing
// call creates nothing. Textures and materials made here are destroyed by the tests that own them.
class LuaHelperTexturesTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperTextures");
  }
  // Reads a Lua global as an engine pointer. The value is converted before the pop, and the pop
  // keeps the stack level across repeated calls.
  template <typename T>
  T* Get(const char* name) {
    lua_getglobal(state->L(), name);
    T* value = cobalt::lua::Convert<T*>::Get(state->L(), -1);
    lua_pop(state->L(), 1);
    return value;
  }
  // Binary mode keeps the bytes exactly as given, and the temporary stream closes the file before
  // the path is returned. An empty vector still creates a file, of length 0.
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (m_dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The height of 12 is relied on by the navigation-line test, which expects it to survive.
  engine::RawImage* NewRawImage() {
    engine::RectTransform* rt = ui_test::NewRect("Line", nullptr, {30, 12}, {});
    return rt->gameObject()->AddComponent<engine::RawImage>();
  }
};

TEST_F(LuaHelperTexturesTest, LoadRawImageIsFalseForNoPictureAndLeavesTheImageAlone) {
  engine::RawImage* image = NewRawImage();
  Texture2D* before = Texture2D::Create(3, 3);
  image->SetTexture(before);
  Set("image", image);
  state->SetGlobal("missing", (m_dir / "nothing.png").string());
  // Three ways to have no picture: a missing file, a file that is not a PNG, and an empty file.
  state->SetGlobal("garbage", WriteFile("garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
  state->SetGlobal("empty", WriteFile("empty.png", {}));
  // Counted after all the inputs exist, so a difference can come from the script run alone.
  const size_t objectsBefore = ObjectsLeft().size();
  Run("LoadRawImageFailures");
  EXPECT_EQ(image->texture(), before);
  EXPECT_EQ(before->width(), 3);
  EXPECT_EQ(ObjectsLeft().size(), objectsBefore) << "no texture is left behind by a failed decode";
}

TEST_F(LuaHelperTexturesTest, LoadRawImageShowsTheDecodedPictureAndLeavesTheOldTexture) {
  engine::RawImage* image = NewRawImage();
  Texture2D* before = Texture2D::Create(3, 3);
  image->SetTexture(before);
  Set("image", image);
  // Unequal sides make swapped width and height visible. Pixel (4, 6), checked below, is the last
  // one of a 5 by 7 picture.
  state->SetGlobal("picture", WriteFile("picture.png", testing_support::SolidPng(5, 7, 10, 20, 30)));
  Run("LoadRawImagePicture");
  Texture2D* shown = image->texture();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, before);
  EXPECT_EQ(shown->width(), 5);
  EXPECT_EQ(shown->height(), 7);
  EXPECT_EQ(engine::Color32(shown->GetPixel(4, 6)), engine::Color32(10, 20, 30, 255));
  EXPECT_EQ(before->width(), 3) << "the previous texture stays its owner's";
  // The raw image refers to its texture without owning it, so both the shown and the earlier one
  // are destroyed here.
  engine::Object::DestroyImmediate(shown);
  engine::Object::DestroyImmediate(before);
}

TEST_F(LuaHelperTexturesTest, TheSingleChannelRenderTextureFallsBackByDeviceSupport) {
  struct Row {
    bool r8;
    bool rfloat;
    RenderTextureFormat expected;
  };
  // All four combinations of support. R8 wins whenever it is available, RFloat is taken when R8 is
  // not, and the default format remains when neither is.
  const Row rows[] = {{true, true, RenderTextureFormat::R8},
                      {true, false, RenderTextureFormat::R8},
                      {false, true, RenderTextureFormat::RFloat},
                      {false, false, RenderTextureFormat::Default}};
  auto* cam = GameObject::Create("camera")->AddComponent<engine::Camera>();
  Set("cam", static_cast<engine::Component*>(cam));
  for (const Row& row : rows) {
    // Format support is static, so each row sets both switches and does not inherit one from the
    // row before.
    engine::RenderTexture::SetFormatSupported(RenderTextureFormat::R8, row.r8);
    engine::RenderTexture::SetFormatSupported(RenderTextureFormat::RFloat, row.rfloat);
    Run("RenderTexture");
    auto* rt = Get<engine::RenderTexture>("rt");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->format(), row.expected) << row.r8 << row.rfloat;
    EXPECT_EQ(rt->width(), 64);
    EXPECT_EQ(rt->height(), 32);
    EXPECT_EQ(rt->depth(), 16);
    // Releasing gives up the surface but not the object, which is why format and size can still be
    // read and the camera can still refer to it.
    EXPECT_FALSE(rt->IsCreated()) << "released";
    EXPECT_EQ(cam->targetRenderTexture(), rt);
    // Detached first, so the camera does not keep a pointer to the render texture destroyed next.
    cam->SetTargetRenderTexture(nullptr);
    engine::Object::DestroyImmediate(rt);
  }
}

TEST_F(LuaHelperTexturesTest, ScalingSamplesEachPixelsLowerLeftCorner) {
  // 2 x 2 source: bottom row 0 and 100 in red, top row 200 and 40.
  Texture2D* source = Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
  source->SetPixel(0, 0, engine::Color32(0, 0, 0, 255));
  source->SetPixel(1, 0, engine::Color32(100, 0, 0, 255));
  source->SetPixel(0, 1, engine::Color32(200, 0, 0, 255));
  source->SetPixel(1, 1, engine::Color32(40, 0, 0, 255));
  Set("source", source);
  Run("ScaleTexture");
  Texture2D* scaled = Get<Texture2D>("scaled");
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->format(), source->format());
  EXPECT_TRUE(scaled->hasMipChain());
  // The result is 4 by 4, so its levels are 4, 2 and 1 pixels wide, three in all.
  EXPECT_EQ(scaled->mipmapCount(), 3);
  EXPECT_EQ(scaled->uploadCount(), 1);
  // Sample points x / 4: 0 and 0.25 land on the first pixel's centre or
  // before it, 0.5 halfway, 0.75 on the second pixel's centre.
  const int expectedBottom[4] = {0, 0, 50, 100};
  // On a source 2 pixels wide, target column x samples at 2 * x / 4 - 0.5, measured from the first
  // pixel's centre: -0.5 (held at 0), 0, 0.5 and 1. Between red 0 and 100 that gives 0, 0, 50 and
  // 100.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(engine::Color32(scaled->GetPixel(x, 0)).r, expectedBottom[x]) << x;
  }
  // Row 3 samples the upper centre exactly, so columns 0 and 3 return the top row's two values
  // without blending.
  EXPECT_EQ(engine::Color32(scaled->GetPixel(0, 3)).r, 200);
  EXPECT_EQ(engine::Color32(scaled->GetPixel(3, 3)).r, 40);
  // Halfway in both directions each source pixel weighs a quarter: (0 + 100 + 200 + 40) / 4 = 85.
  EXPECT_EQ(engine::Color32(scaled->GetPixel(2, 2)).r, 85) << "the four centres blended";
  engine::Object::DestroyImmediate(scaled);
  engine::Object::DestroyImmediate(source);
}

TEST_F(LuaHelperTexturesTest, BadTexturesAndSizesRaiseBeforeAnythingChanges) {
  Texture2D* source = Texture2D::Create(2, 2);
  Texture2D* unreadable = Texture2D::Create(2, 2);
  unreadable->SetReadable(false);
  auto* cam = GameObject::Create("camera")->AddComponent<engine::Camera>();
  Set("source", source);
  Set("unreadable", unreadable);
  Set("cam", static_cast<engine::Component*>(cam));
  Set("image", NewRawImage());
  // The sources, camera and image already exist at this point, so an equal count afterwards means
  // that no call made a texture before it raised.
  const size_t objectsBefore = ObjectsLeft().size();
  Run("BadInput");
  EXPECT_EQ(ObjectsLeft().size(), objectsBefore);
  EXPECT_EQ(cam->targetRenderTexture(), nullptr);
}

TEST_F(LuaHelperTexturesTest, MipLevelOfTheMainTexture) {
  engine::Shader* shader = engine::Shader::Create("Test/Main", {"_MainTex"});
  engine::Material* mat = engine::Material::Create(shader);
  // Shares the shader but gets no main texture, for the case where there is nothing to set a mip
  // level on.
  engine::Material* bare = engine::Material::Create(shader);
  Texture2D* tex = Texture2D::Create(8, 8);
  mat->SetMainTexture(tex);
  Set("mat", mat);
  Set("bare", bare);
  Run("Mipmap");
  // An 8 by 8 texture has levels 0 to 3, so level 2 is within range.
  EXPECT_EQ(tex->requestedMipmapLevel(), 2);
  for (engine::Object* o : std::initializer_list<engine::Object*>{mat, bare, tex, shader}) {
    engine::Object::DestroyImmediate(o);
  }
}

TEST_F(LuaHelperTexturesTest, TheNavigationLineRunsAlongItsForwardAndTilesItsTexture) {
  engine::RawImage* image = NewRawImage();
  // Offset and height are set to unusual values to show that tiling changes the width of the
  // rectangle alone.
  image->SetUVRect({0.1f, 0.2f, 1.0f, 0.5f});
  Set("image", image);
  Run("NavigationLine");
  engine::RectTransform* rt = image->rectTransform();
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, 250.0f);
  EXPECT_FLOAT_EQ(rt->sizeDelta().y, 12.0f) << "the height is kept";
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -4.0f);
  const engine::Vector3 right = rt->Right();
  // The line's own right axis ends up pointing along world up, a quarter turn about z, so its
  // length runs in the given direction.
  EXPECT_NEAR(right.x, 0.0f, 1e-5f);
  EXPECT_NEAR(right.y, 1.0f, 1e-5f);
  EXPECT_NEAR(right.z, 0.0f, 1e-5f);
  // The length of 250 gives 2.5 repeats, here one for each 100 units.
  EXPECT_EQ(image->uvRect(), engine::Rect(0.1f, 0.2f, 2.5f, 0.5f));
}

TEST_F(LuaHelperTexturesTest, EnumerationValuesAsNumbers) { Run("EnumNumbers"); }

}  // namespace
