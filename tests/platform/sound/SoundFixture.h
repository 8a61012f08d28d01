// A sound module over loose sheet files in a temporary folder, with one
// table: music "bgm", sound "ui", stinger "sting", voice "vo".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/audio/AudioMiddleware.h"
#include "platform/SoundConfig.h"
#include "platform/sound/SoundModule.h"

namespace sound_testing {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

class SoundTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ConfigData& config = ConfigData::Instance();
    config.AssetBundleMode = false;
    config.DelayPlayMusic = 0;
    config.AssetCacheTime = 10;
    root = m_dir.Path() / "sound";
    fs::create_directories(root);
    for (const char* sheet : {"bgm", "ui", "sting", "vo"}) Sheet(sheet);
    ModuleManager::Instance().Add<SoundModule>(true);
    sound = SoundModule::Instance();
    sound->Init();
    sound->SetSoundFullPath(root.string());
    sound->ApplyMapping(Table());
    audio = engine::HeadlessAudio::Current();
  }

  static SoundConfig Table() {
    SoundConfig table;
    table.projectName = "demo";
    table.datas.push_back({"bgm", {"bgm_main", "bgm_battle"}, SoundType::Music, false, false});
    table.datas.push_back({"ui", {"ui_click", "ui_click_stop", "common_SoundStop"}, SoundType::Sound, false, false});
    table.datas.push_back({"sting", {"sting_win"}, SoundType::Stinger, false, false});
    table.datas.push_back({"vo", {"vo_hello"}, SoundType::Voice, false, false});
    return table;
  }

  // Writes "<root>/[language/]name.ext".
  fs::path Sheet(const std::string& name, const std::string& language = "", const std::string& ext = "acb") {
    const fs::path folder = language.empty() ? root : root / language;
    fs::create_directories(folder);
    const fs::path file = folder / (name + "." + ext);
    std::ofstream(file) << name;
    return file;
  }

  // Playbacks of the cue not yet ended.
  int Active(const std::string& cue) const { return audio->ActiveCount(cue); }
  int Started(const std::string& cue) const {
    int n = 0;
    for (const auto& p : audio->Playbacks()) n += p.cue == cue ? 1 : 0;
    return n;
  }

  fs::path root;
  SoundModule* sound = nullptr;
  engine::HeadlessAudio* audio = nullptr;
};

}  // namespace sound_testing
