// The recorded instanced draws of a frame, the global "_Time" vector,
// property blocks, material snapshots, the built-in quad and the sprite's
// corner UVs.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/Graphics.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Texture2DArray.h"
#include "engine/Time.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"

namespace {

using namespace engine;

// Each test reaches the engine through static calls: Graphics records instanced draws, Shader
// holds the global vectors, and the fixture's Step moves the frames on. A draw made after a Step
// can be read from Graphics::InstancedDraws() until the next Step, so the tests that draw go in
// the order step, draw, check. A record keeps its own copy of the material values, and it must
// read the same whether it is new or reused. The remaining tests cover the game-time vector, the
// shared quad mesh, a sprite's corner UVs and adding components by type name.
class InstancedDrawTest : public testing_support::EngineTest {};

TEST_F(InstancedDrawTest, DrawsAreRecordedForTheirFrameWithSnapshots) {
  Mesh* quad = BuiltinMeshes::Get("Quad.fbx");
  ASSERT_NE(quad, nullptr);
  Material* material = Material::Create("Trees", nullptr);
  material->SetFloat("_Cutoff", 0.5f);
  MaterialPropertyBlock block;
  const Vector4 values[3] = {Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 9, 9, 9)};
  block.SetVectorArray("_Fade", values, 3);
  const Matrix4x4 matrices[2] = {Matrix4x4::Translate(Vector3(1, 0, 0)), Matrix4x4::Translate(Vector3(2, 0, 0))};
  // Starts a frame with an empty list, so the size check below counts only the calls that follow.
  Step();
  Graphics::DrawMeshInstanced(quad, 0, material, matrices, 2, &block, ShadowCastingMode::Off, false, 3);
  Graphics::DrawMeshInstanced(quad, 0, material, matrices, 0, &block);     // nothing to draw
  Graphics::DrawMeshInstanced(nullptr, 0, material, matrices, 1, &block);  // no mesh
  // Changed after the draw: the record must still read 0.5, not 0.9.
  material->SetFloat("_Cutoff", 0.9f);
  // Slot 0 gets the value it already holds, so the later checks on this block are about its length
  // staying 3 when only 1 value is passed.
  block.SetVectorArray("_Fade", values, 1);
  // Three calls leave one record, since a count of 0 and a null mesh are both dropped. It is an
  // ASSERT because the next line indexes the list.
  ASSERT_EQ(Graphics::InstancedDraws().size(), 1u);
  const InstancedDraw& draw = Graphics::InstancedDraws()[0];
  EXPECT_EQ(draw.count, 2);
  EXPECT_EQ(draw.matrices[1], matrices[1]);
  EXPECT_EQ(draw.material.GetFloat("_Cutoff"), 0.5f) << "the material as it was";
  // The snapshot copies the values but still points back at the live material it was taken from.
  EXPECT_EQ(draw.material.source.Get(), material);
  EXPECT_EQ(draw.properties.GetVectorArray("_Fade")[0], values[0]);
  EXPECT_EQ(draw.castShadows, ShadowCastingMode::Off);
  EXPECT_FALSE(draw.receiveShadows);
  EXPECT_EQ(draw.layer, 3);
  // A shorter array overwrites the front and keeps the length.
  EXPECT_EQ(block.GetVectorArray("_Fade").size(), 3u);
  EXPECT_EQ(block.GetVectorArray("_Fade")[2], values[2]);
  // An array that was never set reads as empty, so callers can ask without checking first.
  EXPECT_TRUE(block.GetVectorArray("_Offset").empty());
  Step();
  EXPECT_TRUE(Graphics::InstancedDraws().empty()) << "a new frame forgets the last one's draws";
}

TEST_F(InstancedDrawTest, BlocksCarryMatricesAndArraysDrawsTheirLightProbeMode) {
  MaterialPropertyBlock block;
  const int slice = Shader::PropertyToID("_TexArrayIdx");
  // Set by id and read by name on the next line: both must lead to one value.
  block.SetInt(slice, 3);
  EXPECT_EQ(block.GetInt("_TexArrayIdx"), 3);
  EXPECT_EQ(block.GetMatrix("_Root"), Matrix4x4::Identity()) << "never set";
  block.SetMatrix(Shader::PropertyToID("_Root"), Matrix4x4::Translate(Vector3(1, 2, 3)));
  EXPECT_EQ(block.GetMatrix("_Root"), Matrix4x4::Translate(Vector3(1, 2, 3)));
  const Matrix4x4 bones[2] = {Matrix4x4::Scale(Vector3(2, 2, 2)), Matrix4x4::Identity()};
  block.SetMatrixArray("_Bones", bones, 2);
  // bones + 1 is the identity matrix, and it lands in slot 0 over the scale by 2. Slot 1 is not
  // touched.
  block.SetMatrixArray("_Bones", bones + 1, 1);
  ASSERT_EQ(block.GetMatrixArray("_Bones").size(), 2u) << "keeps its length";
  EXPECT_EQ(block.GetMatrixArray("_Bones")[0], Matrix4x4::Identity());
  // The emptied block is still passed to the draw below, which must be recorded all the same.
  block.Clear();
  EXPECT_TRUE(block.isEmpty());

  Material* material = Material::Create("Crowd", nullptr);
  Texture2DArray* positions = Texture2DArray::Create("positions", 64, 32, 4);
  material->SetTextureArray("_VertPosTex", positions);
  EXPECT_EQ(material->GetTextureArray("_VertPosTex"), positions);
  EXPECT_TRUE(material->HasProperty("_VertPosTex"));
  EXPECT_EQ(Material::Create(*material)->GetTextureArray("_VertPosTex"), positions) << "copies take it";
  Step();
  const Matrix4x4 one[1] = {Matrix4x4::Identity()};
  // The light probe mode is the last parameter, so the shadow arguments and layer 0 have to be
  // spelled out before it.
  Graphics::DrawMeshInstanced(BuiltinMeshes::Get("Quad.fbx"), 0, material, one, 1, &block, ShadowCastingMode::On,
                              true, 0, LightProbeUsage::Off);
  ASSERT_EQ(Graphics::InstancedDraws().size(), 1u);
  EXPECT_EQ(Graphics::InstancedDraws()[0].lightProbeUsage, LightProbeUsage::Off);
  EXPECT_EQ(Graphics::InstancedDraws()[0].material.GetTextureArray("_VertPosTex"), positions);
}

// The first frame fills two records, then two more frames draw different things in the same
// positions. A leftover material value, matrix or property from an earlier frame would show up in
// the checks.
TEST_F(InstancedDrawTest, ANewFramesDrawsAreRecordedAfreshInLastFramesRecords) {
  Mesh* quad = BuiltinMeshes::Get("Quad.fbx");
  Material* trees = Material::Create("Trees", nullptr);
  trees->SetFloat("_Cutoff", 0.5f);
  Material* rocks = Material::Create("Rocks", nullptr);
  const Matrix4x4 matrices[3] = {Matrix4x4::Translate(Vector3(1, 0, 0)), Matrix4x4::Translate(Vector3(2, 0, 0)),
                                 Matrix4x4::Translate(Vector3(3, 0, 0))};
  const Vector4 values[3] = {Vector4(1, 1, 1, 1), Vector4(2, 2, 2, 2), Vector4(3, 3, 3, 3)};
  const float floats[2] = {7, 8};
  MaterialPropertyBlock wide;
  wide.SetVectorArray("_Fade", values, 3);
  wide.SetFloatArray("_Index", floats, 2);
  MaterialPropertyBlock narrow;
  // Shares "_Fade" with the wide block but has one value, not three. Setting a shorter array keeps
  // the old length, so a record reused without clearing would still report three.
  narrow.SetVectorArray("_Fade", values, 1);
  MaterialPropertyBlock other;
  other.SetFloat("_Alpha", 0.25f);
  Step();
  // Position 0 now holds a material with "_Cutoff", three matrices and the wide block, all of
  // which the next frame's first draw has to replace with less.
  Graphics::DrawMeshInstanced(quad, 0, trees, matrices, 3, &wide);
  Graphics::DrawMeshInstanced(quad, 0, rocks, matrices, 2, &narrow);
  // Each frame draws into last frame's records, in either order: what they
  // held before must not show.
  for (int frame = 0; frame < 2; ++frame) {
    Step();
    // matrices + 2 passes only the third matrix, the move by (3, 0, 0). The second pass has no
    // material at all.
    Graphics::DrawMeshInstanced(quad, 0, frame == 0 ? rocks : nullptr, matrices + 2, 1, &narrow);
    // Unlike a null mesh, a null material or a null block does not stop the draw from being
    // recorded.
    Graphics::DrawMeshInstanced(quad, 0, nullptr, matrices, 2, frame == 0 ? nullptr : &other);
    // The third draw goes one past the two records of the opening frame, so the list has to grow
    // in the first pass.
    Graphics::DrawMeshInstanced(quad, 0, trees, matrices, 3, &wide);
    const auto& draws = Graphics::InstancedDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].material.source.Get(), frame == 0 ? rocks : nullptr);
    EXPECT_EQ(draws[0].material.name, frame == 0 ? "Rocks" : "");
    // Rocks sets no floats, so a value here could only come from the trees draw that held this
    // position before.
    EXPECT_TRUE(draws[0].material.floats.empty());
    ASSERT_EQ(draws[0].matrices.size(), 1u);
    EXPECT_EQ(draws[0].matrices[0], matrices[2]);
    EXPECT_EQ(draws[0].properties.GetVectorArray("_Fade").size(), 1u);
    EXPECT_TRUE(draws[0].properties.GetFloatArray("_Index").empty());
    EXPECT_EQ(draws[1].material.source.Get(), nullptr);
    EXPECT_EQ(draws[1].count, 2);
    EXPECT_EQ(draws[1].properties.isEmpty(), frame == 0);
    // A float that was never set reads 0, which is what the draw without a block must give.
    EXPECT_EQ(draws[1].properties.GetFloat("_Alpha"), frame == 0 ? 0.0f : 0.25f);
    EXPECT_EQ(draws[2].material.GetFloat("_Cutoff"), 0.5f);
    ASSERT_EQ(draws[2].properties.GetVectorArray("_Fade").size(), 3u);
    EXPECT_EQ(draws[2].properties.GetVectorArray("_Fade")[2], values[2]);
    EXPECT_EQ(draws[2].properties.GetFloatArray("_Index")[1], 8.0f);
  }
}

TEST_F(InstancedDrawTest, TheTimeVectorFollowsTheScaledGameTime) {
  Step(3, 0.5f);
  // Three steps of 0.5 make t = 1.5, and the vector holds t / 20, t, 2t and 3t: 0.075, 1.5, 3 and
  // 4.5.
  EXPECT_EQ(Shader::GetGlobalVector("_Time"), Vector4(1.5f / 20.0f, 1.5f, 3.0f, 4.5f));
  Time::SetTimeScale(2.0f);
  Step(1, 0.5f);
  // At scale 2 a step of 0.5 adds 1.0, so 1.5 becomes 2.5.
  EXPECT_FLOAT_EQ(Shader::GetGlobalVector("_Time").y, 2.5f);
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(Shader::PropertyToID("_Time"), Shader::PropertyToID("_Time"));
  EXPECT_NE(Shader::PropertyToID("_Time"), Shader::PropertyToID("_Fade"));
  EXPECT_EQ(Shader::IDToProperty(Shader::PropertyToID("_Fade")), "_Fade");
}

TEST_F(InstancedDrawTest, TheQuadAndTheSpriteCorners) {
  Mesh* quad = BuiltinMeshes::Get("Quad.fbx");
  // Asking twice gives the same mesh object, not an equal copy; a name that is not known gives
  // null.
  EXPECT_EQ(quad, BuiltinMeshes::Get("Quad.fbx"));
  EXPECT_EQ(BuiltinMeshes::Get("Cube.fbx"), nullptr);
  EXPECT_EQ(quad->bounds().center, Vector3(0, 0, 0));
  EXPECT_EQ(quad->bounds().Size(), Vector3(1, 1, 0));
  Texture2D* texture = Texture2D::Create(200, 100);
  // In a 200 x 100 texture, u runs from 50 / 200 = 0.25 to 150 / 200 = 0.75, and v from 25 / 100 =
  // 0.25 to 75 / 100 = 0.75.
  Sprite* sprite = Sprite::Create(texture, Rect(50, 25, 100, 50), Vector2(0.5f, 0.5f));
  const auto uv = sprite->uvPoints();
  EXPECT_EQ(uv[0], Vector2(0.25f, 0.75f));  // top-left
  EXPECT_EQ(uv[1], Vector2(0.75f, 0.75f));  // top-right
  EXPECT_EQ(uv[2], Vector2(0.25f, 0.25f));  // bottom-left
  EXPECT_EQ(uv[3], Vector2(0.75f, 0.25f));  // bottom-right
}

TEST_F(InstancedDrawTest, TemplatesCanCarryMeshRenderers) {
  for (const char* name : {"MeshFilter", "MeshRenderer"}) {
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(name);
    ASSERT_NE(info, nullptr) << name;
    auto* go = GameObject::Create("tile");
    // The component is added through the registry entry alone, so the code here needs its name but
    // not its C++ type.
    Component* added = info->add(*go);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TypeName(), name);
  }
}

}  // namespace
