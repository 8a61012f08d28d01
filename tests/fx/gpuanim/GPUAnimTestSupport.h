// A small baked model for the vertex-animation tests: one mesh "body" with
// a looping 2 s "idle" (5 frames, an effect joint "v_fire" moving along x),
// a looping 1 s "run" and a 0.5 s "fire" that does not loop, the rig's
// regions, two bones, and a model object built inactive so that its fields
// are set before its creation callbacks run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GPUAnimator.h"
#include "fx/gpuanim/GPUAnimatorController.h"
#include "fx/gpuanim/GPUAnimatorMgr.h"
#include "fx/gpuanim/MultiMatInstanceRegister.h"

namespace gpuanim_test {

using namespace Lumora::GameFramework;

inline engine::Json FrameList(int frames) {
  engine::Json list = engine::Json::array();
  for (int i = 0; i < frames; ++i) {
    engine::Json m = engine::Json::array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, i, 0, 0, 1});
    list.push_back({{"frameIdx", i}, {"localToWorldMatrix", m}});
  }
  return list;
}

inline engine::Json ModelJson() {
  auto region = [](const char* mesh, const char* anim, int type, float x, int slice) {
    return engine::Json{{"elemName", std::string(mesh) + anim},
                        {"meshName", mesh},
                        {"animName", anim},
                        {"configType", type},
                        {"animTextureArrayIdx", slice},
                        {"vertPosRange", {-1.0, 2.0}},
                        {"baseXPos", x}};
  };
  return engine::Json{
      {"modelName", "soldier"},
      {"texConfigs",
       {region("body", "idle", 0, 0.25f, 1), region("body", "run", 0, 0.5f, 2), region("body", "fire", 0, 0.75f, 3),
        region("", "idle", 2, 0.125f, 0), region("", "run", 2, 0.375f, 0), region("", "fire", 2, 0.625f, 0)}},
      {"clipConfigs",
       {{{"animName", "idle"}, {"frameCount", 5}, {"speed", 1}, {"duration", 2}, {"animTexYOffset", 0.0},
         {"animTexYLength", 0.5}, {"loop", true}},
        {{"animName", "run"}, {"frameCount", 3}, {"speed", 1}, {"duration", 1}, {"animTexYOffset", 0.5},
         {"animTexYLength", 0.25}, {"loop", true}},
        {{"animName", "fire"}, {"frameCount", 3}, {"speed", 1}, {"duration", 0.5}, {"animTexYOffset", 0.75},
         {"animTexYLength", 0.25}, {"loop", false}}}},
      {"allBones", {"root", "hand"}},
      {"vfxJointConfigs",
       {{{"clipName", "idle"}, {"jointMatrix", {{{"vfxJointName", "v_fire"}, {"frameMatrix", FrameList(5)}}}}}}}};
}

class GPUAnimTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    asset = engine::Asset::Create<engine::DataAsset>("soldier_anim", ModelJson());
    vert = engine::Material::Create("soldier_vert", engine::Shader::Create("GPUAnim/Vert"));
    rig = engine::Material::Create("soldier_rig", engine::Shader::Create("GPUAnim/Rig"));
    mesh = new engine::Mesh("soldier_mesh");  // freed with the engine
  }

  struct Model {
    engine::GameObject* root = nullptr;
    GPUAnimator* animator = nullptr;
    engine::MeshRenderer* body = nullptr;
    GPUAnimatorController* controller = nullptr;
  };

  // Built inactive; Activate() runs the creation callbacks.
  Model Build(const std::string& name = "Soldier", bool instanced = false, bool controller = false,
              const std::string& meshName = "body") {
    Model m;
    m.root = engine::GameObject::Create(name);
    m.root->SetActive(false);
    auto* child = engine::GameObject::Create(meshName, m.root->transform());
    child->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    m.body = child->AddComponent<engine::MeshRenderer>();
    m.body->SetSharedMaterial(vert);
    if (instanced) child->AddComponent<MultiMatInstanceRegister>()->mat_queue = {vert, rig};
    m.animator = m.root->AddComponent<GPUAnimator>();
    m.animator->mConfigFromAsset = asset;
    m.animator->vertAnimMat = vert;
    m.animator->rigAnimMat = rig;
    m.animator->mMRs = {m.body};
    if (controller) m.controller = m.root->AddComponent<GPUAnimatorController>();
    return m;
  }
  Model Make(const std::string& name = "Soldier", bool instanced = false, bool controller = false) {
    Model m = Build(name, instanced, controller);
    m.root->SetActive(true);
    return m;
  }

  static int Id(const char* name) { return engine::Shader::PropertyToID(name); }
  static float BlockFloat(const engine::MeshRenderer* mr, const char* name) {
    return mr->propertyBlock().GetFloat(name);
  }

  engine::DataAsset* asset = nullptr;
  engine::Material* vert = nullptr;
  engine::Material* rig = nullptr;
  engine::Mesh* mesh = nullptr;
};

}  // namespace gpuanim_test
