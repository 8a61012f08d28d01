// A client with the loading, instancing and UI modules registered, a main UI
// (canvas with scaler and raycaster, the UI root rectangle, the cache root)
// handed to GameConfig, an event system for injected pointer events, and
// templates published into bundles. Tmpl builds template JSON by hand.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/LoadingFixture.h"
#include "assets/ResourceModule.h"
#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "platform/notification/LocalNotificationModule.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "ui/MainUI.h"
#include "ui/UIModule.h"

namespace view_testing {

using namespace Lumora::GameFramework;
using Json = nlohmann::json;

// Template nodes: a UI object with a rectangle, components and children. Ids
// are handed out in creation order; refer to a node's rectangle with
// Rect(id) and to a component with Ref(id).
class Tmpl {
 public:
  static Json Ref(int id) { return Json{{"ref", id}}; }

  // A node whose rectangle has the id rectId; components get their ids from the caller.
  static Json Node(const std::string& name, int rectId, Json components = Json::array(),
                   Json children = Json::array(), bool active = true, Json size = Json::array({100, 100})) {
    return Json{{"name", name},
                {"active", active},
                {"transform", {{"type", "RectTransform"}, {"id", rectId}, {"sizeDelta", size}}},
                {"components", std::move(components)},
                {"children", std::move(children)}};
  }
  static Json Comp(const std::string& type, int id, Json fields = Json::object()) {
    Json c = std::move(fields);
    c["type"] = type;
    c["id"] = id;
    return c;
  }
  // A UIHierarchy listing (name, id) pairs in order.
  static Json Hierarchy(int id, const std::vector<std::pair<std::string, int>>& widgets) {
    Json list = Json::array();
    for (const auto& [name, ref] : widgets) list.push_back({{"name", name}, {"item", Ref(ref)}, {"exportAsList", 0}});
    return Comp("UIHierarchy", id, {{"widgets", list}});
  }
};

inline std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo content sources: every file below a bundle folder, by asset path.
inline std::filesystem::path DemoBundlesDir() {
  return std::filesystem::path(COBALT_SOURCE_DIR) / "samples" / "bundles";
}
inline std::map<std::string, std::string> DemoBundleContent(const std::string& group, const std::string& bundle) {
  std::map<std::string, std::string> content;
  const std::filesystem::path root = DemoBundlesDir() / group / bundle;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    content[std::filesystem::relative(entry.path(), root).generic_string()] = ReadFileText(entry.path());
  }
  return content;
}

class ViewTest : public loading_testing::LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    // The views ask the SDK for device facts and open its pages.
    qbgame::Headless::HeadlessSdk::Install();
    auto& modules = ModuleManager::Instance();
    modules.Add<ResourceModule>(true);
    modules.Add<UIModule>(true);
    modules.Add<LocalNotificationModule>(true);
    resources = ResourceModule::Instance();
    ui = UIModule::Instance();
    notifications = LocalNotificationModule::Instance();
    BuildMainUI();
  }

  // The scene parts the views hang under, kept across scene loads like the entry object.
  void BuildMainUI() {
    engine::GameObject* root = engine::GameObject::Create("GameMain");
    data = root->AddComponent<GameData>();
    Lumora::GameFramework::BuildMainUI(root, data);
    canvas = data->MainUI.Get();
    scaler = data->MainUIScaler.Get();
    engine::SceneManager::DontDestroyOnLoad(root);
    GameConfig::gameData = data;
    GameConfig::IsInited = true;
  }

  // Publishes the bundles and initialises the instancing and UI modules.
  void PublishAll() {
    Publish();
    resources->Init();
    ui->Init();
    notifications->Init();
  }

  // A bundle holding one template per (asset path, JSON).
  void AddTemplates(const std::string& bundle, const std::map<std::string, Json>& templates) {
    std::map<std::string, std::string> content;
    for (const auto& [path, json] : templates) content[path] = json.dump();
    AddBundle(bundle, std::move(content));
  }

  engine::RectTransform* MainUIRoot() const { return data->MainUIRoot.Get(); }
  engine::Transform* RootCache() const { return data->RootCache.Get(); }

  // The screen point at the centre of a rectangle.
  static engine::Vector2 CentreOf(const engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }

  ResourceModule* resources = nullptr;
  UIModule* ui = nullptr;
  LocalNotificationModule* notifications = nullptr;
  GameData* data = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

}  // namespace view_testing
