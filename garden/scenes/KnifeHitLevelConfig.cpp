/*
 * Builds a level asset from JSON in two steps: ReadRecord fills a plain LevelRecord, then FromJson
 * moves its contents into a newly created KnifeHitLevelConfig.
 */
#include "garden/scenes/KnifeHitLevelConfig.h"

#include "core/DataRecord.h"

void KnifeHitRotationTrack::Transfer(engine::Serializer& s) {
  s.Field("time", time);
  s.Field("z", z);
  s.Field("curve", curve);
}

namespace {
// Holds segments by value for reading, whereas the asset holds shared pointers, hence the
// conversion in FromJson.
struct LevelRecord {
  std::vector<KnifeHitRotationTrack> RotationList;
  std::vector<int32_t> KnifeAngles;
  int32_t BallType = 0;
  void Transfer(engine::Serializer& s) {
    s.Field("RotationList", RotationList);
    s.Field("KnifeAngles", KnifeAngles);
    s.Field("BallType", BallType);
  }
};
}  // namespace

KnifeHitLevelConfig* KnifeHitLevelConfig::Create(std::string name) {
  return engine::Asset::Create<KnifeHitLevelConfig>(std::move(name));
}

KnifeHitLevelConfig* KnifeHitLevelConfig::FromJson(std::string name, const engine::Json& json) {
  LevelRecord record;
  Lumora::GameFramework::ReadRecord(json, record);
  KnifeHitLevelConfig* config = Create(std::move(name));
  // Each segment gets its own shared pointer, in the order it was read.
  for (auto& track : record.RotationList) {
    config->RotationList.push_back(std::make_shared<KnifeHitRotationTrack>(std::move(track)));
  }
  config->KnifeAngles = std::move(record.KnifeAngles);
  config->BallType = record.BallType;
  return config;
}
