// The path-section mover on a rounded path and the distance sensor on the
// timer lists.
#include "worldmap/motion/MarchRoundedPathMover.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/ExTimer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "worldmap/motion/MarchDistanceSensor.h"
#include "worldmap/motion/RoundedPath.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

class MarchPathMoverTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    auto* config = RoundedPathConfig::Create("lines");
    const auto line = [](int id, std::vector<Vector3> points) {
      RoundedPathConfig::RoundedLine l;
      l.m_id = id;
      for (const Vector3& p : points) l.m_points.push_back({p, 0.5f, false});
      return l;
    };
    config->m_lines = {line(5, {{0, 0, 0}, {4, 0, 0}}), line(6, {{4, 0, 0}, {8, 0, 0}})};
    path = engine::GameObject::Create("path")->AddComponent<RoundedPath>();
    path->m_config = config;
    path->SetPath({5, 6}, true, engine::Color(1, 1, 1, 1), 1.0f, true);
    mover = engine::GameObject::Create("march")->AddComponent<MarchRoundedPathMover>();
    mover->SetRoundedPath(path);
    mover->Init([this](int id) { reported.push_back(id); });
  }
  Vector3 Pos() const { return mover->transform()->Position(); }

  RoundedPath* path = nullptr;
  MarchRoundedPathMover* mover = nullptr;
  std::vector<int> reported;
};

TEST_F(MarchPathMoverTest, SectionsRunTheirTimeAndTheNextIsReportedAsItBecomesTheHead) {
  mover->StartPathMove(5, 0.25f, 1000.0f);
  mover->AppendPathSection(6, 0.0f, 500.0f);
  Step(1, 0.0f);
  EXPECT_EQ(Pos(), Vector3(1, 0, 0));
  EXPECT_TRUE(reported.empty()) << "the started section is not reported";
  EXPECT_EQ(mover->transform()->Forward(), Vector3(1, 0, 0));
  Step(2, 0.25f);
  EXPECT_EQ(Pos(), Vector3(2.5f, 0, 0));
  Step(2, 0.25f);
  EXPECT_EQ(Pos(), Vector3(4, 0, 0)) << "its end 1 s later";
  EXPECT_EQ(mover->Sections().size(), 1u);
  EXPECT_TRUE(reported.empty());
  Step(1, 0.25f);
  EXPECT_EQ(reported, std::vector<int>{6});
  EXPECT_EQ(Pos(), Vector3(6, 0, 0));
  Step(1, 0.25f);
  EXPECT_EQ(Pos(), Vector3(8, 0, 0));
  EXPECT_TRUE(mover->Sections().empty());
  Step(3, 0.25f);
  EXPECT_EQ(Pos(), Vector3(8, 0, 0)) << "idle with an empty queue";
  EXPECT_EQ(reported, std::vector<int>{6});
}

TEST_F(MarchPathMoverTest, ReTimingASectionTakesTheRestFromNow) {
  mover->StartPathMove(5, 0.0f, 1000.0f);
  Step(6, 0.1f);
  EXPECT_NEAR(mover->Progress(), 0.6f, 1e-5f);
  mover->UpdatePathSection(5, 500.0f);
  mover->UpdatePathSection(9, 100.0f);  // not queued: nothing
  ASSERT_EQ(mover->Sections().size(), 1u);
  EXPECT_NEAR(mover->Sections()[0].MovedProportion, 0.6f, 1e-5f);
  Step(2, 0.125f);
  EXPECT_NEAR(Pos().x, 4 * 0.8f, 1e-4f);
  Step(2, 0.125f);
  EXPECT_NEAR(Pos().x, 4.0f, 1e-4f);
  EXPECT_TRUE(mover->Sections().empty()) << "500 ms from the re-timing";
}

TEST_F(MarchPathMoverTest, ZeroTimeArrivesAndAnUnknownSectionLeavesTheObject) {
  mover->StartPathMove(5, 0.0f, 0.0f);
  Step(1, 0.0f);
  EXPECT_EQ(Pos(), Vector3(4, 0, 0));
  EXPECT_TRUE(mover->Sections().empty());

  mover->StartPathMove(9, 0.0f, 1000.0f);
  mover->AppendPathSection(9, 0.0f, 1000.0f);
  Step(8, 0.25f);
  EXPECT_EQ(Pos(), Vector3(4, 0, 0));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u) << "one line for the id";
  mover->StopPathMove();
  EXPECT_TRUE(mover->Sections().empty());
}

TEST_F(MarchPathMoverTest, AReportMayStopTheMarch) {
  mover->Init([this](int id) {
    reported.push_back(id);
    mover->StopPathMove();
  });
  mover->StartPathMove(5, 0.0f, 0.0f);
  mover->AppendPathSection(6, 0.0f, 1000.0f);
  Step(1, 0.0f);
  Step(1, 0.25f);
  EXPECT_EQ(reported, std::vector<int>{6});
  EXPECT_EQ(Pos(), Vector3(4, 0, 0));
}

TEST_F(MarchPathMoverTest, AReportMayDestroyTheMarchOrReplaceItself) {
  enum class Act { DestroyObject, ReplaceItself };
  for (Act act : {Act::DestroyObject, Act::ReplaceItself}) {
    SCOPED_TRACE(act == Act::DestroyObject ? "destroys" : "replaces itself");
    auto* m = engine::GameObject::Create("march2")->AddComponent<MarchRoundedPathMover>();
    m->SetRoundedPath(path);
    const engine::Ref<engine::GameObject> object(m->gameObject());
    std::vector<std::string> heard;
    const std::string tag = "a section report too long to sit inside the string";
    m->Init([&, m, act](int id) {
      if (act == Act::DestroyObject) engine::Object::DestroyImmediate(m->gameObject());
      if (act == Act::ReplaceItself) m->Init([&heard](int) { heard.push_back("the other"); });
      heard.push_back(tag + std::to_string(id));
    });
    m->StartPathMove(5, 0.0f, 0.0f);
    m->AppendPathSection(6, 0.0f, 1000.0f);
    Step(1, 0.0f);
    Step(2, 0.25f);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), tag + "6");
    EXPECT_EQ(static_cast<bool>(object), act != Act::DestroyObject);
    if (object) engine::Object::DestroyImmediate(m->gameObject());
  }
}

class MarchDistanceSensorTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    sensor = engine::GameObject::Create("march")->AddComponent<MarchDistanceSensor>();
    target = engine::GameObject::Create("target");
    target->transform()->SetPosition({6, 3, 8});
    sensor->Init([this](bool inRange) { reports.push_back(inRange); });
  }
  MarchDistanceSensor* sensor = nullptr;
  engine::GameObject* target = nullptr;
  std::vector<bool> reports;
};

TEST_F(MarchDistanceSensorTest, ReportsCrossingsOfTheRadiusOnceEach) {
  EXPECT_FLOAT_EQ(sensor->CoTime(), 0.1f);
  EXPECT_TRUE(sensor->State());
  EXPECT_TRUE(sensor->StartMonitoring(target->transform(), 10.0f)) << "x/z distance 10 is in range";
  Step(10, 0.05f);
  EXPECT_TRUE(reports.empty());
  target->transform()->SetPosition({6, 0, 9});
  Step(1, 0.05f);
  Step(2, 0.05f);
  EXPECT_EQ(reports, std::vector<bool>{false});
  Step(10, 0.05f);
  EXPECT_EQ(reports, std::vector<bool>{false});
  target->transform()->SetPosition({0, 50, 0});
  Step(3, 0.05f);
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));

  sensor->StopMonitoring();
  target->transform()->SetPosition({60, 0, 0});
  Step(5, 0.05f);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_FALSE(sensor->StartMonitoring(target->transform(), 10.0f));
}

TEST_F(MarchDistanceSensorTest, ADestroyedTargetOrSensorReportsNothingMore) {
  sensor->StartMonitoring(target->transform(), 10.0f);
  engine::Object::DestroyImmediate(target);
  Step(10, 0.05f);
  EXPECT_TRUE(reports.empty());

  // Stopped, then destroyed before the timer's next pass took it out.
  auto* other = engine::GameObject::Create("other")->AddComponent<MarchDistanceSensor>();
  auto* far = engine::GameObject::Create("far");
  other->StartMonitoring(far->transform(), 1.0f);
  other->StopMonitoring();
  engine::Object::DestroyImmediate(other->gameObject());
  auto* third = engine::GameObject::Create("third")->AddComponent<MarchDistanceSensor>();
  third->StartMonitoring(far->transform(), 1.0f);
  Step(10, 0.05f);
  // The timer list holds the two live sensors only.
  const std::string dump = ExTimer::Instance()->Dump();
  size_t nodes = 0;
  for (size_t at = dump.find("MarchDistanceSensor"); at != std::string::npos; at = dump.find("MarchDistanceSensor", at + 1)) ++nodes;
  EXPECT_EQ(nodes, 2u);
}

}  // namespace
