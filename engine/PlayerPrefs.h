// Stored preferences: a typed key-value store kept in memory and written to an
// SQLite file on Save, plus the static PlayerPrefs facade the game code calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One store file. Reads never touch the file: everything is loaded at open and
// served from memory; sets and deletes stay pending until Save. Not thread-safe:
// use it from the main thread.
class PrefsStore {
 public:
  // Opens (or creates) the store file and its parent folder. A damaged file is
  // moved aside to "<file>.damaged-<yyyyMMdd_HHmmss>" with one error logged, and
  // a fresh store is used. If the file cannot be opened at all the store works
  // in memory only and Save fails.
  explicit PrefsStore(std::filesystem::path file);
  // Does not save: unsaved changes are dropped.
  ~PrefsStore();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A getter of another type than the stored one returns the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // A set replaces both the value and its type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful Save in one transaction.
  // On failure logs, returns false and keeps the changes pending for a retry.
  bool Save();

  const std::filesystem::path& File() const;

 private:
  using Value = std::variant<int, float, std::string>;

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  void Open();
  void Close();
  void Put(std::string_view key, Value value);
  bool WritePending();

  std::filesystem::path m_file;
  ValueMap m_values;
  // Keys set or deleted since the last save; a key absent from m_values is a delete.
  KeySet m_dirty;
  // DeleteAll since the last save: the save starts by emptying the table.
  bool m_clearPending = false;

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
};

// The static facade the game code calls, bound by the engine to its store.
// Unbound: getters return the default, setters do nothing, Save returns false.
struct PlayerPrefs {
  static void Bind(PrefsStore* store);
  static PrefsStore* Bound();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
