// Stored preferences on SQLite: load-all at open, pending changes written in
// one transaction per Save, damaged files moved aside instead of failing.
#include "engine/PlayerPrefs.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

// Stored in the file header; a file with another version is treated as damaged.
constexpr int kSchemaVersion = 1;

// The `type` column. Never renumber: files on players' devices hold these.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

enum class OpenResult { Ok, Damaged, Failed };

struct OpenOutcome {
  OpenResult result = OpenResult::Ok;
  std::string reason;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenOutcome FromCode(sqlite3* db, int rc) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed, std::move(message)};
}

// Finalizes on scope exit.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Resets a cached statement on scope exit so a failed step leaves it reusable.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// "<file>.damaged-<yyyyMMdd_HHmmss>", with "-1", "-2"... when that name is taken.
std::filesystem::path AsidePath(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  const std::string base = file.string() + ".damaged-" + stamp;
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n)
    candidate = fmt::format("{}-{}", base, n);
  return candidate;
}

// A leftover journal or WAL belongs to the damaged file: it goes along, so the
// copy stays whole and the fresh store does not pick it up.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& error) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : kSideFileSuffixes) {
    const std::filesystem::path side = file.string() + suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::rename(side, aside.string() + suffix, ec);
    if (ec) std::filesystem::remove(side, ec);
  }
  return true;
}

// Everything below only reads: a file found damaged is moved aside unchanged.
OpenOutcome QuickCheck(sqlite3* db) {
  Statement check;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check.stmt, nullptr);
  if (rc != SQLITE_OK) return FromCode(db, rc);
  rc = sqlite3_step(check.stmt);
  if (rc != SQLITE_ROW) return FromCode(db, rc);
  std::string first = ColumnText(check.stmt, 0);
  if (first == "ok") return {};
  // The report spans lines; the log entry must stay one line.
  for (char& c : first)
    if (c == '\n' || c == '\r') c = ' ';
  return {OpenResult::Damaged, "integrity check: " + first};
}

// Reads a one-integer query such as a pragma or a count.
OpenOutcome QueryInt(sqlite3* db, const char* sql, int& out) {
  Statement query;
  int rc = sqlite3_prepare_v2(db, sql, -1, &query.stmt, nullptr);
  if (rc != SQLITE_OK) return FromCode(db, rc);
  rc = sqlite3_step(query.stmt);
  if (rc != SQLITE_ROW) return FromCode(db, rc);
  out = sqlite3_column_int(query.stmt, 0);
  return {};
}

OpenOutcome CheckTableLayout(sqlite3* db) {
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int pk;
  };
  static constexpr Column kExpected[] = {
      {"key", "TEXT", false, 1}, {"type", "INTEGER", true, 0}, {"value", "", false, 0}};

  Statement info;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
  if (rc != SQLITE_OK) return FromCode(db, rc);
  std::size_t count = 0;
  while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    if (count >= std::size(kExpected)) return {OpenResult::Damaged, "unexpected columns in prefs"};
    const Column& want = kExpected[count++];
    if (ColumnText(info.stmt, 1) != want.name || ColumnText(info.stmt, 2) != want.type ||
        (sqlite3_column_int(info.stmt, 3) != 0) != want.notNull ||
        sqlite3_column_int(info.stmt, 5) != want.pk) {
      return {OpenResult::Damaged, "unexpected columns in prefs"};
    }
  }
  if (rc != SQLITE_DONE) return FromCode(db, rc);
  if (count != std::size(kExpected))
    return {OpenResult::Damaged, "no prefs table of the expected layout"};
  return {};
}

// Decides between a fresh file (nothing in it yet), ours, and someone else's.
OpenOutcome CheckSchema(sqlite3* db, bool& fresh) {
  int version = 0;
  int objects = 0;
  if (auto o = QueryInt(db, "PRAGMA user_version", version); o.result != OpenResult::Ok) return o;
  if (auto o = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);
      o.result != OpenResult::Ok)
    return o;
  fresh = version == 0 && objects == 0;
  if (fresh) return {};
  if (version == 0) return {OpenResult::Damaged, "not a preferences store"};
  if (version != kSchemaVersion)
    return {OpenResult::Damaged, fmt::format("schema version {}", version)};
  return CheckTableLayout(db);
}

// PlayerPrefs' binding; the engine owns the store.
PrefsStore* g_bound = nullptr;

}  // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : m_file(std::move(file)) { Open(); }

PrefsStore::~PrefsStore() { Close(); }

void PrefsStore::Close() {
  sqlite3_finalize(m_upsert);
  sqlite3_finalize(m_delete);
  sqlite3_finalize(m_deleteAll);
  m_upsert = m_delete = m_deleteAll = nullptr;
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void PrefsStore::Open() {
  std::error_code ec;
  if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);

  // One attempt: open, check, set up, load. On failure the caller closes.
  auto attempt = [this]() -> OpenOutcome {
    m_values.clear();
    int rc =
        sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FromCode(m_db, rc);
    sqlite3_extended_result_codes(m_db, 1);
    // Until the file is known to be ours, closing must not checkpoint a
    // leftover log into it.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (auto o = QuickCheck(m_db); o.result != OpenResult::Ok) return o;
    bool fresh = false;
    if (auto o = CheckSchema(m_db, fresh); o.result != OpenResult::Ok) return o;

    // Now the file is known to be ours, so it may be changed. WAL keeps every
    // committed save across a crash of the process.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    const std::string setup = fmt::format(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;{}",
        fresh
            ? fmt::format(
                  " BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                  " PRAGMA user_version={}; COMMIT;",
                  kSchemaVersion)
            : std::string());
    rc = sqlite3_exec(m_db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromCode(m_db, rc);

    const struct {
      const char* sql;
      sqlite3_stmt** stmt;
    } statements[] = {
        {"INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &m_upsert},
        {"DELETE FROM prefs WHERE key = ?1", &m_delete},
        {"DELETE FROM prefs", &m_deleteAll},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return FromCode(m_db, rc);
    }

    Statement load;
    rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &load.stmt, nullptr);
    if (rc != SQLITE_OK) return FromCode(m_db, rc);
    while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
      std::string key = ColumnText(load.stmt, 0);
      switch (static_cast<StoredType>(sqlite3_column_int(load.stmt, 1))) {
        case StoredType::Int:
          m_values.insert_or_assign(std::move(key), Value(sqlite3_column_int(load.stmt, 2)));
          break;
        case StoredType::Float:
          // SQLite stores a NaN as NULL.
          m_values.insert_or_assign(
              std::move(key), Value(sqlite3_column_type(load.stmt, 2) == SQLITE_NULL
                                        ? std::numeric_limits<float>::quiet_NaN()
                                        : static_cast<float>(sqlite3_column_double(load.stmt, 2))));
          break;
        case StoredType::String:
          m_values.insert_or_assign(std::move(key), Value(ColumnText(load.stmt, 2)));
          break;
        default:
          break;  // a type this build does not know; the row is left as it is
      }
    }
    if (rc != SQLITE_DONE) return FromCode(m_db, rc);
    return {};
  };

  OpenOutcome outcome = attempt();
  if (outcome.result == OpenResult::Ok) return;
  Close();
  m_values.clear();

  if (outcome.result == OpenResult::Failed) {
    Debug::LogError(
        fmt::format("PlayerPrefs: could not open \"{}\" ({}); preferences will not be saved",
                    m_file.string(), outcome.reason));
    return;
  }

  const std::filesystem::path aside = AsidePath(m_file);
  std::string moveError;
  if (!MoveAside(m_file, aside, moveError)) {
    Debug::LogError(
        fmt::format("PlayerPrefs: \"{}\" is damaged ({}) and could not be moved to \"{}\" ({}); "
                    "preferences will not be saved",
                    m_file.string(), outcome.reason, aside.string(), moveError));
    return;
  }
  const OpenOutcome fresh = attempt();
  if (fresh.result != OpenResult::Ok) {
    Close();
    m_values.clear();
    Debug::LogError(
        fmt::format("PlayerPrefs: \"{}\" was damaged ({}) and moved to \"{}\"; a fresh store "
                    "could not be created ({}), preferences will not be saved",
                    m_file.string(), outcome.reason, aside.string(), fresh.reason));
    return;
  }
  Debug::LogError(fmt::format(
      "PlayerPrefs: \"{}\" was damaged ({}); moved it to \"{}\" and started a fresh store",
      m_file.string(), outcome.reason, aside.string()));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = m_values.find(key);
  if (it != m_values.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

void PrefsStore::Put(std::string_view key, Value value) {
  const auto it = m_values.find(key);
  if (it != m_values.end()) {
    it->second = std::move(value);
  } else {
    m_values.emplace(std::string(key), std::move(value));
  }
  if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  const auto it = m_values.find(key);
  // Reuse the stored string's buffer when it already holds text.
  if (it != m_values.end()) {
    if (std::string* current = std::get_if<std::string>(&it->second)) {
      current->assign(value);
      if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
      return;
    }
  }
  Put(key, Value(std::string(value)));
}

bool PrefsStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = m_values.find(key);
  // An absent key is either not in the file or already pending deletion.
  if (it == m_values.end()) return;
  m_values.erase(it);
  if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
  m_values.clear();
  m_dirty.clear();
  m_clearPending = true;
}

bool PrefsStore::WritePending() {
  if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;

  auto run = [](sqlite3_stmt* stmt) { return sqlite3_step(stmt) == SQLITE_DONE; };

  bool ok = true;
  if (m_clearPending) {
    ResetOnExit reset{m_deleteAll};
    ok = run(m_deleteAll);
  }
  for (auto key = m_dirty.begin(); ok && key != m_dirty.end(); ++key) {
    const auto it = m_values.find(*key);
    if (it == m_values.end()) {
      ResetOnExit reset{m_delete};
      ok = BindText(m_delete, 1, *key) == SQLITE_OK && run(m_delete);
      continue;
    }
    ResetOnExit reset{m_upsert};
    int rc = BindText(m_upsert, 1, *key);
    if (rc == SQLITE_OK) {
      rc = std::visit(
          [this](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
              sqlite3_bind_int(m_upsert, 2, static_cast<int>(StoredType::Int));
              return sqlite3_bind_int(m_upsert, 3, value);
            } else if constexpr (std::is_same_v<T, float>) {
              sqlite3_bind_int(m_upsert, 2, static_cast<int>(StoredType::Float));
              return sqlite3_bind_double(m_upsert, 3, static_cast<double>(value));
            } else {
              sqlite3_bind_int(m_upsert, 2, static_cast<int>(StoredType::String));
              return BindText(m_upsert, 3, value);
            }
          },
          it->second);
    }
    ok = rc == SQLITE_OK && run(m_upsert);
  }

  if (ok) ok = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  return ok;
}

bool PrefsStore::Save() {
  if (!m_clearPending && m_dirty.empty()) return true;
  const std::size_t changes = m_dirty.size() + (m_clearPending ? 1 : 0);
  if (!m_db) {
    Debug::LogError(
        fmt::format("PlayerPrefs: could not save {} changes to \"{}\": the store is not open",
                    changes, m_file.string()));
    return false;
  }
  if (!WritePending()) {
    // Take the message before the rollback replaces it.
    const std::string error = sqlite3_errmsg(m_db);
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    Debug::LogError(fmt::format("PlayerPrefs: could not save {} changes to \"{}\": {}", changes,
                                m_file.string(), error));
    return false;
  }
  m_dirty.clear();
  m_clearPending = false;
  return true;
}

const std::filesystem::path& PrefsStore::File() const { return m_file; }

void PlayerPrefs::Bind(PrefsStore* store) { g_bound = store; }

PrefsStore* PlayerPrefs::Bound() { return g_bound; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return g_bound ? g_bound->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return g_bound ? g_bound->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return g_bound ? g_bound->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (g_bound) g_bound->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (g_bound) g_bound->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (g_bound) g_bound->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return g_bound && g_bound->HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (g_bound) g_bound->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (g_bound) g_bound->DeleteAll();
}

bool PlayerPrefs::Save() { return g_bound && g_bound->Save(); }

}  // namespace engine
