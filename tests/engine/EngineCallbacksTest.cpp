// The callback lists the engine runs while they may change: frame-end hooks,
// scene-load callbacks and listeners, the log's listeners and the async
// completions. A callback may change the list it is on, and one that throws
// is logged with its owner and ends only itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::LogType;
using engine::Scene;
using engine::SceneManager;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

class EngineCallbacksTest : public testing_support::EngineTest {};

// --- frame-end hooks ----------------------------------------------------------

TEST_F(EngineCallbacksTest, FrameEndHooksRunAsTheFrameFoundThemWhileTheyChangeTheList) {
  Strings ran;
  int a = 0;
  int b = 0;
  a = Engine().AddFrameEndHook([&] { ran.push_back("a"); });
  // Long enough to live on the heap: a hook erased while it runs would read freed memory.
  const std::string tag = "b, still whole after removing itself";
  b = Engine().AddFrameEndHook([&, tag] {
    ran.push_back("b");
    Engine().RemoveFrameEndHook(a);
    Engine().RemoveFrameEndHook(b);
    Engine().AddFrameEndHook([&] { ran.push_back("d"); });
    ran.push_back(tag);
  });
  Engine().AddFrameEndHook([&] { ran.push_back("c"); });
  Step();
  EXPECT_EQ(ran, (Strings{"a", "b", tag, "c"}));
  ran.clear();
  Step();
  EXPECT_EQ(ran, (Strings{"c", "d"}));
}

TEST_F(EngineCallbacksTest, AThrowingFrameEndHookIsLoggedWithItsOwnerAndTheFrameGoesOn) {
  int later = 0;
  Engine().AddFrameEndHook([] { throw std::runtime_error("boom"); }, "Recorder");
  const int anonymous = Engine().AddFrameEndHook([] { throw 7; });
  Engine().AddFrameEndHook([&] { ++later; });
  EXPECT_NO_THROW(Step(2));
  EXPECT_EQ(later, 2);
  const Strings exceptions = m_log.Messages(LogType::Exception);
  ASSERT_EQ(exceptions.size(), 4u);
  EXPECT_EQ(exceptions[0], "Recorder: boom");
  EXPECT_EQ(exceptions[1], "frame-end hook " + std::to_string(anonymous) + ": unknown exception");
}

// --- scene loads --------------------------------------------------------------

TEST_F(EngineCallbacksTest, ThrowingSceneLoadCallbacksAreLoggedWithTheSceneAndTheOtherListenersHear) {
  SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("inA"); });
  Strings heard;
  SceneManager::AddSceneLoaded([](Scene&, LoadSceneMode) { throw std::runtime_error("listener boom"); });
  SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) { heard.push_back(s.Name()); });
  ASSERT_TRUE(SceneManager::LoadScene("A", LoadSceneMode::Single,
                                      [](Scene&) { throw std::runtime_error("callback boom"); }));
  EXPECT_NO_THROW(Step());
  EXPECT_EQ(heard, (Strings{"A"}));
  EXPECT_NE(GameObject::Find("inA"), nullptr);
  const Strings exceptions = m_log.Messages(LogType::Exception);
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_EQ(exceptions[0], "Scene 'A' loaded callback: callback boom");
  EXPECT_THAT(exceptions[1], HasSubstr("Scene 'A' loaded listener"));
  EXPECT_THAT(exceptions[1], HasSubstr("listener boom"));
}

TEST_F(EngineCallbacksTest, ASceneListenerRemovedByAnEarlierOneIsNotCalledAndOneAddedHearsTheNextLoad) {
  SceneManager::RegisterScene("A", [](Scene&) {});
  int removedCalls = 0;
  int addedCalls = 0;
  int removed = 0;
  SceneManager::AddSceneLoaded([&](Scene&, LoadSceneMode) {
    SceneManager::RemoveSceneLoaded(removed);
    SceneManager::AddSceneLoaded([&](Scene&, LoadSceneMode) { ++addedCalls; });
  });
  removed = SceneManager::AddSceneLoaded([&](Scene&, LoadSceneMode) { ++removedCalls; });
  SceneManager::LoadScene("A");
  Step();
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(addedCalls, 0);
  SceneManager::LoadScene("A");
  Step();
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(addedCalls, 1);
}

// --- log listeners ------------------------------------------------------------

TEST_F(EngineCallbacksTest, AThrowingLogListenerIsReportedAndOneRemovedMeanwhileHearsNothing) {
  int victimCalls = 0;
  int afterCalls = 0;
  int victim = 0;
  const int thrower = engine::Logger::AddListener([](const engine::LogEntry& e) {
    if (e.message == "ping") throw std::runtime_error("listener boom");
  });
  const int remover = engine::Logger::AddListener([&](const engine::LogEntry& e) {
    if (e.message == "ping") engine::Logger::RemoveListener(victim);
  });
  victim = engine::Logger::AddListener([&](const engine::LogEntry&) { ++victimCalls; });
  const int after = engine::Logger::AddListener([&](const engine::LogEntry&) { ++afterCalls; });
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(engine::Debug::Log("ping"));
  const std::string stderrText = testing::internal::GetCapturedStderr();
  engine::Logger::RemoveListener(thrower);
  engine::Logger::RemoveListener(remover);
  engine::Logger::RemoveListener(after);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(afterCalls, 1);
  EXPECT_TRUE(m_log.Contains("ping"));
  EXPECT_THAT(stderrText, HasSubstr(fmt::format("Log listener {}: listener boom", thrower)));
}

// --- async completions --------------------------------------------------------

TEST_F(EngineCallbacksTest, AThrowingCompletionIsLoggedAndTheOtherOperationsStillReport) {
  auto first = engine::ResourceRequest::LoadAsync("missing-a");
  auto second = engine::ResourceRequest::LoadAsync("missing-b");
  int reported = 0;
  first->completed = [](engine::AsyncOperation&) { throw std::runtime_error("completion boom"); };
  second->completed = [&](engine::AsyncOperation&) { ++reported; };
  EXPECT_NO_THROW(Step());
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(engine::AsyncOperation::PendingCount(), 0u);
  EXPECT_TRUE(m_log.Contains("AsyncOperation completed: completion boom"));
}

}  // namespace
