#include "fx/gpuanim/GPUBakedAnimConfig.h"

#include <cstdint>
#include <unordered_map>

namespace Lumora::GameFramework {
namespace {

using engine::Json;

const Json* ArrayField(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_array() ? &*it : nullptr;
}

std::string Text(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <typename T>
T Number(const Json& node, const char* key, T fallback) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_number()) return fallback;
  if constexpr (std::is_integral_v<T>) {
    // Out-of-range numbers keep the fallback instead of wrapping.
    if (it->is_number_float()) {
      const double d = it->get<double>();
      if (!(d >= INT32_MIN && d <= INT32_MAX)) return fallback;
      return static_cast<T>(d);
    }
    if (it->is_number_unsigned()) {
      const uint64_t u = it->get<uint64_t>();
      return u > static_cast<uint64_t>(INT32_MAX) ? fallback : static_cast<T>(u);
    }
    const int64_t i = it->get<int64_t>();
    return i < INT32_MIN || i > INT32_MAX ? fallback : static_cast<T>(i);
  } else {
    return static_cast<T>(it->get<double>());
  }
}

bool Flag(const Json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number_integer()) return it->get<int64_t>() != 0;
  return false;
}

std::vector<std::string> Texts(const Json& node, const char* key) {
  std::vector<std::string> out;
  if (const Json* array = ArrayField(node, key)) {
    for (const Json& item : *array) out.push_back(item.is_string() ? item.get<std::string>() : std::string());
  }
  return out;
}

engine::Matrix4x4 MatrixOf(const Json& node) {
  engine::Matrix4x4 m = engine::Matrix4x4::Identity();
  if (!node.is_array() || node.size() != 16) return m;
  for (const Json& item : node) {
    if (!item.is_number()) return m;
  }
  for (int i = 0; i < 16; ++i) m[i] = node[static_cast<size_t>(i)].get<float>();
  return m;
}

template <typename Record, typename Read>
void Records(const Json& data, const char* key, std::vector<Record>& out, Read read) {
  const Json* array = ArrayField(data, key);
  if (!array) return;
  for (const Json& item : *array) {
    if (item.is_object()) out.push_back(read(item));
  }
}

}  // namespace

std::shared_ptr<const GPUBakedAnimConfig> GPUBakedAnimConfig::FromJson(const Json& data) {
  auto config = std::make_shared<GPUBakedAnimConfig>();
  if (!data.is_object()) return config;
  config->modelName = Text(data, "modelName");
  Records(data, "texConfigs", config->texConfigs, [](const Json& e) {
    GPUBakedAnimConfigElem elem;
    elem.elemName = Text(e, "elemName");
    elem.meshName = Text(e, "meshName");
    elem.animName = Text(e, "animName");
    elem.configType = static_cast<ConfigType>(Number(e, "configType", 0));
    elem.animTexturePath = Text(e, "animTexturePath");
    elem.animTextureArrayIdx = Number(e, "animTextureArrayIdx", 0);
    elem.animUsage = static_cast<AnimUsage>(Number(e, "animUsage", 0));
    if (auto it = e.find("vertPosRange"); it != e.end()) {
      engine::JsonCodec<engine::Vector2>::Decode(*it, elem.vertPosRange);
    }
    elem.mTexDimensionX = Number(e, "mTexDimensionX", 0);
    elem.dataElemCount = Number(e, "dataElemCount", 0);
    elem.baseXPos = Number(e, "baseXPos", 0.0f);
    elem.baseYPos = Number(e, "baseYPos", 0.0f);
    elem.dataElemXOffset = Number(e, "dataElemXOffset", 0.0f);
    elem.rigNames = Texts(e, "rigNames");
    return elem;
  });
  Records(data, "clipConfigs", config->clipConfigs, [](const Json& c) {
    ClipConfigElem clip;
    clip.animName = Text(c, "animName");
    clip.frameCount = Number(c, "frameCount", 0);
    clip.speed = Number(c, "speed", 1.0f);
    clip.duration = Number(c, "duration", 0.0f);
    clip.animTexXOffset = Number(c, "animTexXOffset", 0.0f);
    clip.animTexYOffset = Number(c, "animTexYOffset", 0.0f);
    clip.animTexYLength = Number(c, "animTexYLength", 0.0f);
    clip.loop = Flag(c, "loop");
    return clip;
  });
  config->allBones = Texts(data, "allBones");
  Records(data, "vfxJointConfigs", config->vfxJointConfigs, [](const Json& v) {
    VfxJointConfigElem elem;
    elem.clipName = Text(v, "clipName");
    Records(v, "jointMatrix", elem.jointMatrix, [](const Json& j) {
      VfxJointFrameInfo info;
      info.vfxJointName = Text(j, "vfxJointName");
      Records(j, "frameMatrix", info.frameMatrix, [](const Json& f) {
        FrameMatrix frame;
        frame.frameIdx = Number(f, "frameIdx", 0);
        if (auto it = f.find("localToWorldMatrix"); it != f.end()) frame.localToWorldMatrix = MatrixOf(*it);
        return frame;
      });
      return info;
    });
    return elem;
  });
  return config;
}

namespace {

struct CacheEntry {
  engine::Ref<engine::DataAsset> source;
  std::weak_ptr<const GPUBakedAnimConfig> config;
};

std::unordered_map<int64_t, CacheEntry>& Cache() {
  static std::unordered_map<int64_t, CacheEntry> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const GPUBakedAnimConfig> GPUBakedAnimConfig::Of(engine::DataAsset* asset) {
  if (!asset) return nullptr;
  auto& cache = Cache();
  std::erase_if(cache, [](const auto& item) { return !item.second.source.Get() || item.second.config.expired(); });
  CacheEntry& entry = cache[asset->InstanceId()];
  if (entry.source.Get() == asset) {
    if (auto config = entry.config.lock()) return config;
  }
  auto config = FromJson(asset->data());
  entry = CacheEntry{engine::Ref<engine::DataAsset>(asset), config};
  return config;
}

void GPUBakedAnimConfig::ResetCache() { Cache().clear(); }

}  // namespace Lumora::GameFramework
