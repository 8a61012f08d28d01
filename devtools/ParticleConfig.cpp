#include "devtools/ParticleConfig.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/FileHelper.h"
#include "core/Helper.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {
namespace {

std::unique_ptr<ParticleConfig>& Slot() {
  static std::unique_ptr<ParticleConfig> instance;
  return instance;
}

std::vector<ParticleConfig::Group> ReadGroups(const nlohmann::json& list) {
  std::vector<ParticleConfig::Group> groups;
  if (!list.is_array()) return groups;
  for (const auto& item : list) {
    if (!item.is_object()) continue;
    ParticleConfig::Group group;
    group.name = item.value("name", std::string());
    if (auto it = item.find("assets"); it != item.end() && it->is_array()) {
      for (const auto& path : *it) {
        if (path.is_string()) group.assets.push_back(path.get<std::string>());
      }
    }
    group.cameraType = static_cast<ParticleConfig::CameraType>(item.value("cameraType", 0));
    group.cameraZoom = item.value("cameraZoom", 0.0f);
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace

ParticleConfig ParticleConfig::Parse(const std::string& text) {
  ParticleConfig config;
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) {
    engine::Debug::LogError("particle_config: not a JSON object; the defaults are used");
    return config;
  }
  try {
    if (auto it = root.find("PlayTimeRange"); it != root.end() && it->is_object()) {
      config.PlayTimeRange.x = it->value("x", config.PlayTimeRange.x);
      config.PlayTimeRange.y = it->value("y", config.PlayTimeRange.y);
    }
    if (auto it = root.find("md5s"); it != root.end() && it->is_object()) {
      for (const auto& [key, value] : it->items()) {
        if (value.is_string()) config.md5s[key] = value.get<std::string>();
      }
    }
    if (auto it = root.find("collections"); it != root.end()) config.collections = ReadGroups(*it);
    if (auto it = root.find("optimizes"); it != root.end()) config.optimizes = ReadGroups(*it);
  } catch (const nlohmann::json::exception& e) {
    engine::Debug::LogError(std::string("particle_config: ") + e.what() + "; the defaults are used");
    return ParticleConfig{};
  }
  return config;
}

ParticleConfig& ParticleConfig::Instance() {
  std::unique_ptr<ParticleConfig>& slot = Slot();
  if (!slot) {
    const std::string path = Helper::CopyToPersistent("particle_config");
    if (!path.empty() && FileHelper::IsFileExist(path)) {
      slot = std::make_unique<ParticleConfig>(Parse(FileHelper::ReadTextFromFile(path)));
    } else {
      slot = std::make_unique<ParticleConfig>();
    }
  }
  return *slot;
}

void ParticleConfig::Reset() { Slot().reset(); }

void ParticleConfig::Use(ParticleConfig config) { Slot() = std::make_unique<ParticleConfig>(std::move(config)); }

}  // namespace Lumora::GameFramework
