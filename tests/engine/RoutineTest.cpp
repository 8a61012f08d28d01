#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;

class Host : public engine::Behaviour {};

class RoutineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("host");
    host = go->AddComponent<Host>();
  }
  GameObject* go = nullptr;
  Host* host = nullptr;
  std::vector<std::string> steps;
};

Routine Counter(int* n, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++*n;
    co_yield nullptr;
  }
  ++*n;
}

TEST_F(RoutineTest, FirstStepRunsAtStartThenOnePerFrame) {
  int n = 0;
  RoutineHandle h = host->StartCoroutine(Counter(&n, 3));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(h.IsRunning());
  Step();
  EXPECT_EQ(n, 2);
  Step(2);
  EXPECT_EQ(n, 4);
  EXPECT_FALSE(h.IsRunning());
  Step();
  EXPECT_EQ(n, 4);
}

Routine WaitGame(float seconds, bool* done) {
  co_yield engine::WaitForSeconds{seconds};
  *done = true;
}

Routine WaitReal(float seconds, bool* done) {
  co_yield engine::WaitForSecondsRealtime{seconds};
  *done = true;
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTimeAndRealtimeDoesNot) {
  bool game = false, real = false;
  host->StartCoroutine(WaitGame(1.0f, &game));
  host->StartCoroutine(WaitReal(1.0f, &real));
  engine::Time::SetTimeScale(0.5f);
  Step(1, 0.6f);
  EXPECT_FALSE(game);
  EXPECT_FALSE(real);
  Step(1, 0.6f);  // real 1.2 s, game 0.6 s
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Step(1, 0.8f);  // game 1.0 s: due at or after the deadline
  EXPECT_TRUE(game);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, WaitUntilAndWaitWhile) {
  bool flag = false;
  int after = 0;
  auto body = [](bool* f, int* a) -> Routine {
    co_yield engine::WaitUntil{[f] { return *f; }};
    ++*a;
    co_yield engine::WaitWhile{[f] { return *f; }};
    ++*a;
  };
  host->StartCoroutine(body(&flag, &after));
  Step(3);
  EXPECT_EQ(after, 0);
  flag = true;
  Step();
  EXPECT_EQ(after, 1);
  Step();
  EXPECT_EQ(after, 1);
  flag = false;
  Step();
  EXPECT_EQ(after, 2);
}

Routine Inner(std::vector<std::string>* s) {
  s->push_back("inner 1");
  co_yield nullptr;
  s->push_back("inner 2");
}

Routine Outer(std::vector<std::string>* s) {
  s->push_back("outer 1");
  co_yield Inner(s);
  s->push_back("outer 2");
}

TEST_F(RoutineTest, NestedRoutineRunsInPlaceAndParentResumesWhenItEnds) {
  host->StartCoroutine(Outer(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer 1", "inner 1"}));
  Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"outer 1", "inner 1", "inner 2", "outer 2"}));
}

TEST_F(RoutineTest, YieldingARunningRoutineWaitsForIt) {
  int n = 0;
  RoutineHandle counter = host->StartCoroutine(Counter(&n, 2));
  bool after = false;
  auto waiter = [](RoutineHandle h, bool* a) -> Routine {
    co_yield h;
    *a = true;
  };
  host->StartCoroutine(waiter(counter, &after));
  Step();
  EXPECT_FALSE(after);
  Step(2);
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, StopOneStopAllAndStopWithOwner) {
  int a = 0, b = 0, c = 0;
  RoutineHandle ha = host->StartCoroutine(Counter(&a, 100));
  host->StartCoroutine(Counter(&b, 100));
  host->StopCoroutine(ha);
  Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllCoroutines();
  Step();
  EXPECT_EQ(b, 2);

  RoutineHandle hc = host->StartCoroutine(Counter(&c, 100));
  go->SetActive(false);  // deactivation stops them
  Step();
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(hc.IsRunning());
  go->SetActive(true);
  hc = host->StartCoroutine(Counter(&c, 100));
  engine::Object::Destroy(go);
  Step(2);
  EXPECT_EQ(c, 3);  // one step at start, one in the frame of the destroy
  EXPECT_FALSE(hc.IsRunning());
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtOnce) {
  int n = 0;
  RoutineHandle self;
  auto body = [](Host* h, RoutineHandle* me, int* ran) -> Routine {
    ++*ran;
    co_yield nullptr;
    h->StopCoroutine(*me);
    ++*ran;
    co_yield nullptr;
    ++*ran;  // never reached
  };
  self = host->StartCoroutine(body(host, &self, &n));
  Step(3);
  EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineWithItsOwnerNamed) {
  int n = 0;
  auto bad = []() -> Routine {
    co_yield nullptr;
    throw std::runtime_error("broken step");
  };
  RoutineHandle h = host->StartCoroutine(bad());
  host->StartCoroutine(Counter(&n, 5));
  Step(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(n, 3);
  ASSERT_EQ(m_log.Count(engine::LogType::Exception), 1u);
  EXPECT_TRUE(m_log.Contains("Host on host: broken step"));
}

TEST_F(RoutineTest, AThrowingWaitConditionEndsOnlyThatRoutineWithItsOwnerNamed) {
  int n = 0;
  auto bad = []() -> Routine {
    co_yield engine::WaitUntil{[]() -> bool { throw std::runtime_error("broken condition"); }};
  };
  RoutineHandle h = host->StartCoroutine(bad());
  host->StartCoroutine(Counter(&n, 5));
  EXPECT_NO_THROW(Step(2));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(n, 3);
  ASSERT_EQ(m_log.Count(engine::LogType::Exception), 1u);
  EXPECT_TRUE(m_log.Contains("Host on host: wait condition: broken condition"));
}

TEST_F(RoutineTest, WrapperStepsARoutineByHand) {
  // The shape a task registry uses: its own routine advancing another one.
  bool running = true;
  auto wrapper = [](Routine inner, bool* r) -> Routine {
    co_yield nullptr;
    while (*r) {
      if (!inner.MoveNext()) break;
      co_yield inner.TakeCurrent();
    }
  };
  auto inner = [](std::vector<std::string>* s) -> Routine {
    s->push_back("a");
    co_yield engine::WaitForSeconds{1.0f};
    s->push_back("b");
  };
  RoutineHandle h = host->StartCoroutine(wrapper(inner(&steps), &running));
  EXPECT_TRUE(steps.empty());  // wrapped routine begins in the next frame
  Step(1, 0.5f);
  EXPECT_EQ(steps, (std::vector<std::string>{"a"}));
  Step(1, 0.5f);
  EXPECT_EQ(steps, (std::vector<std::string>{"a"}));
  Step(1, 0.5f);
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, InactiveHostCannotStartRoutines) {
  go->SetActive(false);
  int n = 0;
  RoutineHandle h = host->StartCoroutine(Counter(&n, 1));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(n, 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
}

}  // namespace

namespace {

class StartsInUpdate : public engine::Behaviour {
 public:
  int* steps = nullptr;
  bool started = false;

 protected:
  void Update() override {
    if (started) return;
    started = true;
    StartCoroutine(Counter(steps, 5));
  }
};

TEST_F(RoutineTest, RoutineStartedDuringUpdateResumesInTheNextFrame) {
  int n = 0;
  auto* s = go->AddComponent<StartsInUpdate>();
  s->steps = &n;
  Step();
  EXPECT_EQ(n, 1);  // the first step ran inside Update; the yield waits a frame
  Step();
  EXPECT_EQ(n, 2);
}

}  // namespace

namespace {

Routine EndOfFrameTwiceThenNext(std::vector<std::string>* log) {
  log->push_back("start");
  co_yield engine::WaitForEndOfFrame{};
  log->push_back("end of frame " + std::to_string(engine::Time::FrameCount()));
  co_yield engine::WaitForEndOfFrame{};
  log->push_back("end of frame " + std::to_string(engine::Time::FrameCount()));
  co_yield nullptr;
  log->push_back("next frame " + std::to_string(engine::Time::FrameCount()));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameEndWorkOncePerFrame) {
  engine::Engine* engine = engine::Engine::Current();
  ASSERT_NE(engine, nullptr);
  const int hook = engine->AddFrameEndHook(
      [this] { steps.push_back("frame end " + std::to_string(engine::Time::FrameCount())); }, "test");
  host->StartCoroutine(EndOfFrameTwiceThenNext(&steps));
  Step(3);
  engine->RemoveFrameEndHook(hook);
  ASSERT_EQ(steps.size(), 7u);
  const int f = engine::Time::FrameCount() - 3;  // the frame before the first step
  const std::vector<std::string> want = {"start",
                                         "frame end " + std::to_string(f + 1),
                                         "end of frame " + std::to_string(f + 1),
                                         "frame end " + std::to_string(f + 2),
                                         "end of frame " + std::to_string(f + 2),
                                         "next frame " + std::to_string(f + 3),
                                         "frame end " + std::to_string(f + 3)};
  EXPECT_EQ(steps, want);
}

TEST_F(RoutineTest, AStoppedRoutineWaitingForTheEndOfTheFrameNeverResumes) {
  RoutineHandle h = host->StartCoroutine(EndOfFrameTwiceThenNext(&steps));
  host->StopCoroutine(h);
  Step(2);
  EXPECT_EQ(steps, std::vector<std::string>{"start"});
}

}  // namespace
