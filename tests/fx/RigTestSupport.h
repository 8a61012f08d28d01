// Bone-texture rigs on synthetic RGBA-half textures: a bone's pose is
// written as the three texels of its 3 x 4 local matrix, rigs are built on
// inactive objects so that Awake sees their fields, and ticks are driven by
// hand (OnUpdate) or through the engine's frames and the 30 Hz updater.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/JobSystem.h"
#include "engine/Quaternion.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/avatar/AvatarRigConfig.h"
#include "fx/avatar/AvatarRigUpdater.h"

namespace rig_testing {

using Lumora::GameFramework::AvatarRig;
using Lumora::GameFramework::AvatarRigConfig;
using Lumora::GameFramework::AvatarRigUpdater;
using engine::GameObject;
using engine::Quaternion;
using engine::Texture2D;
using engine::Transform;
using engine::Vector3;

struct Pose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  Vector3 scale = Vector3::One();
};

// The three texels of a bone at (x, y): rows of its local matrix.
inline void WriteBone(Texture2D* texture, int x, int y, const Pose& pose) {
  const Vector3 ax = pose.rotation * Vector3::Right() * pose.scale.x;
  const Vector3 ay = pose.rotation * Vector3::Up() * pose.scale.y;
  const Vector3 az = pose.rotation * Vector3::Forward() * pose.scale.z;
  texture->SetPixel(x, y, {ax.x, ay.x, az.x, pose.position.x});
  texture->SetPixel(x + 1, y, {ax.y, ay.y, az.y, pose.position.y});
  texture->SetPixel(x + 2, y, {ax.z, ay.z, az.z, pose.position.z});
}

// A pose that differs per bone, row and column, exactly representable in half.
inline Pose PoseAt(int bone, int row, int column = 0) {
  Pose p;
  p.position = {static_cast<float>(bone) + 0.5f, static_cast<float>(row) * 0.25f, static_cast<float>(column) * 2.0f};
  p.rotation = Quaternion::Euler(0.0f, static_cast<float>(30 * bone + 10 * row + 5 * column), 0.0f);
  return p;
}

inline void ExpectPose(const Transform* t, const Pose& pose, float tolerance = 0.01f) {
  EXPECT_NEAR(t->LocalPosition().x, pose.position.x, tolerance);
  EXPECT_NEAR(t->LocalPosition().y, pose.position.y, tolerance);
  EXPECT_NEAR(t->LocalPosition().z, pose.position.z, tolerance);
  EXPECT_LT(Quaternion::Angle(t->LocalRotation(), pose.rotation), 0.5f);
  EXPECT_NEAR(t->LocalScale().x, pose.scale.x, tolerance);
  EXPECT_NEAR(t->LocalScale().y, pose.scale.y, tolerance);
  EXPECT_NEAR(t->LocalScale().z, pose.scale.z, tolerance);
}

class RigTest : public testing_support::CoreTest {
 protected:
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 8;
  static constexpr int kBones = 3;

  void SetUp() override {
    CoreTest::SetUp();
    engine::JobSystem::SetInline(true);
  }

  // A texture of kHeight rows: row r carries PoseAt(b, r) for every bone b
  // from column 0, and PoseAt(b, r, 1) from column 9 (a bound region).
  Texture2D* MakeTexture() {
    Texture2D* texture = Texture2D::Create(kWidth, kHeight, engine::TextureFormat::RGBAHalf, "bones");
    for (int r = 0; r < kHeight; ++r) {
      for (int b = 0; b < kBones; ++b) WriteBone(texture, 3 * b, r, PoseAt(b, r));
      for (int b = 0; b < 2; ++b) WriteBone(texture, 9 + 3 * b, r, PoseAt(b, r, 1));
    }
    return texture;
  }

  // Clips: "walk" 2 s (rows 0-3), "loop" 1 s looping (rows 4-7), "idle" 1 s,
  // "attack" 0.5 s; "walk" goes on with "idle".
  AvatarRigConfig* MakeConfig(Texture2D* texture) {
    AvatarRigConfig* config = AvatarRigConfig::Create("rig");
    config->texture = texture;
    config->bones = {"b0", "b1", "b2"};
    config->clips = {
        {"walk", 2.0f, 0.0f, 0.0f, 0.5f, 0, false, true},
        {"loop", 1.0f, 0.0f, 0.5f, 0.5f, 0, true, true},
        {"idle", 1.0f, 0.0f, 0.0f, 0.5f, 0, true, true},
        {"attack", 0.5f, 0.0f, 0.0f, 0.5f, 0, false, true},
    };
    config->transitions = {{"walk", "idle"}};
    return config;
  }

  struct Built {
    AvatarRig* rig = nullptr;
    std::vector<Transform*> bones;
    engine::MeshRenderer* renderer = nullptr;
  };

  // A rig whose Bones are new children named as given ("" = an empty entry).
  Built MakeRig(AvatarRigConfig* config, std::vector<std::string> boneNames = {"b0", "b1", "b2"},
                std::string defaultAnim = {}, bool enableJob = true) {
    GameObject* go = GameObject::Create("Avatar");
    go->SetActive(false);
    Built built;
    built.rig = go->AddComponent<AvatarRig>();
    built.renderer = go->AddComponent<engine::MeshRenderer>();
    built.rig->Config = config;
    built.rig->Renderers = {built.renderer};
    built.rig->DefaultAnimName = std::move(defaultAnim);
    built.rig->EnableJobSystem = enableJob;
    for (const std::string& name : boneNames) {
      if (name.empty()) {
        built.rig->Bones.emplace_back();
        built.bones.push_back(nullptr);
        continue;
      }
      Transform* bone = GameObject::Create(name, go->transform())->transform();
      built.rig->Bones.emplace_back(bone);
      built.bones.push_back(bone);
    }
    go->SetActive(true);
    return built;
  }

  // Ticks of the updater and then the groups' jobs completed.
  void Tick(float dt) {
    AvatarRigUpdater::Instance().Update(dt);
    AvatarRigUpdater::Instance().CompleteAll();
  }
};

}  // namespace rig_testing
