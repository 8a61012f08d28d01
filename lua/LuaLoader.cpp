#include "lua/LuaLoader.h"

#include <algorithm>
#include <span>

#include "assets/KyrSecure.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "engine/AssetBundle.h"

namespace Lumora::GameFramework {

LuaLoader::LuaLoader() : LuaLoader(ConfigData::Instance().LuaAssetBundleMode) {}

LuaLoader::LuaLoader(bool bundleMode) { SetBundleMode(bundleMode); }

void LuaLoader::Init() {
  m_waitCount = kSlotCount;
  m_bundles.assign(kSlotCount, nullptr);
}

void LuaLoader::AddLuaBundle(std::shared_ptr<engine::AssetBundle> ab, int index) {
  --m_waitCount;
  if (ab && ab->IsLoaded() && index >= 0 && index < static_cast<int>(m_bundles.size())) m_bundles[index] = std::move(ab);
}

std::string LuaLoader::LookupName(std::string_view fileName) {
  std::string name(fileName);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '_';
  }
  return name;
}

std::string LuaLoader::StripExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::optional<LuaLoader::Bytes> LuaLoader::ReadZipFile(const std::string& fileName) {
  if (fileName.empty()) return std::nullopt;
  const std::string lookup = LookupName(fileName);
  for (const auto& ab : m_bundles) {
    if (auto bytes = GetLuaFromBundle(ab.get(), lookup, fileName)) return bytes;
  }
  Debuger::LogError("buffer == null \xEF\xBC\x9A" + lookup);
  return std::nullopt;
}

std::optional<LuaLoader::Bytes> LuaLoader::GetLuaFromBundle(const engine::AssetBundle* ab,
                                                             const std::string& fileName,
                                                             const std::string& /*sourceFileName*/) {
  if (!ab) return std::nullopt;
  const std::string assetName = StripExtension(fileName);
  // Read afresh on every request; nothing of the chunk stays here.
  std::optional<Bytes> bytes = ab->LoadAsset(assetName, engine::AssetType::Text);
  if (!bytes) return std::nullopt;
  if (bytes->size() <= kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) return bytes;
  const std::string resourceId = LookupName(StripExtension(assetName));
  Bytes plain;
  if (Security::KyrSecure::TryDecryptLua(resourceId, std::span<const uint8_t>(*bytes), plain)) return plain;
  Debuger::LogError("Lua 认证解密失败:" + resourceId);
  return std::nullopt;
}

}  // namespace Lumora::GameFramework
