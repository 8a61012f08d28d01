// The baked configuration index: first-wins filing, the clip and region
// lookups with their errors, and the effect joints' frame blending.
#include "fx/gpuanim/GPURuntimeAnimConfigs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fx/gpuanim/GPUAnimTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Json;
using engine::Matrix4x4;
using engine::Vector4;

std::shared_ptr<const GPUBakedAnimConfig> Parse(const Json& data) { return GPUBakedAnimConfig::FromJson(data); }

Matrix4x4 Translation(float x) { return Matrix4x4::Translate({x, 0, 0}); }

TEST(GPUBakedAnimConfigTest, ReadsTheRecordsAndSkipsDamagedOnes) {
  Json data = gpuanim_test::ModelJson();
  data["texConfigs"].push_back("not a record");
  data["clipConfigs"][0]["frameCount"] = "five";
  data["clipConfigs"][1]["frameCount"] = 1e12;
  auto config = Parse(data);
  EXPECT_EQ(config->modelName, "soldier");
  ASSERT_EQ(config->texConfigs.size(), 6u);
  EXPECT_EQ(config->texConfigs[1].baseXPos, 0.5f);
  EXPECT_EQ(config->texConfigs[1].animTextureArrayIdx, 2);
  EXPECT_EQ(config->texConfigs[1].vertPosRange, engine::Vector2(-1, 2));
  EXPECT_EQ(config->texConfigs[3].configType, ConfigType::Rig);
  ASSERT_EQ(config->clipConfigs.size(), 3u);
  EXPECT_EQ(config->clipConfigs[0].frameCount, 0) << "a text is no number";
  EXPECT_EQ(config->clipConfigs[1].frameCount, 0) << "beyond an int";
  EXPECT_TRUE(config->clipConfigs[0].loop);
  EXPECT_FALSE(config->clipConfigs[2].loop);
  EXPECT_EQ(config->allBones, (std::vector<std::string>{"root", "hand"}));
  ASSERT_EQ(config->vfxJointConfigs.size(), 1u);
  EXPECT_EQ(config->vfxJointConfigs[0].jointMatrix[0].frameMatrix[3].localToWorldMatrix, Translation(3));
  EXPECT_TRUE(Parse(Json::array())->texConfigs.empty());
}

TEST(GPURuntimeAnimConfigsTest, FirstElementWinsAtEveryLevel) {
  Json data = gpuanim_test::ModelJson();
  Json second = data["texConfigs"][0];
  second["baseXPos"] = 0.9;
  data["texConfigs"].push_back(second);
  Json clip = data["clipConfigs"][0];
  clip["duration"] = 9;
  data["clipConfigs"].push_back(clip);
  Json joints = data["vfxJointConfigs"][0];
  joints["jointMatrix"][0]["frameMatrix"] = gpuanim_test::FrameList(2);
  joints["jointMatrix"].push_back({{"vfxJointName", "v_hit"}, {"frameMatrix", gpuanim_test::FrameList(5)}});
  data["vfxJointConfigs"].push_back(joints);

  GPURuntimeAnimConfigs index;
  auto config = Parse(data);
  index.AddGPUBakedAnimConfig(7, config);
  index.AddGPUBakedAnimConfig(7, config);
  ASSERT_EQ(index.hash2PrefabConfig.size(), 1u);
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  ASSERT_TRUE(index.GetPrefabAnimConfig(7, prefab));
  EXPECT_FALSE(index.GetPrefabAnimConfig(8, prefab));
  ASSERT_TRUE(index.GetPrefabAnimConfig(7, prefab));

  const GPUBakedAnimConfigElem* elem = nullptr;
  ASSERT_TRUE(prefab->GetAnimTexConfig("body", "idle").GetConfig(ConfigType::Vert, elem));
  EXPECT_EQ(elem->baseXPos, 0.25f) << "the first region of mesh, clip and type";
  EXPECT_FALSE(prefab->GetAnimTexConfig("body", "idle").GetConfig(ConfigType::Normal, elem));
  const ClipConfigElem* found = nullptr;
  ASSERT_TRUE(prefab->GetClipConfig("idle", found));
  EXPECT_EQ(found->duration, 2.0f) << "the first clip of a name";
  EXPECT_FALSE(prefab->GetClipConfig("walk", found));
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_fire", 1.0f), Translation(4)) << "the second table is ignored whole";
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_hit", 1.0f), Matrix4x4::Identity());
}

TEST(GPURuntimeAnimConfigsTest, MissingRegionsFailWithTheirNames) {
  GPURuntimeAnimConfigs index;
  index.AddGPUBakedAnimConfig(1, Parse(gpuanim_test::ModelJson()));
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  ASSERT_TRUE(index.GetPrefabAnimConfig(1, prefab));
  const GPURuntimeAnimConfig_MeshOrRig* mesh = nullptr;
  EXPECT_TRUE(prefab->GetMeshAnimConfig("", mesh)) << "the rig files under the empty name";
  try {
    prefab->GetAnimTexConfig("cape", "idle");
    FAIL() << "no mesh entry";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "mesh anim config for mesh cape is missing");
  }
  try {
    prefab->GetAnimTexConfig("body", "walk");
    FAIL() << "no clip entry";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "anim config for anim walk is missing");
  }
}

TEST(GPURuntimeAnimConfigsTest, ARepeatedJointNameIsADuplicateKey) {
  Json data = gpuanim_test::ModelJson();
  data["vfxJointConfigs"][0]["jointMatrix"].push_back(data["vfxJointConfigs"][0]["jointMatrix"][0]);
  GPURuntimeAnimConfigs index;
  EXPECT_THROW(index.AddGPUBakedAnimConfig(1, Parse(data)), std::invalid_argument);
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  ASSERT_TRUE(index.GetPrefabAnimConfig(1, prefab));
  EXPECT_TRUE(prefab->name2VfxFrameMatrix.empty());
}

TEST(GPURuntimeAnimConfigsTest, JointMatricesBlendBetweenBakedFrames) {
  GPURuntimeAnimConfigs index;
  index.AddGPUBakedAnimConfig(1, Parse(gpuanim_test::ModelJson()));
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  ASSERT_TRUE(index.GetPrefabAnimConfig(1, prefab));
  auto x = [&](float t) { return prefab->GetVfxJointMatrix("idle", "v_fire", t).GetColumn(3).x; };
  // 5 frames: c = 4t.
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_fire", 0.5f), Translation(2)) << "exactly frame 2";
  EXPECT_FLOAT_EQ(x(0.6f), 2.4f) << "frame 2 blended 0.4 towards frame 3";
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_fire", 0.0f), Translation(0));
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_fire", 1.0f), Translation(4));
  EXPECT_NEAR(x(0.75f - 1e-4f), 3.0f, 1e-3f) << "continuous through a frame boundary";
  EXPECT_NEAR(x(0.75f + 1e-4f), 3.0f, 1e-3f);
  EXPECT_EQ(x(1.5f), 4.0f) << "t is clamped";
  EXPECT_EQ(x(-1.0f), 0.0f);
  EXPECT_EQ(prefab->GetVfxJointMatrix("run", "v_fire", 0.5f), Matrix4x4::Identity()) << "no joint table";
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_hit", 0.5f), Matrix4x4::Identity()) << "no such joint";
}

TEST(GPURuntimeAnimConfigsTest, FramesBeyondTheArrayAreClamped) {
  Json data = gpuanim_test::ModelJson();
  data["clipConfigs"][0]["frameCount"] = 9;  // more than the 5 baked
  data["vfxJointConfigs"].push_back(
      {{"clipName", "walk"}, {"jointMatrix", {{{"vfxJointName", "v_fire"}, {"frameMatrix", gpuanim_test::FrameList(3)}}}}});
  GPURuntimeAnimConfigs index;
  index.AddGPUBakedAnimConfig(1, Parse(data));
  GPURuntimeAnimConfig_Prefab* prefab = nullptr;
  ASSERT_TRUE(index.GetPrefabAnimConfig(1, prefab));
  EXPECT_EQ(prefab->GetVfxJointMatrix("idle", "v_fire", 1.0f), Translation(4));
  EXPECT_FLOAT_EQ(prefab->GetVfxJointMatrix("walk", "v_fire", 0.75f).GetColumn(3).x, 1.5f)
      << "without a clip record the array's length is the frame count";
}

TEST(GPURuntimeAnimConfigsTest, MatrixLerpBlendsRawEntries) {
  const Matrix4x4 a = Matrix4x4::Identity();
  const Matrix4x4 b = Matrix4x4::Scale({3, 3, 3});
  const Matrix4x4 half = GPURuntimeAnimConfig_Prefab::MatrixLerp(a, b, 0.5f);
  EXPECT_EQ(half.GetColumn(0), Vector4(2, 0, 0, 0));
  EXPECT_EQ(GPURuntimeAnimConfig_Prefab::MatrixLerp(a, b, 2.0f), b);
  EXPECT_EQ(GPURuntimeAnimConfig_Prefab::MatrixLerp(a, b, -1.0f), a);
}

}  // namespace
