// The particle analysis walk on a fixed clock: the configuration, lists and
// texts, play times by duration and speed, the quick buttons, skipped paths,
// the samples and the report.
#include "devtools/ParticleAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ResourceTestFixture.h"
#include "devtools/ParticleSummary.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Lumora::GameFramework;
using resource_testing::ResourceTest;
namespace fs = std::filesystem;

std::string Fx(const std::string& name, float duration) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "duration": )" +
         std::to_string(duration) + R"(, "playOnAwake": false}]})";
}

class ParticleAnalysisTest : public ResourceTest {
 protected:
  void TearDown() override {
    ParticleConfig::Reset();
    engine::Time::SetTimeScale(1.0f);
    ResourceTest::TearDown();
  }
  void PublishEffects(int extraFiles = 0) {
    std::map<std::string, std::string> content{{"fx/short.prefab", Fx("Short", 0.2f)},
                                               {"fx/long.prefab", Fx("Long", 30.0f)}};
    for (int i = 0; i < extraFiles; ++i) content["fx/e" + std::to_string(i) + ".prefab"] = Fx("E", 1.0f);
    AddBundle("fx", std::move(content));
    Start();
  }
  template <typename T>
  static T* Ui(const char* name) {
    auto* go = engine::GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
    return go->AddComponent<T>();
  }
  ParticleAnalysis* MakeScene(ParticleConfig config) {
    ParticleConfig::Use(std::move(config));
    auto* go = engine::GameObject::Create("Analysis");
    go->SetActive(false);
    analysis = go->AddComponent<ParticleAnalysis>();
    for (int i = 0; i < 5; ++i) {
      auto* camera = engine::GameObject::Create("Camera" + std::to_string(i))->AddComponent<engine::Camera>();
      analysis->Cameras.emplace_back(camera);
      analysis->Roots.emplace_back(engine::GameObject::Create("Root" + std::to_string(i))->transform());
    }
    analysis->itemTextIndex = Ui<engine::Text>("Index");
    analysis->itemTextStatus = Ui<engine::Text>("Status");
    analysis->itemPlayText = Ui<engine::Text>("Play");
    analysis->itemFileList = Ui<engine::Dropdown>("Files");
    analysis->itemGroupList = Ui<engine::Dropdown>("Groups");
    analysis->itemSpeedList = Ui<engine::Dropdown>("Speeds");
    go->SetActive(true);
    Frames();  // Start
    return analysis;
  }
  static ParticleConfig OneGroup(std::vector<std::string> assets) {
    ParticleConfig config;
    config.collections.push_back({"main", std::move(assets), ParticleConfig::CameraType::Scene, 0.0f});
    return config;
  }
  // Frames until the effect plays, then the real time it is given (read a
  // frame after it started: within one frame of the play time).
  float PlayTime() {
    for (int i = 0; i < 10 && analysis->status() != ParticleAnalysis::Status::Playing; ++i) Frames();
    EXPECT_EQ(analysis->status(), ParticleAnalysis::Status::Playing);
    return analysis->endTime() - engine::Time::RealtimeSinceStartup();
  }
  std::vector<std::string> Options(const engine::Dropdown* list) {
    std::vector<std::string> texts;
    for (const auto& o : list->options()) texts.push_back(o.text);
    return texts;
  }
  ParticleAnalysis* analysis = nullptr;
};

TEST_F(ParticleAnalysisTest, AnEmptyConfigurationShowsEmptyListsAndPlaysNothing) {
  PublishEffects();
  MakeScene(ParticleConfig{});
  EXPECT_TRUE(analysis->itemGroupList->options().empty());
  EXPECT_TRUE(analysis->itemFileList->options().empty());
  EXPECT_EQ(Options(analysis->itemSpeedList.Get()), (std::vector<std::string>{"x1", "x2", "x5", "x10"}));
  EXPECT_EQ(analysis->itemPlayText->text(), "Run");
  analysis->OnPause();
  Frames(3);
  EXPECT_EQ(analysis->status(), ParticleAnalysis::Status::None);
  EXPECT_EQ(analysis->currentInstance(), nullptr);
  for (const auto& camera : analysis->Cameras) EXPECT_FALSE(camera->enabled());
}

TEST_F(ParticleAnalysisTest, WithoutAPersistentCopyTheConfigurationHasItsDefaults) {
  PublishEffects();
  const ParticleConfig& config = ParticleConfig::Instance();
  EXPECT_TRUE(config.collections.empty());
  EXPECT_EQ(config.PlayTimeRange.x, 1.0f);
  EXPECT_EQ(config.PlayTimeRange.y, 10.0f);
  const ParticleConfig parsed = ParticleConfig::Parse(
      R"({"PlayTimeRange": {"x": 2, "y": 4}, "collections": [{"name": "a", "assets": ["fx/a.prefab"], "cameraType": 3,
          "cameraZoom": -5}], "optimizes": [{"name": "b", "assets": []}]})");
  EXPECT_EQ(parsed.PlayTimeRange.y, 4.0f);
  ASSERT_EQ(parsed.collections.size(), 1u);
  EXPECT_EQ(parsed.collections[0].cameraType, ParticleConfig::CameraType::SceneTop);
  EXPECT_EQ(parsed.collections[0].cameraZoom, -5.0f);
  EXPECT_EQ(parsed.optimizes[0].name, "b");
}

TEST_F(ParticleAnalysisTest, PlayTimesFollowTheDurationsClampedAndTheSpeed) {
  PublishEffects();
  ParticleConfig config = OneGroup({"fx/short.prefab", "fx/long.prefab"});
  config.optimizes.push_back({"fast", {"fx/long.prefab"}, ParticleConfig::CameraType::Battle, -7.0f});
  MakeScene(std::move(config));
  EXPECT_EQ(Options(analysis->itemGroupList.Get()), (std::vector<std::string>{"main", "opt_fast"}));
  EXPECT_EQ(Options(analysis->itemFileList.Get()), (std::vector<std::string>{"short", "long"}));
  EXPECT_EQ(analysis->itemTextIndex->text(), "1:1/2");
  EXPECT_TRUE(analysis->Cameras[2]->enabled());
  analysis->OnItemFileChange(0);  // plays although paused
  EXPECT_NEAR(PlayTime(), 1.0f, 0.02f);
  EXPECT_EQ(analysis->itemTextStatus->text(), "Playing");
  analysis->OnNext();
  EXPECT_NEAR(PlayTime(), 10.0f, 0.02f);
  EXPECT_EQ(analysis->itemTextIndex->text(), "1:2/2");

  analysis->itemSpeedList->SetValue(1);
  EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
  analysis->OnPrev();
  EXPECT_NEAR(PlayTime(), 0.5f, 0.02f);
  analysis->OnNext();
  EXPECT_NEAR(PlayTime(), 5.0f, 0.02f);

  analysis->itemGroupList->SetValue(1);  // paused: the new group's camera, nothing played
  EXPECT_FALSE(analysis->Cameras[2]->enabled());
  EXPECT_TRUE(analysis->Cameras[4]->enabled());
  EXPECT_EQ(analysis->Cameras[4]->transform()->LocalPosition().z, -7.0f);
  EXPECT_EQ(analysis->itemTextIndex->text(), "2:1/1");
}

TEST_F(ParticleAnalysisTest, TheQuickButtonsMoveByATenthOfTheFiles) {
  PublishEffects(25);
  std::vector<std::string> files;
  for (int i = 0; i < 25; ++i) files.push_back("fx/e" + std::to_string(i) + ".prefab");
  MakeScene(OneGroup(files));
  analysis->OnNextQuick();
  EXPECT_EQ(analysis->itemFileList->value(), 2);
  analysis->OnPrevQuick();
  EXPECT_EQ(analysis->itemFileList->value(), 0);
  analysis->OnPrevQuick();
  EXPECT_EQ(analysis->itemFileList->value(), 0);
  analysis->itemFileList->SetValue(23);
  analysis->OnNextQuick();
  EXPECT_EQ(analysis->itemFileList->value(), 24);
  EXPECT_TRUE(analysis->paused());
}

TEST_F(ParticleAnalysisTest, AnUnknownPathIsSkippedAndTheWalkEndsWithTheReport) {
  PublishEffects();
  MakeScene(OneGroup({"fx/short.prefab", "fx/missing.prefab", "fx/long.prefab"}));
  analysis->OnPause();  // runs: plays the first file
  EXPECT_EQ(analysis->itemPlayText->text(), "||");
  EXPECT_NEAR(PlayTime(), 1.0f, 0.02f);
  ASSERT_NE(analysis->currentInstance(), nullptr);
  EXPECT_EQ(analysis->currentInstance()->transform()->Parent(), analysis->Roots[2].Get());
  // Past the end time the walk reaches the unknown path: nothing loads, the status stays.
  for (int i = 0; i < 80 && analysis->itemFileList->value() < 1; ++i) Frames();
  EXPECT_EQ(analysis->itemFileList->value(), 1);
  EXPECT_EQ(analysis->status(), ParticleAnalysis::Status::Playing);
  EXPECT_EQ(analysis->currentInstance(), nullptr);
  Frames();
  EXPECT_EQ(analysis->itemFileList->value(), 2);
  EXPECT_NEAR(PlayTime(), 10.0f, 0.1f);
  // The report goes below the working folder: this test's own.
  const fs::path was = fs::current_path();
  fs::current_path(Persistent());
  for (int i = 0; i < 700 && analysis->status() != ParticleAnalysis::Status::Finish; ++i) Frames();
  fs::current_path(was);
  EXPECT_EQ(analysis->status(), ParticleAnalysis::Status::Finish);
  EXPECT_EQ(analysis->itemTextStatus->text(), "Finish");
  std::vector<fs::path> reports;
  for (const auto& entry : fs::directory_iterator(Persistent() / "output")) reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  std::ifstream in(reports[0]);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), analysis->ReportText());
  ASSERT_EQ(analysis->targets().size(), 2u);
  EXPECT_EQ(analysis->targets()[0]->Path, "fx/short.prefab");
  EXPECT_GT(analysis->targets()[0]->frameTimes().size(), 50u);
  const std::string report = analysis->ReportText();
  EXPECT_EQ(report.rfind("文件,平均时间,最大时间,粒子数总和,平均粒子数,最大粒子数\nfx/short.prefab,", 0), 0u) << report;
}

TEST_F(ParticleAnalysisTest, TheReportRoundsAverageCountsHalfToEvenAndNamesItsFileByTime) {
  ParticleTarget a("fx/a.prefab", nullptr, 0.0f);
  a.AddSample(0.5f, 2);
  a.AddSample(0.25f, 3);  // 2.5
  ParticleTarget b("fx/b.prefab", nullptr, 0.0f);
  b.AddSample(1.0f, 3);
  b.AddSample(1.0f, 4);  // 3.5
  EXPECT_EQ(a.Summary().ParticleCountAvg, 2);
  EXPECT_EQ(b.Summary().ParticleCountAvg, 4);
  EXPECT_EQ(a.Summary().FrameTimeAvg, 0.375f);
  EXPECT_EQ(a.Summary().FrameTimeMax, 0.5f);
  EXPECT_EQ(a.Summary().ParticleCountSum, 5);
  EXPECT_EQ(b.Summary().ParticleCountMax, 4);
  const std::string path = ParticleAnalysis::ReportPath();
  EXPECT_EQ(path.rfind("./output/report_particle_", 0), 0u);
  EXPECT_EQ(path.size(), std::string("./output/report_particle_20260101_120000.csv").size());
  EXPECT_EQ(path.substr(path.size() - 4), ".csv");
}

TEST_F(ParticleAnalysisTest, ASummaryResetClearsItsCountersButTheCurrentCount) {
  auto& summary = *engine::GameObject::Create("Summary")->AddComponent<ParticleSummary>();
  summary.m_count = 3;
  summary.m_frameCount = 4;
  summary.m_countSum = 5;
  summary.m_countAvg = 6;
  summary.m_countMax = 7;
  summary.Reset();
  EXPECT_EQ(summary.m_count, 3);
  EXPECT_EQ(summary.m_frameCount + summary.m_countSum + summary.m_countAvg + summary.m_countMax, 0);
}

}  // namespace
