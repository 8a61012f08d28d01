// Manifest names, the two JSON layouts read in document order, refused
// documents, the merge into a table, patch sizes and the missing-file counts.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "assets/AssetHelper.h"
#include "assets/DownloadTestSupport.h"

namespace {

using namespace download_testing;
namespace fs = std::filesystem;

// Codes are MD5s: 32 lower-case hexadecimal digits.
// The documents here write codes short, as "c1"; Codes repeats each such
// code to its 32 digits, and Code gives the long form of one.
std::string Code(std::string_view shortCode) {
  std::string code;
  while (code.size() < 32) code += shortCode;
  code.resize(32);
  for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return code;
}
std::string Codes(const std::string& text) {
  static const std::regex kShort(R"re("code": "([0-9A-Fa-f]{1,2})")re");
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kShort), end; it != end; ++it) {
    out.append(last, text.cbegin() + it->position());
    out += "\"code\": \"" + Code((*it)[1].str()) + "\"";
    last = text.cbegin() + it->position() + it->length();
  }
  out.append(last, text.cend());
  return out;
}
const std::string kC = Code("c"), kD = Code("d"), kE = Code("e"), kF = Code("f");

struct Call {
  std::string subPath, fileName, ext, code;
  uint32_t size;
  uint8_t priority;
  std::optional<std::vector<uint8_t>> flags;
  AssetMark mark;
  bool operator==(const Call&) const = default;
};

struct Recorder {
  std::vector<Call> calls;
  AssetHelper::ParseHandler Handler() {
    return [this](std::string_view s, std::string_view f, std::string_view e, std::string_view c, uint32_t z,
                  uint8_t p, const std::optional<std::vector<uint8_t>>& fl, AssetMark m) {
      calls.push_back({std::string(s), std::string(f), std::string(e), std::string(c), z, p, fl, m});
    };
  }
};

class VersionManifestTest : public DownloadTest {};

TEST_F(VersionManifestTest, NamesAndPaths) {
  EXPECT_EQ(AssetHelper::GetVersionManifestName("patch", "1.2.3", 45, 67), "patch_1.2.3_45_67");
  EXPECT_EQ(HotUpdateManifestSignature::GetSignatureFileName(AssetHelper::GetVersionManifestName("patch", 67)),
            "patch_1.2.3_45_67.sig");
  EXPECT_EQ(AssetHelper::GetVersionManifestPath("split", 3), Persistent().string() + "/split_1.2.3_45_3");
  // Without a resource version: the stored one (1 when nothing is stored).
  EXPECT_EQ(AssetHelper::GetVersionManifestName("split"), "split_1.2.3_45_1");
}

TEST_F(VersionManifestTest, SearchFilePrefersPersistentStorage) {
  WriteAll(Persistent() / "ui" / "a_1.bundle", "x");
  EXPECT_EQ(AssetHelper::SearchFile("ui", "a_1.bundle", true), Persistent().string() + "/ui/a_1.bundle");
  EXPECT_EQ(AssetHelper::SearchFile("ui", "b_1.bundle", true), Packaged().string() + "/ui/b_1.bundle");
  EXPECT_EQ(AssetHelper::SearchFile("ui", "b_1.bundle", false), Persistent().string() + "/ui/b_1.bundle");
}

TEST_F(VersionManifestTest, PatchLayoutIsHandedOverInDocumentOrder) {
  Recorder r;
  const std::string text = Codes(R"({
    "ui": {"main": {"ext": ".x", "code": "C", "size": 10, "priority": 2, "flags": [1, 2], "mark": 1},
           "bg": {"ext": ".bundle", "code": "D", "size": 4294967295, "priority": 0, "flags": null, "mark": 128,
                  "extra": {"nested": [1, {"a": 2}]}}},
    "art/fx": {"zz": {"code": "E", "size": 0, "ext": "", "flags": "none"},
               "aa": {"ext": ".p", "code": "F", "size": 1, "flags": {"a": 1}}}
  })");
  ASSERT_TRUE(AssetHelper::ParseVersionContent(text, r.Handler()));
  const std::vector<Call> expected = {
      {"ui", "main", ".x", kC, 10, 2, std::vector<uint8_t>{1, 2}, AssetMark::NoDownload},
      {"ui", "bg", ".bundle", kD, 4294967295u, 0, std::nullopt, AssetMark::Placeholder},
      {"art/fx", "zz", "", kE, 0, 0, std::nullopt, AssetMark::None},
      {"art/fx", "aa", ".p", kF, 1, 0, std::nullopt, AssetMark::None},
  };
  EXPECT_EQ(r.calls, expected);
}

TEST_F(VersionManifestTest, RefusedDocuments) {
  struct Case {
    const char* what;
    const char* text;
    size_t handedOver;
  };
  const Case cases[] = {
      {"not JSON", "not json", 0},
      {"empty", "", 0},
      {"an array at the top", "[1]", 0},
      {"a sub-path that is not an object", R"({"ui": 3})", 0},
      {"a file that is not an object", R"({"ui": {"a": []}})", 0},
      {"no code", R"({"ui": {"a": {"ext": ".x", "size": 1}}})", 0},
      {"a size that is text", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": "1"}}})", 0},
      {"a negative size", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": -1}}})", 0},
      {"a size past 32 bits", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 4294967296}}})", 0},
      {"a fractional size", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1.5}}})", 0},
      {"a priority past a byte", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1, "priority": 256}}})", 0},
      {"a flag past a byte", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1, "flags": [1, 300]}}})", 0},
      {"a code that is an object", R"({"ui": {"a": {"ext": ".x", "code": {}, "size": 1}}})", 0},
      {"trailing text", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1}}} x)", 1},
      {"cut short after one file",
       R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1}, "b": {"ext": ".x", "code": "d", "size": 1)", 1},
      {"a climbing sub-path", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1}}, "../etc": {"p": {"ext": "",
        "code": "c", "size": 1}}})",
       1},
      {"an absolute file name", R"({"ui": {"/abs": {"ext": ".x", "code": "c", "size": 1}}})", 0},
      {"a climbing extension", R"({"ui": {"a": {"ext": "/../../x", "code": "c", "size": 1}}})", 0},
      // Parts that passed are not checked again; a part that changes is.
      {"an extension that turns unsafe", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1},
        "b": {"ext": "..", "code": "c", "size": 1}}})",
       1},
      {"a climbing file name after a plain one", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1},
        "..": {"ext": ".x", "code": "c", "size": 1}}})",
       1},
      {"a NUL in a file name after a plain one", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1},
        "b\u0000": {"ext": ".x", "code": "c", "size": 1}}})",
       1},
      {"a drive in a file name after a plain one", R"({"ui": {"a": {"ext": ".x", "code": "c", "size": 1},
        "C:b": {"ext": ".x", "code": "c", "size": 1}}})",
       1},
  };
  for (const auto& c : cases) {
    Recorder r;
    std::string reason;
    EXPECT_FALSE(AssetHelper::ParseVersionContent(Codes(c.text), r.Handler(), &reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what << ": the caller is told why";
    EXPECT_EQ(r.calls.size(), c.handedOver) << c.what;
    for (const auto& call : r.calls) EXPECT_EQ(AssetDataInfo::CheckPathParts(call.subPath, call.fileName, call.ext, call.code), "");
  }
  EXPECT_TRUE(m_log.Contains("version manifest refused: unsafe entry \"p\""));
}

// The code names the file on every network and on disk, and is compared with
// the MD5 of what arrived: anything but 32 lower-case hexadecimal digits can
// never match, so the whole manifest is refused when it is read.
TEST_F(VersionManifestTest, AMalformedCodeRefusesTheManifestNamingTheEntry) {
  const std::string good = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* what;
    std::string code;
  };
  const Case cases[] = {
      {"31 digits", good.substr(1)},
      {"33 digits", good + "0"},
      {"upper case", "0123456789ABCDEF0123456789ABCDEF"},
      {"not hexadecimal", "0123456789abcdef0123456789abcdeg"},
      {"empty", ""},
      {"spaces around", " 0123456789abcdef0123456789abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_log.Clear();
    for (bool split : {false, true}) {
      const std::string entries = R"({"ui": {"first": {"ext": ".x", "code": ")" + good + R"(", "size": 1},
                                             "bad": {"ext": ".x", "code": ")" + c.code + R"(", "size": 1},
                                             "last": {"ext": ".x", "code": ")" + good + R"(", "size": 1}}})";
      Recorder r;
      if (split) {
        EXPECT_FALSE(AssetHelper::ParseSplitVersionContent(R"({"assets": )" + entries + "}", r.Handler(), nullptr));
      } else {
        EXPECT_FALSE(AssetHelper::ParseVersionContent(entries, r.Handler()));
      }
      EXPECT_EQ(r.calls.size(), 1u) << "the walk ends at the entry";
    }
    const std::vector<std::string> errors = m_log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("version manifest refused"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"bad\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("32 lower-case hexadecimal digits"), std::string::npos) << errors[0];
  }
  // A parsed node is held to the same rule.
  Recorder r;
  EXPECT_FALSE(AssetHelper::ParseVersionContent(
      nlohmann::ordered_json::parse(R"({"ui": {"bad": {"ext": ".x", "code": "C", "size": 1}}})"), r.Handler()));
  EXPECT_TRUE(r.calls.empty());
}

// Manifests are walked by a reader that keeps a stack of its own, so depth
// costs no recursion there; the nesting limit keeps every reader of them the
// same, and the size limit bounds the work a document can ask for.
TEST_F(VersionManifestTest, ManifestsNestedTooDeeplyOrTooLargeAreRefused) {
  const std::string good = "0123456789abcdef0123456789abcdef";
  const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::string entry = R"("ext": ".x", "code": ")" + good + R"(", "size": 1)";
  const std::string patchDocs[] = {
      R"({"ui": {"a": {)" + entry + R"(, "extra": )" + nested(200000) + "}}}",
      R"({"ui": {"a": {)" + entry + R"(, "extra": )" + nested(510) + "}}}",
      nested(200000),
  };
  for (const std::string& text : patchDocs) {
    SCOPED_TRACE(text.substr(0, 80));
    m_log.Clear();
    EXPECT_FALSE(AssetHelper::ParseVersionContent(text, nullptr));
    EXPECT_FALSE(AssetHelper::ParseSplitVersionContent(R"({"assets": )" + text + "}", nullptr, nullptr));
    const std::vector<std::string> errors = m_log.Messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("nested deeper than 512"), std::string::npos) << errors[0].substr(0, 200);
  }
  // 512 levels in all are read: the root, the sub-path, the file and 509 more.
  EXPECT_TRUE(AssetHelper::ParseVersionContent(R"({"ui": {"a": {)" + entry + R"(, "extra": )" + nested(509) + "}}}",
                                               nullptr));
  EXPECT_FALSE(AssetHelper::ParseSplitVersionContent(
      R"({"assets": {}, "comment": )" + nested(200000) + R"(, "depends": {}})", nullptr, nullptr));

  // 2 MiB (the most a manifest download may hold) and not a byte more.
  const size_t limit = 2u << 20;
  const std::string head = R"({"ui": {"a": {)" + entry + R"(, "note": ")";
  const std::string tail = "\"}}}";
  const std::string fits = head + std::string(limit - head.size() - tail.size(), 'n') + tail;
  ASSERT_EQ(fits.size(), limit);
  EXPECT_TRUE(AssetHelper::ParseVersionContent(fits, nullptr));
  m_log.Clear();
  EXPECT_FALSE(AssetHelper::ParseVersionContent(fits + " ", nullptr));
  const std::vector<std::string> errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("2097153 bytes, more than the 2097152 allowed"), std::string::npos) << errors[0];
}

TEST_F(VersionManifestTest, AHandlerThatThrowsEndsTheWalk) {
  int calls = 0;
  const auto handler = [&](std::string_view, std::string_view, std::string_view, std::string_view, uint32_t, uint8_t,
                           const std::optional<std::vector<uint8_t>>&, AssetMark) {
    if (++calls == 2) throw std::runtime_error("full");
  };
  EXPECT_FALSE(AssetHelper::ParseVersionContent(
      Codes(R"({"ui": {"a": {"ext": "", "code": "c", "size": 1}, "b": {"ext": "", "code": "c", "size": 1},
                      "c": {"ext": "", "code": "c", "size": 1}}})"),
      handler));
  EXPECT_EQ(calls, 2);
}

TEST_F(VersionManifestTest, SplitLayoutGivesAssetsAndDepends) {
  Recorder r;
  std::vector<AssetVersion::FlagDepend> depends;
  const std::string text = Codes(R"({"depends": {"3": [1, 2], "0": []},
    "comment": {"ignored": [1, 2, {"x": null}]},
    "assets": {"ui": {"b": {"ext": ".b", "code": "c1", "size": 5, "priority": 9, "flags": [3]},
                      "a": {"ext": ".a", "code": "c2", "size": 6}}}})");
  ASSERT_TRUE(AssetHelper::ParseSplitVersionContent(text, r.Handler(), &depends));
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0].fileName, "b");
  EXPECT_EQ(r.calls[0].priority, 9);
  EXPECT_EQ(r.calls[0].flags, (std::vector<uint8_t>{3}));
  EXPECT_EQ(r.calls[1].fileName, "a");
  ASSERT_EQ(depends.size(), 2u);
  EXPECT_EQ(depends[0].flag, 3);
  EXPECT_EQ(depends[0].depends, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(depends[1].flag, 0);
  EXPECT_TRUE(depends[1].depends.empty());

  for (const char* bad : {R"({"depends": {}})", R"({"assets": []})", R"({"assets": {}, "depends": {"256": []}})",
                          R"({"assets": {}, "depends": {"x": []}})", R"({"assets": {}, "depends": {"1": [1.5]}})",
                          R"({"assets": {}, "depends": []})"}) {
    EXPECT_FALSE(AssetHelper::ParseSplitVersionContent(bad, nullptr, nullptr)) << bad;
  }
}

TEST_F(VersionManifestTest, AParsedNodeFollowsTheSameRules) {
  const auto node = nlohmann::ordered_json::parse(
      Codes(R"({"ui": {"z": {"ext": ".x", "code": "C", "size": 10, "priority": 2, "flags": [1, 2], "mark": 1},
                       "a": {"ext": ".y", "code": "D", "size": 1, "flags": "no"}}})"));
  Recorder r;
  ASSERT_TRUE(AssetHelper::ParseVersionContent(node, r.Handler()));
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0], (Call{"ui", "z", ".x", kC, 10, 2, std::vector<uint8_t>{1, 2}, AssetMark::NoDownload}));
  EXPECT_EQ(r.calls[1].fileName, "a");
  EXPECT_EQ(r.calls[1].flags, std::nullopt);
  EXPECT_FALSE(AssetHelper::ParseVersionContent(nlohmann::ordered_json::parse(R"({"ui": {"a": {"size": 1}}})"),
                                                r.Handler()));
  EXPECT_FALSE(AssetHelper::ParseVersionContent(nlohmann::ordered_json::parse("[]"), r.Handler()));
}

TEST_F(VersionManifestTest, MergingKeepsTheSubPathAndExtensionOfAKnownFile) {
  AssetDataTable table;
  auto builtIn = std::make_shared<AssetDataInfo>();
  builtIn->subPath = "ui";
  builtIn->filename = "main";
  builtIn->ext = ".bundle";
  builtIn->code = "old";
  builtIn->status = AssetStatus::BUILT_IN;
  table["main"] = builtIn;
  AssetHelper::AddAssetInfo(table, "other", "main", ".x", "new", 7, 3, std::vector<uint8_t>{4}, AssetMark::NoDownload);
  AssetHelper::AddAssetInfo(table, "fx", "spark", ".fx", "s", 2, 0, std::nullopt, AssetMark::None);
  EXPECT_EQ(table["main"].get(), builtIn.get());
  EXPECT_EQ(builtIn->subPath, "ui");
  EXPECT_EQ(builtIn->ext, ".bundle");
  EXPECT_EQ(builtIn->code, "new");
  EXPECT_EQ(builtIn->size, 7u);
  EXPECT_EQ(builtIn->priority, 3);
  EXPECT_EQ(builtIn->flags, (std::vector<uint8_t>{4}));
  EXPECT_EQ(builtIn->mark, AssetMark::NoDownload);
  EXPECT_EQ(builtIn->status, AssetStatus::REMOTE);
  ASSERT_EQ(table.count("spark"), 1u);
  EXPECT_EQ(table["spark"]->subPath, "fx");
  EXPECT_EQ(table["spark"]->GetFileNameWithSubPath(), "fx/spark_s.fx");
}

TEST_F(VersionManifestTest, ThePatchGroupIgnoresPriorityAndFlagsAndItsSizeCountsMissingFiles) {
  HotFixConfig::State().curResVersion = 9;
  const std::string manifest = Codes(R"({"ui": {
      "a": {"ext": ".b", "code": "c1", "size": 100, "priority": 5, "flags": [1], "mark": 1},
      "b": {"ext": ".b", "code": "c2", "size": 20, "priority": 5, "flags": [2]}}})");
  WriteAll(Persistent() / AssetHelper::GetVersionManifestName("patch", 9), manifest);
  AssetHelper::RecordList records;
  ASSERT_TRUE(AssetHelper::ParsePatchVersion(AssetHelper::GetVersionManifestPath("patch", 9), records));
  ASSERT_EQ(records.size(), 2u);
  for (const auto& record : records) {
    EXPECT_EQ(record->priority, 0);
    EXPECT_EQ(record->flags, std::nullopt);
    EXPECT_EQ(record->status, AssetStatus::REMOTE);
  }
  EXPECT_EQ(records[0]->mark, AssetMark::NoDownload);
  EXPECT_EQ(AssetHelper::GetPatchSize(), 120);
  WriteAll(Persistent() / "ui" / ("b_" + Code("c2") + ".b"), "x");
  EXPECT_EQ(AssetHelper::GetPatchSize(), 100);
  WriteAll(Persistent() / AssetHelper::GetVersionManifestName("patch", 9), "{broken");
  EXPECT_EQ(AssetHelper::GetPatchSize(), 0);
  HotFixConfig::State().curResVersion = 10;  // not stored
  EXPECT_EQ(AssetHelper::GetPatchSize(), 0);
}

TEST_F(VersionManifestTest, ToMB) {
  EXPECT_FLOAT_EQ(AssetHelper::ToMB(1048576), 1.0f);
  EXPECT_FLOAT_EQ(AssetHelper::ToMB(524288), 0.5f);
}

// The missing counts list folders only above UseCacheCount records.
class MissingCountTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    for (int i = 0; i < 201; ++i) {
      auto record = std::make_shared<AssetDataInfo>();
      record->subPath = i % 2 ? "ui" : "art";
      record->filename = "f" + std::to_string(i);
      record->code = "c";
      record->ext = ".b";
      record->size = 10;
      record->status = AssetStatus::REMOTE;
      all.push_back(record);
      table[record->filename] = record;
    }
    AssetHelper::GetBaseTable = [this] { return &table; };
    // Every file is present; a listing sees them all, the per-file test too.
    for (const auto& record : all) WriteAll(Persistent() / record->GetFileNameWithSubPath(), "x");
  }
  AssetHelper::RecordList First(size_t n) const { return {all.begin(), all.begin() + static_cast<long>(n)}; }

  AssetHelper::RecordList all;
  AssetDataTable table;
};

TEST_F(MissingCountTest, TwoHundredRecordsAreTestedOneByOneAndTwoHundredAndOneListTheFolders) {
  EXPECT_EQ(AssetHelper::CollectCache(200), nullptr);
  const auto listed = AssetHelper::CollectCache(201);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->size(), 201u);
  EXPECT_FALSE(AssetHelper::HasAssetCache()) << "a fresh listing is not kept";

  // Records tested one by one become DOWNLOADED.
  int64_t bytes = 5;
  EXPECT_EQ(AssetHelper::GetMissingAssetCount(First(200), bytes), 0);
  EXPECT_EQ(bytes, 5);
  fs::remove(Persistent() / all[200]->GetFileNameWithSubPath());
  EXPECT_EQ(AssetHelper::GetMissingAssetCount(all, bytes), 1) << "201 records: the listing misses the file";
  EXPECT_EQ(bytes, 15);
  EXPECT_EQ(AssetHelper::GetMissingAssetCount(First(200)), 0) << "seen before, DOWNLOADED stays";
}

TEST_F(MissingCountTest, AKeptSetIsUsedWhateverTheCount) {
  AssetHelper::CollectAssetCache();
  ASSERT_TRUE(AssetHelper::HasAssetCache());
  fs::remove(Persistent() / all[0]->GetFileNameWithSubPath());
  EXPECT_EQ(AssetHelper::GetMissingAssetCount(First(1)), 0) << "the snapshot still lists it";
  AssetHelper::ClearAssetCache();
  EXPECT_EQ(AssetHelper::GetMissingAssetCount(First(1)), 1);
  EXPECT_TRUE(AssetHelper::IsNeedDownload(nullptr, *all[0]));
  const AssetHelper::FileNameSet set{all[1]->GetFileName()};
  EXPECT_FALSE(AssetHelper::IsNeedDownload(&set, *all[1]));
  EXPECT_TRUE(AssetHelper::IsNeedDownload(&set, *all[2]));
}

}  // namespace
