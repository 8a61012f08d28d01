// The knife-throwing mini-game's level data: a loadable data asset of the
// level's rotation segments, knife angles and ball kind, read by the scripts.
// JSON: {"RotationList": [{"time", "z", "curve"}], "KnifeAngles": [...],
// "BallType": n}. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/Serializer.h"

// One rotation segment.
struct KnifeHitRotationTrack {
  float time = 0.0f;
  int32_t z = 0;
  engine::AnimationCurve curve;
  void Transfer(engine::Serializer& s);
};

class KnifeHitLevelConfig final : public engine::Asset {
 public:
  static KnifeHitLevelConfig* Create(std::string name = {});
  // The loadable data type.
  static KnifeHitLevelConfig* FromJson(std::string name, const engine::Json& json);

  // Segments are held shared, so one the scripts hold stays valid.
  std::vector<std::shared_ptr<KnifeHitRotationTrack>> RotationList;
  std::vector<int32_t> KnifeAngles;
  int32_t BallType = 0;

 private:
  friend class engine::Asset;
  explicit KnifeHitLevelConfig(std::string name) : Asset(std::move(name)) {}
};
