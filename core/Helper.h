// General helpers: result tests, time steps, size units and persistent copies of assets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorCode.h"
#include "engine/TypeDomain.h"

namespace Lumora::GameFramework {

class Helper {
 public:
  static bool IsSuccess(ErrorCode code) { return static_cast<int32_t>(code) < 100; }

  // True, moving lastTime to now, once at least stepTime seconds of real time
  // have passed since lastTime; false otherwise, leaving lastTime alone.
  static bool IsTimeUp(float& lastTime, float stepTime);

  // The persistent path of a listed asset, copied out of the package first
  // when it is built in (up to 3 attempts; the path is returned either way);
  // empty when the asset module does not know it.
  static std::string CopyToPersistent(const std::string& name);
  // Where a listed asset's file lives, as CopyToPersistent needs it. The
  // asset layer, above this one, fills in the lookup when it registers.
  struct AssetFileLocation {
    std::string persistentPath;
    std::string streamingPath;  // the copy in the package
    bool builtIn = false;
  };
  static inline std::optional<AssetFileLocation> (*locateAssetFile)(const std::string& name) = nullptr;

  // Copies the keys of a map (or the elements of any other collection of
  // keys) into keyBuffer, which is replaced by a new one of exactly the key
  // count when it is missing or too small; returns the key count. The buffer
  // is reused from frame to frame, so a steady set of keys allocates nothing.
  template <typename T, typename Collection>
  static int CopyToKeyBuffer(const Collection& keys, std::vector<T>& keyBuffer) {
    const size_t count = keys.size();
    if (keyBuffer.size() < count) keyBuffer = std::vector<T>(count);
    size_t i = 0;
    for (const auto& key : keys) {
      if constexpr (requires { key.first; }) {
        keyBuffer[i++] = key.first;
      } else {
        keyBuffer[i++] = key;
      }
    }
    return static_cast<int>(count);
  }

  // The type of that full name among the types of all loaded code; null
  // when none has it.
  static const engine::TypeInfo* FindTypeInDomain(const std::string& fullName);

  static constexpr int64_t M2B(int64_t m) { return m * 1048576; }
  static constexpr int64_t B2M(int64_t b) { return b / 1048576; }
};

}  // namespace Lumora::GameFramework
