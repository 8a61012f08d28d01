// The hot-update download through the planner: the signed patch manifest is
// fetched and checked beside the split manifest's refresh, its files are
// fetched, and the result is the patch side's failure or else the split
// side's code. A stored pair that does not verify is fetched again without a
// word; a fresh pair that does not verify is deleted and reported.
#include <gtest/gtest.h>

#include "assets/DownloadScheduler.h"
#include "assets/PlanningFixture.h"

namespace {

using namespace planning_testing;

class DownloadPatchTaskTest : public PlanningTest {
 protected:
  void SetUp() override {
    PlanningTest::SetUp();
    code = MakeFile("lua", "logic", 4000, std::nullopt, AssetMark::None, ".patch");
    art = MakeFile("art", "hero", 6000);
    Serve(code, "patch");
    Serve(art, "patch");
    patchText = PatchText({code, art});
    split = MakeFile("ui", "splitted", 100, std::vector<uint8_t>{2});
    splitText = SplitText({split});
  }
  std::string PatchUrl(const std::string& suffix = "") const {
    return "/cdn/patch/" + ManifestName("patch", 1) + suffix;
  }
  int Run(Calls& calls) {
    const int id = planner->DownloadPatch(calls.Progress(), calls.Completed(), {});
    EXPECT_TRUE(Pump([&] { return calls.Count() >= 1; }));
    Step(3);
    planner->Update();
    EXPECT_EQ(calls.Count(), 1u) << "one completion";
    return id;
  }

  File code, art, split;
  std::string patchText, splitText;
};

TEST_F(DownloadPatchTaskTest, AFreshPairThatDoesNotVerifyIsDeletedAndReported) {
  EnableSigning();
  ServeManifest("split", 1, splitText);
  server.Serve(PatchUrl(), 200, patchText);
  server.Serve(PatchUrl(".sig"), 200, Signature("another manifest"));
  Calls calls;
  Run(calls);
  EXPECT_EQ(calls.Code(), ErrorCode::ERROR);
  EXPECT_EQ(calls.done[0].msg, "热更描述文件签名校验失败");
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 1)));
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 1).string() + ".sig"));
  EXPECT_EQ(Hits(code, "patch"), 0);
  EXPECT_TRUE(patches.empty());
}

TEST_F(DownloadPatchTaskTest, AStoredPairThatDoesNotVerifyIsFetchedAgainSilently) {
  EnableSigning();
  ServeManifest("split", 1, splitText);
  ServeManifest("patch", 1, patchText);
  WriteAll(StoredManifest("patch", 1), patchText + " ");
  WriteAll(StoredManifest("patch", 1).string() + ".sig", Signature(patchText));
  Calls calls;
  Run(calls);
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS) << calls.done[0].msg;
  EXPECT_EQ(server.Hits(PatchUrl()), 1);
  EXPECT_EQ(server.Hits(PatchUrl(".sig")), 1);
  EXPECT_EQ(ReadAll(StoredManifest("patch", 1)), patchText);
  EXPECT_EQ(ReadAll(Stored(code)), code.body);
  EXPECT_EQ(ReadAll(Stored(art)), art.body);
  // The patch table is read again after the callers heard.
  ASSERT_EQ(patches.count("logic"), 1u);
  EXPECT_EQ(patches.at("logic")->code, code.record->code);
}

TEST_F(DownloadPatchTaskTest, ASuccessfulPatchReportsTheSplitManifestsCode) {
  // A new split manifest: SUCCESS, which makes the launch reload.
  ServeManifest("split", 1, splitText);
  ServeManifest("patch", 1, patchText);
  Calls first;
  EXPECT_GT(planner->DownloadPatch(nullptr, first.Completed(), {}), 0);
  ASSERT_TRUE(Pump([&] { return first.Count() == 1; }));
  EXPECT_EQ(first.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(planner->SplitManifestReady());
  EXPECT_EQ(assets.count("splitted"), 1u);

  // Everything stored and kept: UP_OF_DATE inside the call, id 0.
  Calls second;
  EXPECT_EQ(planner->DownloadPatch(nullptr, second.Completed(), {}), 0);
  ASSERT_EQ(second.Count(), 1u);
  EXPECT_EQ(second.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(server.Hits(PatchUrl()), 1);
  EXPECT_EQ(Hits(code, "patch"), 1);
}

TEST_F(DownloadPatchTaskTest, PatchFilesThatArriveWhileTheSplitManifestFailedReportTheSplitFailure) {
  server.Serve("/cdn/split/" + ManifestName("split", 1), 404, "none");
  ServeManifest("patch", 1, patchText);
  Calls calls;
  Run(calls);
  EXPECT_FALSE(Helper::IsSuccess(calls.Code()));
  EXPECT_EQ(ReadAll(Stored(code)), code.body) << "the patch side finished";
  EXPECT_FALSE(planner->SplitManifestReady());
}

TEST_F(DownloadPatchTaskTest, AFailingPatchFileWinsOverTheSplitSide) {
  ServeManifest("split", 1, splitText);
  const File missing = MakeFile("lua", "gone", 100, std::nullopt, AssetMark::None, ".patch");
  ServeManifest("patch", 1, PatchText({code, missing}));
  server.Serve("/cdn/patch/" + missing.Relative(), 404, "none");
  Calls calls;
  Run(calls);
  EXPECT_FALSE(Helper::IsSuccess(calls.Code()));
  EXPECT_NE(std::any_cast<DownloadWorkBase*>(&calls.done[0].data), nullptr);
  EXPECT_TRUE(planner->SplitManifestReady());
}

// The reason reaches the caller (the launch shows it on its pop-up), and the
// refused manifest is not kept, so that a retry fetches it again.
TEST_F(DownloadPatchTaskTest, ARefusedManifestEndsTheTaskWithItsReasonAndIsNotKept) {
  ServeManifest("split", 1, splitText);
  ServeManifest("patch", 1, R"({"lua": {"logic": {"ext": ".patch", "code": "c"}}})");
  Calls calls;
  Run(calls);
  EXPECT_EQ(calls.Code(), ErrorCode::ERROR);
  EXPECT_NE(calls.done[0].msg.find("version manifest refused"), std::string::npos) << calls.done[0].msg;
  EXPECT_NE(calls.done[0].msg.find("\"logic\""), std::string::npos) << calls.done[0].msg;
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 1)));
}

// A code of 31 digits: the manifest is refused as it is read, before any of
// its files is asked for, with a line that names the entry.
TEST_F(DownloadPatchTaskTest, AMalformedCodeRefusesTheManifestBeforeAnyFileRequest) {
  ServeManifest("split", 1, splitText);
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(patchText);
  doc["art"]["hero"]["code"] = art.record->code.substr(1);
  ServeManifest("patch", 1, doc.dump());
  Calls calls;
  Run(calls);
  EXPECT_EQ(calls.Code(), ErrorCode::ERROR);
  EXPECT_NE(calls.done[0].msg.find("\"hero\""), std::string::npos) << calls.done[0].msg;
  EXPECT_NE(calls.done[0].msg.find("32 lower-case hexadecimal digits"), std::string::npos) << calls.done[0].msg;
  for (const auto& request : server.Requests()) {
    EXPECT_TRUE(!request.path.starts_with("/cdn/patch/") || request.path.starts_with(PatchUrl())) << request.path;
  }
  EXPECT_TRUE(patches.empty());
  bool named = false;
  for (const auto& line : m_log.Messages(engine::LogType::Error)) named = named || line.find("\"hero\"") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
