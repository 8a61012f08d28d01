// The whole client against the development content server: a copy of the
// packed demo as the packaged folder, a copy of the demo content network
// served on 127.0.0.1, a temporary persistent folder, a scripted device, and
// the first scene (entry component, main UI canvas, event system) booted on a
// scripted clock. Panels are clicked with pointer events injected through the
// event system. A "restart" ends the engine and every process-wide state, as
// a new process would find it. Skipped when the build has no packed demo.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "assets/AssemblyPatch.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetHelper.h"
#include "assets/AssetsCorrupt.h"
#include "assets/CDNConfig.h"
#include "assets/CDNRetryData.h"
#include "assets/DownloadScheduler.h"
#include "assets/DownloadWorkBase.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/KyrSecure.h"
#include "assets/LoadScheduler.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "boot/GameMain.h"
#include "boot/LaunchManager.h"
#include "boot/launch/LaunchPanelsUI.h"
#include "boot/launch/LaunchTipPopupPanel.h"
#include "common/ProcessReset.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/MD5Helper.h"
#include "core/PrefsKeyDefine.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "tools/CobaltPack.h"
#include "tools/DevServer.h"
#include "ui/MainUI.h"

namespace launch_e2e {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// <build>/tests/<binary> -> <build>.
inline fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}
inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class LaunchEndToEndTest : public testing_support::CoreTest {
 protected:
  static constexpr const char* kMainScene = "Main";

  void SetUp() override {
    m_autoStart = false;
    CoreTest::SetUp();
    const fs::path build = BuildDir();
    if (!fs::exists(build / "demo" / "Resources" / "version.json") || !fs::exists(build / "contentnet") ||
        !fs::exists(build / "demo-keys" / "kyrsecure.key")) {
      GTEST_SKIP() << "no packed demo";
    }
    options = MakeOptions();
    fs::copy(build / "demo", options.packagedPath, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    contentNet = m_dir.Path() / "contentnet";
    fs::copy(build / "contentnet", contentNet, fs::copy_options::recursive);
    signingKey = cobaltpack::ReadSigningSecretKey(build / "demo-keys" / "manifest-signing.key");
    Security::KyrSecure::SetKeyFile((build / "demo-keys" / "kyrsecure.key").string());
    device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
    device->SetLocales({"en_US"});
    device->SetCountry("US");
    device->SetNetworkType(engine::NetworkType::Wifi);
    qbgame::Headless::HeadlessSdk::Install();
    Configure(true, true);
    const Json info = Json::parse(ReadText(InfoFile()));
    resVersion = info["data"]["hotFix"]["resVersion"].get<int>();
    const Json config = Json::parse(ReadText(ConfigFile()));
    version = config["Version"].get<std::string>();
    versionCode = std::stoi(config["VersionCode"].get<std::string>());
  }

  void TearDown() override {
    StopEngine();
    server.reset();
    engine::DevicePlatform::Uninstall();
    CoreTest::TearDown();
  }

  fs::path ConfigFile() const { return fs::path(options.packagedPath) / "Resources" / "config.json"; }
  fs::path InfoFile() const { return contentNet / "client-api" / "version" / "info.json"; }
  fs::path HotFixDir() const { return contentNet / "TEST" / "android"; }
  std::string ManifestName(const std::string& group) const {
    return AssetHelper::GetVersionManifestName(group, version, versionCode, resVersion);
  }
  fs::path ManifestFile(const std::string& group) const { return HotFixDir() / group / ManifestName(group); }
  fs::path Persistent() const { return options.persistentDataPath; }
  // The request path of a file of the content network.
  std::string UrlPath(const fs::path& file) const { return "/" + fs::relative(file, contentNet).generic_string(); }

  // The switches of the packaged configuration.
  void Configure(bool hotFix, bool split) {
    Json config = Json::parse(ReadText(ConfigFile()));
    config["EnableHotFix"] = hotFix;
    config["EnableAssetSplit"] = split;
    WriteText(ConfigFile(), config.dump(2));
  }
  // Changes the version reply the server gives from now on.
  void EditInfo(const std::function<void(Json& data)>& edit) {
    Json info = Json::parse(ReadText(InfoFile()));
    edit(info["data"]);
    WriteText(InfoFile(), info.dump(2));
  }

  // The bytes the patch manifest lists.
  uint64_t PatchBytes() const {
    uint64_t bytes = 0;
    const Json manifest = Json::parse(ReadText(ManifestFile("patch")));
    for (const auto& [sub, entries] : manifest.items()) {
      for (const auto& [name, entry] : entries.items()) bytes += entry["size"].get<uint64_t>();
    }
    return bytes;
  }
  // Adds a file of that many bytes to the patch and signs the manifest again;
  // returns where the server keeps it.
  fs::path AddPatchFile(const std::string& sub, const std::string& name, size_t size) {
    std::string body(size, '\0');
    uint32_t x = 2463534242u;
    for (char& c : body) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x & 0xff);
    }
    const std::string code = MD5Helper::GetMd5(std::string_view(body));
    const fs::path file = HotFixDir() / "patch" / sub / (name + "_" + code + ".bundle");
    WriteText(file, body);
    Json manifest = Json::parse(ReadText(ManifestFile("patch")));
    manifest[sub][name] = Json{{"ext", ".bundle"}, {"code", code}, {"size", size},
                               {"priority", 0},    {"flags", Json::array()}, {"mark", 0}};
    WriteManifest("patch", manifest.dump(1), true);
    return file;
  }
  void WriteManifest(const std::string& group, const std::string& text, bool sign) {
    WriteText(ManifestFile(group), text);
    if (!sign) return;
    const auto sig = cobaltpack::Sign(signingKey, std::vector<uint8_t>(text.begin(), text.end()));
    WriteText(ManifestFile(group).string() + ".sig", std::string(sig.begin(), sig.end()));
  }

  void StartServer() {
    devserver::Options serverOptions;
    serverOptions.root = contentNet;
    server = std::make_unique<devserver::DevServer>(serverOptions);
    server->Start();
  }

  // One start of the client: the engine on the folders, the service base on
  // the server, then the first scene.
  void Boot() {
    if (!server) StartServer();
    StartEngine(options);
    ASSERT_EQ(HotFixConfig::OverrideBaseAddresses(server->Base()), "");
    engine::Screen::SetResolution(1080, 1920);
    engine::SceneManager::RegisterScene(kMainScene, [this](engine::Scene&) { BuildFirstScene(); });
    engine::SceneManager::LoadScene(kMainScene);
  }
  // Ends the process and starts it again on the same folders.
  void Restart() {
    StopEngine();
    testing_support::ResetClientProcess();
    qbgame::Headless::HeadlessSdk::Install();
    m_log.Clear();
    Boot();
  }

  // The entry component with its switches, the main UI it hands the launch
  // screens, and the event system that takes the injected pointer events.
  void BuildFirstScene() {
    engine::GameObject* root = engine::GameObject::Create("GameMain");
    auto* data = root->AddComponent<GameData>();
    BuildMainUI(root, data);
    main = root->AddComponent<GameMain>(data);
  }

  // Steps frames of 1/60 s on the scripted clock until done, at most `seconds` of wall time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // That much game time, frame by frame.
  void RunFor(float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) Step();
  }

  bool GameStarted() const { return m_log.Contains("[Module] StartGame"); }
  int32_t StoredResVersion() const { return engine::PlayerPrefs::GetInt(PrefsKeyDefine::APP_RES_VERSION(), 1); }

  LaunchPanelsUI* Panels() const { return dynamic_cast<LaunchPanelsUI*>(&LaunchManager::UI()); }
  LaunchTipPopupPanel* Tip() const {
    LaunchPanelsUI* panels = Panels();
    return panels ? panels->LaunchTipPanel() : nullptr;
  }
  bool TipShown() const {
    LaunchTipPopupPanel* tip = Tip();
    return tip && tip->IsShown();
  }
  std::string TipText() const {
    LaunchTipPopupPanel* tip = Tip();
    return tip && tip->TxtContent ? tip->TxtContent->text() : std::string();
  }
  // The tip's yellow (confirm) button; null without a tip panel.
  engine::Button* TipYellow() const {
    LaunchTipPopupPanel* tip = Tip();
    return tip ? tip->BtnYellow.Get() : nullptr;
  }

  // A press and release at the centre of the button, handled by the event
  // system in the next frame.
  void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    auto* rect = dynamic_cast<engine::RectTransform*>(button->gameObject()->transform());
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->GetWorldCorners();
    Step(2, 0.06f);  // past the buttons' click guard: two frames and more than 0.1 s
    engine::EventSystem::InjectClick({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    Step();
  }

  // The pop-up's retry button.
  void ClickRetry() {
    LaunchTipPopupPanel* tip = Tip();
    ASSERT_NE(tip, nullptr);
    Click(tip->BtnYellow.Get());
  }

  int Hits(const std::string& pattern) const { return server->Hits(pattern); }

  engine::EngineOptions options;
  fs::path contentNet;
  std::array<uint8_t, 64> signingKey{};
  std::unique_ptr<devserver::DevServer> server;
  engine::ScriptedDevicePlatform* device = nullptr;
  GameMain* main = nullptr;
  int resVersion = 0;
  std::string version;
  int versionCode = 0;
};

}  // namespace launch_e2e
