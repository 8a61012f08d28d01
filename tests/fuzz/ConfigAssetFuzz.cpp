// Feeds arbitrary JSON to the readers of the configuration assets: a field
// of the wrong kind must read as absent, never crash or throw.
#include <cstddef>
#include <cstdint>

#include "assets/AtlasMapping.h"
#include "assets/CacheConfig.h"
#include "assets/EmojiConfig.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "core/DataRecord.h"
#include "core/Debuger.h"
#include "core/PaddingData.h"
#include "core/SubstituteMapping.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "platform/SoundConfig.h"

using namespace Lumora::GameFramework;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  Debuger::LogLevel = Debuger::Level::DISABLE;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::Json j = engine::Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  AtlasMapping::FromData(j);
  EmojiConfig::FromData(j);
  PaddingData::FromData(j);
  {
    GameSettingData r;
    ReadRecord(j, r);
  }
  {
    CacheConfig r;
    ReadRecord(j, r);
  }
  {
    LaunchPrefabData r;
    ReadRecord(j, r);
  }
  {
    LoginLogoData r;
    ReadRecord(j, r);
  }
  {
    SoundConfig r;
    ReadRecord(j, r);
  }
  {
    SubstituteMapping r;
    ReadRecord(j, r);
  }
  return 0;
}
