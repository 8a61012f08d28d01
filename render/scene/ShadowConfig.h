// ShadowConfig: the data asset "config/ShadowConfig.asset" of named planar
// shadow projections; at start-up (and after a reload) ApplyRunTime makes
// the first entry named "Build" the global shadow projection:
// "_ShadowMapMul", "_ShadowMatrixMV" and "_ShadowMatrixP".
//
// JSON: {"m_datas": [{"m_name": "Build", "m_mul": 2, "m_matMV": [16 numbers],
// "m_matP": [16 numbers]}]}, matrices row by row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Matrix4x4.h"

class ShadowConfig : public engine::Asset {
 public:
  static constexpr const char* kAssetPath = "config/ShadowConfig.asset";

  struct ShadowData {
    std::string m_name;
    int m_mul = 0;
    engine::Matrix4x4 m_matMV = engine::Matrix4x4::Identity();
    engine::Matrix4x4 m_matP = engine::Matrix4x4::Identity();
  };

  explicit ShadowConfig(std::string name = "ShadowConfig") : engine::Asset(std::move(name)) {}

  std::vector<ShadowData> m_datas;

  // The first entry of that exact name; null without one.
  const ShadowData* Find(const std::string& name) const;
  // Publishes the "Build" entry; nothing without one.
  void Publish() const;

  // Loads the asset synchronously from the built-in data and publishes it;
  // nothing when the asset does not arrive.
  static void ApplyRunTime();
  // The asset's entries; entries or fields of the wrong form are skipped.
  static ShadowConfig* FromJson(const engine::Json& data);
};
