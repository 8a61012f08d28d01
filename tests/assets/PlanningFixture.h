// A fixture for download planning: the download fixture's engine, folders
// and loopback server (content network "/cdn/"), a release build with split
// assets and hot fix on, a planner over two tables of its own, and helpers
// that serve files, write manifests (signed when signing is switched on) and
// record what callbacks were told.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/DownloadTestSupport.h"
#include "assets/KyrSecure.h"
#include "assets/SecurityTestSupport.h"
#include "assets/config/GameSettingData.h"
#include "core/GameConfig.h"
#include "core/Helper.h"
#include "engine/Base64.h"
#include "tools/CobaltPack.h"

namespace planning_testing {

using namespace download_testing;
namespace fs = std::filesystem;

// What the task callbacks of one caller were told.
struct Calls {
  // One row per completion, holding copies of the message and data, so a test can still read them
  // after the callback has returned.
  struct Done {
    int taskId;
    ErrorCode code;
    std::string msg;
    std::any data;
    std::any param;
  };
  std::vector<Done> done;
  std::vector<float> progress;
  std::vector<float> totalSize;
  std::vector<int> progressIds;

  // The handler captures this object by pointer, so a Calls must stay in place and outlive the
  // tasks it was given to. A copy of it would not receive later rows.
  CallbackDefine::DownloadTaskCompletedHandler Completed() {
    return [this](int id, ErrorCode code, const std::string& msg, const std::any& data, const std::any& param) {
      done.push_back({id, code, msg, data, param});
    };
  }
  CallbackDefine::DownloadTaskProgressHandler Progress() {
    // The three progress vectors grow together: the same index in each describes the same call.
    return [this](int id, float p, float total, const std::any&) {
      progressIds.push_back(id);
      progress.push_back(p);
      totalSize.push_back(total);
    };
  }
  size_t Count() const { return done.size(); }
  // The code of the latest completion, or -1 before there is one, since back() on an empty vector
  // is undefined.
  ErrorCode Code() const { return done.empty() ? static_cast<ErrorCode>(-1) : done.back().code; }
};

class PlanningTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 5, "EnableAssetSplit": true,
                    "EnableHotFix": true, "Release": 2})");
    CDNConfig::Init(server.Url("/cdn/"), "", {}, false);
    // Starts from the version resVersion() reports, so a current version left by an earlier test
    // does not carry over.
    HotFixConfig::State().curResVersion = HotFixConfig::resVersion();
    GameConfig::DownloadTaskFirst = false;
    // Hands out the address of this fixture's own table, so entries a test adds after SetUp are
    // seen without setting the hook again.
    AssetHelper::GetBaseTable = [this] { return &assets; };
    // The settings object is shared by the whole process, so groups from an earlier test have to
    // be removed.
    GameSettingData::Instance().AssetGroups.clear();
    planner = std::make_unique<AssetDownloadMgr>(assets, patches);
  }
  void TearDown() override {
    // The planner goes first, while the engine and server of the base fixture still run.
    planner.reset();
    DownloadTest::TearDown();
  }

  // A file of the content: its record (not yet in a table) and its bytes.
  struct File {
    // Shared with the table once AddSplit has run: a change made through either one shows in the
    // other.
    std::shared_ptr<AssetDataInfo> record;
    std::string body;
    std::string Relative() const { return record->GetFileNameWithSubPath(); }
  };
  static File MakeFile(const std::string& sub, const std::string& name, size_t size,
                       std::optional<std::vector<uint8_t>> flags = std::nullopt, AssetMark mark = AssetMark::None,
                       const std::string& ext = ".bundle") {
    File f;
    // The content depends on subfolder and name, so the same file gets the same bytes again within
    // a run. The hash belongs to the standard library, so no test should spell out the resulting
    // checksum.
    f.body = Body(size, static_cast<unsigned>(std::hash<std::string>()(sub + name)));
    f.record = std::make_shared<AssetDataInfo>();
    f.record->subPath = sub;
    f.record->filename = name;
    f.record->ext = ext;
    // Checksum and size are taken from the body. A test that changes the body afterwards must
    // update both, unless it wants a mismatch.
    f.record->code = Md5(f.body);
    f.record->size = static_cast<uint32_t>(size);
    f.record->flags = std::move(flags);
    f.record->mark = mark;
    f.record->status = AssetStatus::REMOTE;
    return f;
  }
  // Served under the group; slow files keep their download running a while.
  void Serve(const File& f, const std::string& group = "split", bool slow = false) {
    // Built from the same prefix given to CDNConfig::Init in SetUp. Hits composes the identical
    // path, so a file served under another group must be counted with that group too.
    const std::string path = "/cdn/" + group + "/" + f.Relative();
    if (slow) {
      server.ServeThrottled(path, f.body, 512, 40);
    } else {
      server.ServeRanges(path, f.body);
    }
  }
  // A REMOTE base entry, served.
  File AddSplit(const std::string& sub, const std::string& name, size_t size,
                std::optional<std::vector<uint8_t>> flags = std::nullopt, AssetMark mark = AssetMark::None) {
    File f = MakeFile(sub, name, size, std::move(flags), mark);
    // The key is the bare name without the subfolder, so two files with one name in different
    // subfolders would replace each other.
    assets[name] = f.record;
    Serve(f);
    return f;
  }
  fs::path Stored(const File& f) const { return Persistent() / f.Relative(); }
  // Writes the bytes only; the record keeps its REMOTE status, so a test decides whether the table
  // knows of the file.
  void Store(const File& f) { WriteAll(Stored(f), f.body); }
  int Hits(const File& f, const std::string& group = "split") { return server.Hits("/cdn/" + group + "/" + f.Relative()); }

  // Manifest documents of files.
  static nlohmann::ordered_json Entries(const std::vector<File>& files) {
    // Starts as an object because a default JSON value is null: an empty file list must print as
    // {} and not as null.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& f : files) {
      nlohmann::ordered_json e{{"ext", f.record->ext}, {"code", f.record->code}, {"size", f.record->size},
                               {"priority", f.record->priority}, {"mark", static_cast<int>(f.record->mark)}};
      // Left out when unset, which keeps "no flags" distinct from an empty list. Flags {1, 2} are
      // written as [1,2].
      if (f.record->flags) e["flags"] = *f.record->flags;
      doc[f.record->subPath][f.record->filename] = e;
    }
    return doc;
  }
  static std::string SplitText(const std::vector<File>& files,
                               const std::map<std::string, std::vector<int>>& depends = {}) {
    nlohmann::ordered_json doc;
    doc["assets"] = Entries(files);
    // Present even without dependencies, as {}, so the document has the same two keys in each
    // case.
    doc["depends"] = nlohmann::ordered_json::object();
    for (const auto& [flag, list] : depends) doc["depends"][flag] = list;
    return doc.dump();
  }
  // A patch manifest is the bare entries, subfolder then file name, without the "assets" and
  // "depends" wrapper of the split one.
  static std::string PatchText(const std::vector<File>& files) { return Entries(files).dump(); }

  static std::string ManifestName(const std::string& group, int version) {
    return AssetHelper::GetVersionManifestName(group, version);
  }
  fs::path StoredManifest(const std::string& group, int version) const {
    return Persistent() / ManifestName(group, version);
  }
  // A manifest on the server (and its ".sig" when signing is on).
  void ServeManifest(const std::string& group, int version, const std::string& text) {
    server.Serve("/cdn/" + group + "/" + ManifestName(group, version), 200, text);
    // The signature covers exactly this text. Serving other text later under the same name without
    // this helper leaves the old signature in place.
    if (signing) server.Serve("/cdn/" + group + "/" + ManifestName(group, version) + ".sig", 200, Signature(text));
  }
  void StoreManifest(const std::string& group, int version, const std::string& text) {
    WriteAll(StoredManifest(group, version), text);
    if (signing) WriteAll(StoredManifest(group, version).string() + ".sig", Signature(text));
  }

  // Call this before ServeManifest or StoreManifest: they look at the flag when they run, so
  // manifests written earlier have no ".sig". The public key is written as a resource before the
  // signature state is reset, so the reset is followed by a read of the new key.
  void EnableSigning() {
    Security::KyrSecure::SetKeyFile(security_testing::SharedKey().path.string());
    Security::KyrSecure::Reset();
    keys = cobaltpack::GenerateSigningKeys();
    WriteResource(std::string(HotUpdateManifestSignature::kResourceName) + ".txt",
                  cobaltpack::PublicKeyConfigText(keys.publicKey));
    HotUpdateManifestSignature::Reset();
    signing = true;
  }
  std::string Signature(const std::string& text) const {
    const auto sig = cobaltpack::Sign(keys.secretKey, std::vector<uint8_t>(text.begin(), text.end()));
    // Raw signature bytes copied by range, so a zero byte inside does not cut the string short.
    return std::string(sig.begin(), sig.end());
  }

  // Frames with the planner's step until done.
  bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
    return RunUntil(done, seconds, [this] { planner->Update(); });
  }

  AssetDataTable assets;
  AssetDataTable patches;
  // Declared after both tables and therefore destroyed before them, even when TearDown did not run
  // to its end.
  std::unique_ptr<AssetDownloadMgr> planner;
  cobaltpack::SigningKeys keys{};
  bool signing = false;
};

}  // namespace planning_testing
