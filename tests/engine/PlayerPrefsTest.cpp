// Tests of the stored preferences: typed values, persistence of saved changes only,
// damaged files moved aside, odd keys, the static facade and a failed save.
#include "engine/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_listener = Logger::AddListener([this](const LogEntry& e) { m_log.push_back(e); });
    // The errors these tests provoke are checked through the listener.
    m_stderrWas = Logger::StderrEnabled();
    Logger::SetStderrEnabled(false);
  }

  void TearDown() override {
    Logger::RemoveListener(m_listener);
    Logger::SetStderrEnabled(m_stderrWas);
    PlayerPrefs::Bind(nullptr);
  }

  fs::path StoreFile() const { return m_dir / "prefs.db"; }

  std::vector<LogEntry> Errors() const {
    std::vector<LogEntry> out;
    for (const auto& e : m_log)
      if (e.type == LogType::Error) out.push_back(e);
    return out;
  }

  std::vector<fs::path> DamagedFiles() const {
    static const std::regex name(R"(prefs\.db\.damaged-\d{8}_\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (std::regex_match(entry.path().filename().string(), name)) out.push_back(entry.path());
    return out;
  }

  static std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }

  static void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  testing_support::TempDir m_temp;
  const fs::path m_dir = m_temp.Path();
  std::vector<LogEntry> m_log;
  int m_listener = 0;
  bool m_stderrWas = true;
};

TEST_F(PlayerPrefsTest, TypedValuesDefaultsAndMismatches) {
  PrefsStore store(StoreFile());
  EXPECT_TRUE(Errors().empty());

  // Missing keys give the default, given or not.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("missing"));

  store.SetInt("i", 42);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "5");
  EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
  EXPECT_EQ(store.GetInt("i", -1), 42);
  EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(store.GetString("s", "d"), "5");

  // A getter of another type gives the default, without conversion.
  EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("f", "d"), "d");
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);

  // A set of another type replaces value and type, also after a save.
  ASSERT_TRUE(store.Save());
  store.SetString("i", "now text");
  store.SetInt("s", 9);
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
  EXPECT_EQ(store.GetString("s", "d"), "d");
  EXPECT_EQ(store.GetInt("s"), 9);
  ASSERT_TRUE(store.Save());

  PrefsStore reopened(StoreFile());
  EXPECT_EQ(reopened.GetInt("i", -1), -1);
  EXPECT_EQ(reopened.GetString("i"), "now text");
  EXPECT_EQ(reopened.GetInt("s"), 9);
  EXPECT_EQ(reopened.GetString("s", "d"), "d");
  EXPECT_EQ(reopened.GetFloat("f"), 2.5f);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerPrefsTest, ValuesSurviveReopenExactly) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"neg", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"negzero", -0.0f},
      {"big", std::numeric_limits<float>::max()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"inf", std::numeric_limits<float>::infinity()},
      {"ninf", -std::numeric_limits<float>::infinity()}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"text", "hello world"},
      {"unicode", "设置 ✓ ünïcödé 🎮"},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')}};
  {
    PrefsStore store(StoreFile());
    for (const auto& [k, v] : ints) store.SetInt(k, v);
    for (const auto& [k, v] : floats) store.SetFloat(k, v);
    for (const auto& [k, v] : strings) store.SetString(k, v);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(StoreFile());
  for (const auto& [k, v] : ints) EXPECT_EQ(store.GetInt(k, 12345), v) << k;
  for (const auto& [k, v] : floats) {
    const float got = store.GetFloat(k, 12345.0f);
    EXPECT_EQ(got, v) << k;
    EXPECT_EQ(std::signbit(got), std::signbit(v)) << k;
  }
  for (const auto& [k, v] : strings) EXPECT_EQ(store.GetString(k, "default"), v) << k;
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerPrefsTest, OnlySavedChangesPersist) {
  {
    PrefsStore store(StoreFile());
    store.SetInt("kept", 1);
    store.SetString("changed", "saved");
    store.SetInt("deleted", 3);
    ASSERT_TRUE(store.Save());

    store.SetString("changed", "unsaved");
    store.DeleteKey("deleted");
    store.SetInt("new", 4);
    store.DeleteAll();
    store.SetInt("afterClear", 5);
    // Destroyed without a save: like a crash before the next save.
  }
  PrefsStore store(StoreFile());
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetString("changed"), "saved");
  EXPECT_EQ(store.GetInt("deleted"), 3);
  EXPECT_FALSE(store.HasKey("new"));
  EXPECT_FALSE(store.HasKey("afterClear"));
}

TEST_F(PlayerPrefsTest, DeletesPersistAfterSave) {
  {
    PrefsStore store(StoreFile());
    for (const char* k : {"a", "b", "c", "d"}) store.SetInt(k, 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.DeleteKey("never-there");
    store.SetInt("e", 2);
    store.DeleteKey("e");  // set and deleted between saves: never written
    store.DeleteKey("b");
    store.SetInt("b", 7);  // deleted then set again: the set wins
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
  }
  {
    PrefsStore store(StoreFile());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("e"));
    EXPECT_EQ(store.GetInt("b"), 7);
    EXPECT_TRUE(store.HasKey("c") && store.HasKey("d"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("c"));
    store.SetString("c", "after clear");  // a set after DeleteAll survives it
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(StoreFile());
  EXPECT_EQ(store.GetString("c"), "after clear");
  for (const char* k : {"a", "b", "d", "e"}) EXPECT_FALSE(store.HasKey(k)) << k;
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerPrefsTest, KeysAreTakenExactly) {
  const std::vector<std::string> keys = {
      "Key",
      "key",
      "KEY ",
      "",
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "%_*?",
      "键/设置\\路径",
      "ключ",
      "🎮 emoji",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
  };
  {
    PrefsStore store(StoreFile());
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(StoreFile());
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  EXPECT_FALSE(store.HasKey("nul"));
  EXPECT_FALSE(store.HasKey("kEy"));
  store.DeleteKey("'); DROP TABLE prefs; --");
  ASSERT_TRUE(store.Save());
  PrefsStore again(StoreFile());
  EXPECT_FALSE(again.HasKey("'); DROP TABLE prefs; --"));
  EXPECT_EQ(again.GetInt("Key"), 100);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerPrefsTest, CreatesMissingFolderAndAcceptsEmptyFile) {
  const fs::path nested = m_dir / "a" / "b" / "prefs.db";
  {
    PrefsStore store(nested);
    EXPECT_EQ(store.File(), nested);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(PrefsStore(nested).GetInt("x"), 1);

  // A zero-length file is an empty database, not a damaged one.
  WriteBytes(StoreFile(), "");
  {
    PrefsStore store(StoreFile());
    store.SetInt("y", 2);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(PrefsStore(StoreFile()).GetInt("y"), 2);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(DamagedFiles().empty());
}

// Builds a database file with plain SQLite, outside the store.
void MakeDatabase(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

struct DamageCase {
  const char* name;
  // Writes the damaged file at the given path.
  void (*make)(const fs::path&);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

void GarbageSmall(const fs::path& p) {
  std::ofstream(p, std::ios::binary) << "this is not a database";
}

void GarbageLarge(const fs::path& p) {
  std::string bytes(16384, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xff);
  std::ofstream(p, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void OtherSchema(const fs::path& p) {
  MakeDatabase(p, "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
}

void WrongVersion(const fs::path& p) {
  MakeDatabase(p,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
               "INSERT INTO prefs VALUES('k', 0, 1); PRAGMA user_version=2;");
}

void WrongColumns(const fs::path& p) {
  MakeDatabase(p,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('k', 1);"
               " PRAGMA user_version=1;");
}

// Our own layout with a table page overwritten: opens, but fails the integrity check.
void CorruptPage(const fs::path& p) {
  MakeDatabase(p,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); PRAGMA "
               "user_version=1;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
               " INSERT INTO prefs SELECT 'key' || i, 2, printf('%.200c', 'v') FROM n;");
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(4096 * 3 + 8);
  const std::string junk(2000, '\xA5');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

class PlayerPrefsDamageTest : public PlayerPrefsTest,
                              public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerPrefsDamageTest, DamagedFileIsMovedAsideAndFreshStoreUsed) {
  GetParam().make(StoreFile());
  const std::string original = ReadBytes(StoreFile());
  ASSERT_FALSE(original.empty());

  {
    PrefsStore store(StoreFile());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    const auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_NE(errors[0].message.find(StoreFile().string()), std::string::npos) << errors[0].message;
    EXPECT_NE(errors[0].message.find(damaged[0].string()), std::string::npos) << errors[0].message;
    EXPECT_EQ(ReadBytes(damaged[0]), original);
    EXPECT_EQ(errors[0].message.find('\n'), std::string::npos) << errors[0].message;

    EXPECT_FALSE(store.HasKey("k"));
    store.SetString("fresh", "works");
    ASSERT_TRUE(store.Save());
  }
  PrefsStore store(StoreFile());
  EXPECT_EQ(store.GetString("fresh"), "works");
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(DamagedFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerPrefsDamageTest,
                         ::testing::Values(DamageCase{"GarbageSmall", GarbageSmall},
                                           DamageCase{"GarbageLarge", GarbageLarge},
                                           DamageCase{"OtherSchema", OtherSchema},
                                           DamageCase{"WrongVersion", WrongVersion},
                                           DamageCase{"WrongColumns", WrongColumns},
                                           DamageCase{"CorruptPage", CorruptPage}),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST_F(PlayerPrefsTest, RepeatedDamageKeepsEveryCopy) {
  // Twice within the same second: the second copy must not replace the first.
  WriteBytes(StoreFile(),
             "first garbage, long enough to be read as a header by SQLite ..................");
  { PrefsStore store(StoreFile()); }
  WriteBytes(StoreFile(),
             "second garbage, long enough to be read as a header by SQLite .................");
  { PrefsStore store(StoreFile()); }

  EXPECT_EQ(Errors().size(), 2u);
  const auto damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 2u);
  std::vector<std::string> contents = {ReadBytes(damaged[0]), ReadBytes(damaged[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0].rfind("first", 0), 0u);
  EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST_F(PlayerPrefsTest, SideFilesGoWithTheDamagedFile) {
  // A write-ahead log left by a crash (it holds a table page, not the header
  // page), next to a main file damaged afterwards.
  {
    PrefsStore store(StoreFile());
    store.SetString("old", "v1");
    ASSERT_TRUE(store.Save());
  }
  std::string wal;
  {
    PrefsStore store(StoreFile());
    store.SetString("old", "v2");
    ASSERT_TRUE(store.Save());
    wal = ReadBytes(StoreFile().string() + "-wal");
  }
  ASSERT_FALSE(wal.empty());
  const std::string garbage(8192, '\x5A');
  WriteBytes(StoreFile(), garbage);
  WriteBytes(StoreFile().string() + "-wal", wal);

  PrefsStore store(StoreFile());
  ASSERT_EQ(Errors().size(), 1u);
  const auto damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_TRUE(ReadBytes(damaged[0]) == garbage);
  EXPECT_TRUE(ReadBytes(damaged[0].string() + "-wal") == wal);
  // The old log must not be replayed into the fresh store.
  EXPECT_FALSE(store.HasKey("old"));
  store.SetInt("fresh", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PrefsStore(StoreFile()).GetInt("fresh"), 1);
  EXPECT_FALSE(PrefsStore(StoreFile()).HasKey("old"));
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesForRetry) {
  PrefsStore store(StoreFile());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());

  // Another connection holds the write lock, so the save cannot write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(other, sqlite3_close);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.SetInt("a", 2);
  store.DeleteAll();
  store.SetString("b", "pending");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_EQ(store.GetString("b"), "pending");
  EXPECT_FALSE(store.HasKey("a"));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Errors().size(), 1u);

  PrefsStore reopened(StoreFile());
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_EQ(reopened.GetString("b"), "pending");
}

TEST_F(PlayerPrefsTest, FacadeForwardsWhenBoundAndIsHarmlessWhenNot) {
  PlayerPrefs::Bind(nullptr);
  EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
  PlayerPrefs::SetInt("i", 1);
  PlayerPrefs::SetFloat("f", 1.0f);
  PlayerPrefs::SetString("s", "x");
  PlayerPrefs::DeleteKey("i");
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(PlayerPrefs::GetInt("i", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("s"));
  EXPECT_FALSE(PlayerPrefs::Save());

  PrefsStore store(StoreFile());
  PlayerPrefs::Bind(&store);
  EXPECT_EQ(PlayerPrefs::Bound(), &store);
  PlayerPrefs::SetInt("i", 1);
  PlayerPrefs::SetFloat("f", 1.25f);
  PlayerPrefs::SetString("s", "x");
  EXPECT_EQ(store.GetInt("i"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.25f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
  PlayerPrefs::DeleteKey("i");
  EXPECT_FALSE(PlayerPrefs::HasKey("i"));
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(store.HasKey("s"));
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Bind(nullptr);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine
