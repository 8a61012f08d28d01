// The template instancing module on the loading modules: packaged bundles of
// templates, a scene cache root, and a recorder of what requests answered.
// Frames() runs the module's update, then the loading interface's update and
// one engine frame.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "assets/LoadingFixture.h"
#include "assets/ResourceModule.h"
#include "assets/ResourceRef.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace resource_testing {

using namespace loading_testing;
using engine::GameObject;

// What the requests answered, in order: the tag passed as the parameter and the instance.
struct Served {
  std::vector<int> tags;
  std::vector<engine::Ref<GameObject>> instances;
  ResourceModule::LoadHandler Handler() {
    return [this](GameObject* go, const std::any& param) {
      const int* tag = std::any_cast<int>(&param);
      tags.push_back(tag ? *tag : -1);
      instances.push_back(go);
    };
  }
  size_t Count() const { return tags.size(); }
  GameObject* Last() const { return instances.empty() ? nullptr : instances.back().Get(); }
};

class ResourceTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    ModuleManager::Instance().Add<ResourceModule>(true);
    module = ResourceModule::Instance();
    GameObject* game = GameObject::Create("Game");
    gameData = game->AddComponent<GameData>();
    rootCache = GameObject::Create("RootCache")->transform();
    gameData->RootCache = rootCache;
    GameConfig::gameData = gameData;
  }

  // Bundles of templates "ui/t<i>.prefab" (object name "T<i>") for i below count.
  void AddTemplates(int count, const std::string& bundle = "ui_templates") {
    std::map<std::string, std::string> content;
    for (int i = 0; i < count; ++i) content[Path(i)] = R"({"name": "T)" + std::to_string(i) + R"("})";
    AddBundle(bundle, std::move(content));
  }
  static std::string Path(int i) { return "ui/t" + std::to_string(i) + ".prefab"; }

  // Writes the bundles, initialises the loading modules, then this module.
  void Start() {
    Publish();
    module->Init();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      module->Update(kStep);
      Frame();
    }
  }

  // The number of answers each of `frames` frames brought.
  std::vector<size_t> ServedPerFrame(const Served& served, int frames) {
    std::vector<size_t> counts;
    size_t before = served.Count();
    for (int i = 0; i < frames; ++i) {
      Frames();
      counts.push_back(served.Count() - before);
      before = served.Count();
    }
    return counts;
  }

  ResourceCache* Entry(int i) { return module->FindCache(Path(i)); }
  static std::string KeyOf(GameObject* go) {
    ResourceRef* marker = go ? go->GetComponent<ResourceRef>() : nullptr;
    return marker ? marker->Key : "<none>";
  }

  ResourceModule* module = nullptr;
  GameData* gameData = nullptr;
  engine::Transform* rootCache = nullptr;
};

}  // namespace resource_testing
