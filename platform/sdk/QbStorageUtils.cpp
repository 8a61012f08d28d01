/*
 * Writes typed values to engine::PlayerPrefs, flushing after each write, and reads strings back.
 */
#include "platform/sdk/QbStorageUtils.h"

#include "engine/PlayerPrefs.h"

namespace qbgame::Internal {

// A 64-bit 5 matches no branch, so the key keeps its earlier value.
void QbStorageUtils::Save(std::string_view key, const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) {
    engine::PlayerPrefs::SetInt(key, *i);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    engine::PlayerPrefs::SetString(key, *s);
  } else if (const auto* f = std::get_if<float>(&value)) {
    engine::PlayerPrefs::SetFloat(key, *f);
  }
  engine::PlayerPrefs::Save();
}

std::string QbStorageUtils::GetString(std::string_view key) {
  // Distinguishes an absent key without relying on GetString's default.
  if (!engine::PlayerPrefs::HasKey(key)) return {};
  return engine::PlayerPrefs::GetString(key);
}

}  // namespace qbgame::Internal
