// The shadow projection asset, the blob-shadow follower and the liquid
// bottle's surface: which entry is published, the height-held shrinking
// shadow, and the sloshing point with its plane, wave strength and level.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/scene/LiquidBottle.h"
#include "render/scene/ShadowConfig.h"
#include "render/scene/ShadowTransformController.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Checks published shadow values, a follower's height and scale, and the liquid surface computed
// for a container. Results are read where a shader would find them, in the global shader values
// and the renderer's material, and also from the components' own fields. The liquid tests build a
// bottle, step frames so that it simulates, and compare the plane, wave strength and surface point
// with the known box. Container also stores the renderer in the fixture, so it has to run before a
// test uses that pointer.
class ShadowsAndLiquidTest : public testing_support::CoreTest {
 protected:
  // A container whose world bounds span y 0..2 around (cx, 1, cz), with a
  // liquid material on a shader of that name.
  LiquidBottle* Container(const char* shaderName, Vector3 at = {}) {
    auto* go = GameObject::Create("bottle");
    go->transform()->SetPosition(at);
    auto* mesh = new engine::Mesh("box");
    // Two opposite corners are enough, since the mesh serves only for its bounds: centre (0, 1, 0)
    // and size 2 on each axis.
    mesh->SetVertices({{-1, 0, -1}, {1, 2, 1}});
    mesh->RecalculateBounds();
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::Create(engine::Shader::Create(shaderName)));
    // Added last, so the mesh and material are already in place when the bottle wakes on the
    // active object.
    auto* bottle = go->AddComponent<LiquidBottle>();
    // Offset and half size describe the same box as the mesh, in the container's own space.
    bottle->m_boundsOffset = {0, 1, 0};
    bottle->m_boundsHalfSize = {1, 1, 1};
    return bottle;
  }
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(ShadowsAndLiquidTest, TheFirstBuildEntryIsPublished) {
  // Each named record has a different multiplier, so 9 or 4 in place of 3 would reveal a wrong
  // pick. The string and the nameless record are dropped, leaving three of five.
  engine::Json data = engine::Json::parse(R"({"m_datas": [
      {"m_name": "Editor", "m_mul": 9, "m_matMV": [1,0,0,9, 0,1,0,0, 0,0,1,0, 0,0,0,1]},
      {"m_name": "Build", "m_mul": 3, "m_matMV": [1,0,0,5, 0,1,0,6, 0,0,1,7, 0,0,0,1],
       "m_matP": [2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1]},
      {"m_name": "Build", "m_mul": 4},
      "not a record", {"m_mul": 1}]})");
  ShadowConfig* config = ShadowConfig::FromJson(data);
  ASSERT_EQ(config->m_datas.size(), 3u) << "records without a name are left out";
  config->Publish();
  EXPECT_EQ(engine::Shader::GetGlobalInt("_ShadowMapMul"), 3);
  const engine::Matrix4x4 mv = engine::Shader::GetGlobalMatrix("_ShadowMatrixMV");
  // The sixteen numbers are read row by row: the fourth lands at (0, 3) as 5 and the twelfth at
  // (2, 3) as 7.
  EXPECT_FLOAT_EQ(mv(0, 3), 5.0f);
  EXPECT_FLOAT_EQ(mv(2, 3), 7.0f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalMatrix("_ShadowMatrixP")(1, 1), 2.0f);

  // Without this the 3 published above would remain and hide whether the second config wrote
  // something.
  engine::Shader::ClearGlobals();
  ShadowConfig* none = ShadowConfig::FromJson(engine::Json::parse(R"({"m_datas": [{"m_name": "build", "m_mul": 2}]})"));
  none->Publish();
  EXPECT_EQ(engine::Shader::GetGlobalInt("_ShadowMapMul"), 0) << "names compare exactly";
  ShadowConfig::ApplyRunTime();  // no loading module: nothing
  EXPECT_EQ(engine::Shader::GetGlobalInt("_ShadowMapMul"), 0);
}

TEST_F(ShadowsAndLiquidTest, TheShadowShrinksWithItsTargetsHeight) {
  struct Case {
    float height;
    float scale;
  };
  // The scale falls in a straight line and is held within 0 and 1. For a range of 5, height 2.5
  // gives 0.5, while 7 would give -0.4 and -1 would give 1.2 without the limits.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{2.5f, 0.5f}, Case{5.0f, 0.0f}, Case{7.0f, 0.0f}, Case{-1.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(ShadowTransformController::ScaleAt(5.0f, c.height), c.scale) << c.height;
  }
  auto* target = GameObject::Create("unit");
  // As a child the shadow is carried along when the target rises, so the follower has to set its
  // world height back to keepPosY.
  auto* shadow = GameObject::Create("shadow", target->transform());
  auto* follow = shadow->AddComponent<ShadowTransformController>();
  follow->keepPosY = 0.1f;
  ASSERT_EQ(follow->target.Get(), target->transform()) << "the parent by default";
  target->transform()->SetPosition({3, 2.5f, 4});
  Step();
  EXPECT_NEAR(shadow->transform()->Position().y, 0.1f, 1e-5f);
  EXPECT_NEAR(shadow->transform()->Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(shadow->transform()->LocalScale().x, 0.5f, 1e-5f);

  // A range of 0 turns scaling off and so avoids dividing by it. The 0.5 from the previous frame
  // stays, where a range of 5 would give 0.2 at height 4.
  follow->maxHeight = 0.0f;
  target->transform()->SetPosition({3, 4.0f, 4});
  Step();
  EXPECT_NEAR(shadow->transform()->Position().y, 0.1f, 1e-5f) << "the height is still held";
  EXPECT_NEAR(shadow->transform()->LocalScale().x, 0.5f, 1e-5f) << "the scale is left as it was";
}

TEST_F(ShadowsAndLiquidTest, AContainerAtRestSettlesWithALevelSurface) {
  LiquidBottle* bottle = Container("Td/LiquidBottle", {2, 0, 3});
  Step(5);
  engine::Material* mat = renderer->material();
  const Vector4 plane = mat->GetVector("_Plane");
  EXPECT_NEAR(plane.x, 0.0f, 1e-5f);
  EXPECT_NEAR(plane.y, 1.0f, 1e-5f);
  // The published w is the normal dotted with the surface point, here 1 times height 1. Its sign
  // is opposite to that of the planes passed to GetBoundsPlaneCenter.
  EXPECT_NEAR(plane.w, 1.0f, 1e-5f) << "half way up the bounds";
  EXPECT_FLOAT_EQ(mat->GetFloat("_WaveStrength"), 0.0f);
  EXPECT_FLOAT_EQ(mat->GetFloat("_MinY"), 0.0f);
  EXPECT_NEAR(bottle->surfacePoint().x, 2.0f, 1e-4f);
  EXPECT_NEAR(bottle->surfacePoint().z, 3.0f, 1e-4f);
}

TEST_F(ShadowsAndLiquidTest, AFullContainerSkipsTheSimulation) {
  LiquidBottle* bottle = Container("Td/LiquidBottle");
  bottle->m_lerp = 1.0f;
  Step();
  const Vector3 reset = bottle->m_position;
  // A turn like this would set a simulated surface moving, so an unchanged point and a level plane
  // show that the simulation was skipped.
  bottle->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 40));
  Step();
  const Vector4 plane = renderer->material()->GetVector("_Plane");
  EXPECT_NEAR(plane.y, 1.0f, 1e-5f);
  EXPECT_NEAR(plane.w, bottle->surfacePoint().y, 1e-5f);
  EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_WaveStrength"), 0.0f);
  EXPECT_EQ(bottle->m_position, reset) << "the point stays where the reset put it";
}

TEST_F(ShadowsAndLiquidTest, APointPushedTooFarIsPulledBackWithTheFullTilt) {
  LiquidBottle* bottle = Container("Td/LiquidBottle");
  // The first frame lets the bottle set itself up, so the displacement below is not overwritten by
  // that.
  Step();
  const Vector3 c = renderer->bounds().center;
  // Thirty units is far beyond m_maxLength. One frame must bring the point back to that distance,
  // with wave strength and tilt at their limits.
  bottle->m_position = c + Vector3(-30, 0, 0);
  Step();
  EXPECT_NEAR((bottle->m_position - c).Magnitude(), bottle->m_maxLength, 1e-3f);
  EXPECT_NEAR(renderer->material()->GetFloat("_WaveStrength"), 1.0f, 1e-5f);
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
  // hence the clamp. The factor below turns radians into degrees, the unit of m_maxAngle.
  const float tilt = std::acos(std::clamp(Vector3::Dot(bottle->surfaceNormal(), Vector3::Up()), -1.0f, 1.0f));
  EXPECT_NEAR(tilt * 57.29578f, bottle->m_maxAngle, 0.01f);
}

TEST_F(ShadowsAndLiquidTest, ALevelOutsideTheBoxFindsNoEdge) {
  // Standing at x and z of 5 keeps the zero vector returned for no edge distinct from a real
  // centre.
  LiquidBottle* bottle = Container("Td/LiquidBottle", {5, 0, 5});
  Step();
  EXPECT_EQ(bottle->GetBoundsPlaneCenter({0, 1, 0, -10.0f}), Vector3::Zero());
  // These planes satisfy normal · point + w = 0, so w of -1 means height 1, inside the box from 0
  // to 2, and -10 means height 10, above it.
  const Vector3 inside = bottle->GetBoundsPlaneCenter({0, 1, 0, -1.0f});
  EXPECT_NEAR(inside.x, 5.0f, 1e-5f);
  EXPECT_NEAR(inside.z, 5.0f, 1e-5f);
  Vector3 hit;
  EXPECT_FALSE(LiquidBottle::LinePlaneIntersection({0, 0, 0}, {1, 0, 0}, {0, 1, 0, -1}, hit)) << "parallel";
  // The line runs up the y axis and meets the plane at height 1, half way to its second point.
  EXPECT_TRUE(LiquidBottle::LinePlaneIntersection({0, 0, 0}, {0, 2, 0}, {0, 1, 0, -1}, hit));
  EXPECT_FLOAT_EQ(hit.y, 1.0f);
}

TEST_F(ShadowsAndLiquidTest, AnotherShaderReceivesNothing) {
  // The shader's name decides whether the bottle writes to the material; the rest of the setup is
  // the same as in the other tests.
  LiquidBottle* bottle = Container("Td/Water");
  Step(2);
  EXPECT_FALSE(renderer->material()->HasProperty("_Plane"));
  EXPECT_EQ(renderer->material()->GetVector("_Plane"), Vector4());
  EXPECT_NEAR(bottle->surfacePoint().y, 1.0f, 1e-4f) << "the simulation still runs";
}

TEST_F(ShadowsAndLiquidTest, ASkinnedContainerFollowsItsRootBoneAfterTheFirstEnable) {
  auto* go = GameObject::Create("skin");
  auto* bone = GameObject::Create("bone");
  // The bone is turned while the skin's own object is not, so the stored rotation tells which
  // transform was followed.
  bone->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
  skin->SetRootBone(bone->transform());
  skin->SetLocalBounds(engine::Bounds({0, 1, 0}, {2, 2, 2}));
  skin->SetSharedMaterial(engine::Material::Create(engine::Shader::Create("Td/LiquidBottle")));
  auto* bottle = go->AddComponent<LiquidBottle>();
  EXPECT_EQ(bottle->m_rotation, engine::Quaternion::Identity()) << "the own transform's before the first frame";
  Step();
  EXPECT_TRUE(bottle->m_isSkin);
  // Enabling reads the rotation again. By now the first frame has set m_isSkin, so it comes from
  // the root bone.
  bottle->SetEnabled(false);
  bottle->SetEnabled(true);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared.
  EXPECT_NEAR(std::abs(engine::Quaternion::Dot(bottle->m_rotation, bone->transform()->Rotation())), 1.0f, 1e-5f);
}

}  // namespace
