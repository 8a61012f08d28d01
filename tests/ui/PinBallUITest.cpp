// Pinball path replay: hits once per segment and -1 at the end, the first
// point's hit at once, the short-way turn, fixed and real steps, and the
// path text's scanner with its matching rules and refusals.
#include "ui/PinBallUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using Point = PinBallUI::PathPoint;

class PinBallUITest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    ball = ui_test::NewRect("Ball")->gameObject()->AddComponent<PinBallUI>();
    ball->RegisterEvent([this](int id) { hits.push_back({id, ball->playTime()}); });
  }
  struct Hit {
    int id;
    float time;
  };
  PinBallUI* ball = nullptr;
  std::vector<Hit> hits;
};

TEST_F(PinBallUITest, HitsOncePerSegmentThenMinusOneAtTheEnd) {
  // time, id, x, y, angle
  ball->PlayPath(2.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 1, 7, 1, 1, 0, 2, 0, 2, 2, 0});
  EXPECT_TRUE(hits.empty());
  Step(12, 0.25f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].id, 7);
  EXPECT_FLOAT_EQ(hits[0].time, 1.0f);
  EXPECT_EQ(hits[1].id, -1);
  EXPECT_FLOAT_EQ(hits[1].time, 2.0f);
  EXPECT_FALSE(ball->isPlaying());
  auto* rt = static_cast<engine::RectTransform*>(ball->transform());
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 200.0f);  // x 2 at the default scale 100
}

TEST_F(PinBallUITest, AHitOnTheFirstPointIsReportedAtOnce) {
  ball->PlayPath(1.0f, 0, 0, 0, 0, {0, 3, 0, 0, 0, 1, 0, 1, 0, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].id, 3);
  EXPECT_TRUE(ball->isPlaying());
  // A second path is ignored while one plays; Stop ends it without the -1.
  ball->PlayPath(5.0f, 0, 0, 0, 0, {0, 9, 0, 0, 0});
  EXPECT_FLOAT_EQ(ball->total(), 1.0f);
  ball->Stop();
  Step(100);
  EXPECT_EQ(hits.size(), 1u);
}

// The last point's hit and the end come in one frame: a hit callback that
// destroys the ball at once ends the flight there, without the -1; a
// deferred destruction still hears it, as the ball lives to the frame's end.
TEST_F(PinBallUITest, AHitCallbackThatDestroysTheBallEndsTheFlightQuietly) {
  enum class Kill { ObjectNow, ComponentNow, ObjectAtFrameEnd };
  struct Case {
    const char* name;
    Kill kill;
    std::vector<int> heard;
  } cases[] = {
      {"object at once", Kill::ObjectNow, {7}},
      {"component at once", Kill::ComponentNow, {7}},
      {"object at the frame's end", Kill::ObjectAtFrameEnd, {7, -1}},
  };
  for (const Case& c : cases) {
    auto* doomed = ui_test::NewRect("Doomed")->gameObject()->AddComponent<PinBallUI>();
    const engine::Ref<engine::GameObject> go(doomed->gameObject());
    std::vector<int> heard;
    doomed->RegisterEvent([&heard, &c, doomed](int id) {
      heard.push_back(id);
      if (id <= 0) return;
      if (c.kill == Kill::ObjectNow) engine::Object::DestroyImmediate(doomed->gameObject());
      if (c.kill == Kill::ComponentNow) engine::Object::DestroyImmediate(doomed);
      if (c.kill == Kill::ObjectAtFrameEnd) engine::Object::Destroy(doomed->gameObject());
    });
    doomed->PlayPath(1.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 1, 7, 1, 1, 0});
    Step(6, 0.25f);
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(go.Get() == nullptr, c.kill != Kill::ComponentNow) << c.name;
    if (engine::GameObject* left = go.Get()) engine::Object::DestroyImmediate(left);
  }
}

TEST_F(PinBallUITest, TurnsTheShortWay) {
  PinBallUI::PathData data;
  data.total = 1.0f;
  data.points = {Point{0, 0, 0, 350, 0}, Point{1, 0, 0, 10, 0}};
  int index = 0;
  EXPECT_FLOAT_EQ(data.GetPathPoint(0.5f, index).angle, 360.0f);
  data.points = {Point{0, 0, 0, 10, 0}, Point{1, 0, 0, 350, 0}};
  index = 0;
  EXPECT_FLOAT_EQ(data.GetPathPoint(0.5f, index).angle, 0.0f);
  // Past the last point: the last point itself, and the index never goes back.
  EXPECT_FLOAT_EQ(data.GetPathPoint(5.0f, index).angle, 350.0f);
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(data.GetPathPoint(0.0f, index).angle, 350.0f);
}

TEST_F(PinBallUITest, FixedLagStepsByTheTargetFrameRate) {
  ball->FixedLag = true;
  ball->Speed = 2.0f;
  ball->PlayPath(10.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 10, 0, 10, 0, 0});
  Step(3, 0.1f);
  EXPECT_NEAR(ball->playTime(), 3.0f / 30.0f, 1e-5f);
  ball->Stop();
  ball->FixedLag = false;
  ball->Speed = 1.0f;
  ball->PlayPath(10.0f, 0, 0, 0, 0, {0, 0, 0, 0, 0, 10, 0, 10, 0, 0});
  Step(3, 0.1f);
  EXPECT_NEAR(ball->playTime(), 0.3f, 1e-5f);
}

TEST_F(PinBallUITest, TextPathsPlayOnlyWithAFractionalTime) {
  const std::string paths = ",enter=1,exit=2,hit1=3,hit2=4,paths={0,0,0,0,0,1,5,1,1,90}";
  ball->PlayPath("time=3" + paths);
  EXPECT_FALSE(ball->isPlaying());
  ball->PlayPath("time=0.0" + paths);
  EXPECT_FALSE(ball->isPlaying());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
  ball->PlayPath("time=3.0" + paths);
  EXPECT_TRUE(ball->isPlaying());
  EXPECT_FLOAT_EQ(ball->total(), 3.0f);
  EXPECT_EQ(ball->enter(), 1);
  EXPECT_EQ(ball->exit(), 2);
  EXPECT_EQ(ball->hit1(), 3);
  EXPECT_EQ(ball->hit2(), 4);
}

TEST(PinBallPathText, ScannerKeepsThePatternsRules) {
  struct Case {
    const char* text;
    bool ok;
    float total;
    size_t points;
    int enter;
  };
  const Case cases[] = {
      {"time=5,time=5.0,paths={0,0,0,0,0}", true, 5.0f, 1, 0},           // the first that matches wins
      {"runtime=2.5;paths={0,0,0,0,0}", true, 2.5f, 1, 0},               // a key inside a longer word
      {"time=1.5 paths={0,0,0,0,0,1,0,1,1,1,9,9}", true, 1.5f, 2, 0},    // 12 values: 2 points
      {"time=1.5 paths={0,0,0,0,0} x}", false, 1.5f, 0, 0},             // up to the line's last brace
      {"time=1.5 paths={0,0,0,0,0}\nx}", true, 1.5f, 1, 0},             // but only on its line
      {"time=1.5 enter= enter=12 paths={ 0 , +1 ,2e1,-3,4.5}", true, 1.5f, 1, 12},
      {"time=1.5 paths={0,0,0,0}", false, 1.5f, 0, 0},                  // no whole point
      {"time=1.5", false, 1.5f, 0, 0},                                    // no paths
      {"time=1.5 paths={}", false, 1.5f, 0, 0},
      {"time=1.5 paths={0,0,x,0,0}", false, 1.5f, 0, 0},
      {"time=1.5 paths={0,,0,0,0}", false, 1.5f, 0, 0},
      {"time=1.5 paths={0,nan,0,0,0}", false, 1.5f, 0, 0},
      {"time=1.5 paths={0,1e30,0,0,0}", false, 1.5f, 0, 0},             // id beyond int
      {"time=1.5 enter=99999999999 paths={0,0,0,0,0}", false, 1.5f, 0, 0},
      {"time=3 paths={0,0,0,0,0}", true, 0.0f, 0, 0},                   // nothing to play, no error
  };
  for (const Case& c : cases) {
    PinBallUI::PathData data;
    std::string error;
    EXPECT_EQ(PinBallUI::AnalyzePathData(c.text, 1.0f, data, error), c.ok) << c.text << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_FLOAT_EQ(data.total, c.total) << c.text;
    EXPECT_EQ(data.points.size(), c.points) << c.text;
    EXPECT_EQ(data.enter, c.enter) << c.text;
  }
  PinBallUI::PathData data;
  std::string error;
  ASSERT_TRUE(PinBallUI::AnalyzePathData("time=1.5 paths={ 0 , +1 ,2e1,-3,4.5}", 10.0f, data, error));
  EXPECT_EQ(data.points[0].id, 1);
  EXPECT_FLOAT_EQ(data.points[0].x, 200.0f);
  EXPECT_FLOAT_EQ(data.points[0].y, -30.0f);
  EXPECT_FLOAT_EQ(data.points[0].angle, 4.5f);
}

TEST_F(PinBallUITest, RefusedPathsLogOneErrorAndPlayNothing) {
  ball->PlayPath("time=1.0 paths={1,2,a,4,5}");
  ball->PlayPath("time=1.0");
  ball->PlayPath(1.0f, 0, 0, 0, 0, {});
  ball->PlayPath(1.0f, 0, 0, 0, 0, {0, 1, 2});
  EXPECT_FALSE(ball->isPlaying());
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 4u);
}

TEST_F(PinBallUITest, LongHostileTextsScanWithoutRecursion) {
  // One megabyte of near-matches on one line: no match and no deep stack.
  std::string text;
  while (text.size() < (1u << 20)) text += "paths={time=1 enter=";
  PinBallUI::PathData data;
  std::string error;
  EXPECT_TRUE(PinBallUI::AnalyzePathData(text, 1.0f, data, error));
  EXPECT_FLOAT_EQ(data.total, 0.0f);
  std::string braces = "time=1.0 ";
  while (braces.size() < (1u << 20)) braces += "paths={";
  EXPECT_FALSE(PinBallUI::AnalyzePathData(braces, 1.0f, data, error));
  text = "time=1.0 paths={" + std::string(1u << 20, '0') + "}";
  EXPECT_FALSE(PinBallUI::AnalyzePathData(text, 1.0f, data, error));  // one value: no point
  ball->PlayPath(text);
  EXPECT_FALSE(ball->isPlaying());
}

}  // namespace
