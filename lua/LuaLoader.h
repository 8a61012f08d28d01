// LuaLoader: the state's chunk reader over the four script-bundle slots
// (0: the binding layer's script patch bundle, 1: "luapatch", 2: the binding
// layer's script bundle, 3: "luapackage"). The slot index is the search
// order, so a patch chunk shadows the base one. Chunks beginning "KLUA" (5
// bytes or more) are deciphered by the security bridge. In folder mode the
// base class reads from its search folders instead.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "luabind/ChunkReader.h"

namespace engine {
class AssetBundle;
}

namespace Lumora::GameFramework {

class LuaLoader : public cobalt::lua::ChunkReader {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr std::string_view kMagic = "KLUA";

  // Becomes the current chunk reader; bundle mode from ConfigData.
  LuaLoader();
  // Same, with the mode given (hosts and tests without the configuration).
  explicit LuaLoader(bool bundleMode);

  // Four empty slots, four reports to wait for.
  void Init();
  bool IsInitFinish() const { return m_waitCount == 0; }
  // One slot reports; a null or unloaded bundle leaves the slot empty.
  void AddLuaBundle(std::shared_ptr<engine::AssetBundle> ab, int index);

  std::optional<Bytes> ReadZipFile(const std::string& fileName) override;
  // The lookup in one bundle (fileName is the lookup name).
  std::optional<Bytes> GetLuaFromBundle(const engine::AssetBundle* ab, const std::string& fileName,
                                        const std::string& sourceFileName);

  const std::vector<std::shared_ptr<engine::AssetBundle>>& Bundles() const { return m_bundles; }
  int WaitCount() const { return m_waitCount; }

  // The naming rules: lower case with "/" made "_"; the last extension off.
  static std::string LookupName(std::string_view fileName);
  static std::string StripExtension(std::string_view name);

 private:
  std::vector<std::shared_ptr<engine::AssetBundle>> m_bundles;
  int m_waitCount = kSlotCount;
};

}  // namespace Lumora::GameFramework
