#include "core/SafeActionHelp.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "common/EngineFixture.h"
#include "common/ProcessReset.h"

namespace {

using Lumora::GameFramework::SafeActionHelp;

class SafeActionHelpTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetClientProcess(); }
  testing_support::LogCapture log;
};

TEST_F(SafeActionHelpTest, CallbackRunsOnceAndKeysKeepCounting) {
  std::vector<std::string> seen;
  const int first = SafeActionHelp::AddFunction(
      {std::function<void(std::string)>([&](std::string v) { seen.push_back("a:" + v); })});
  const int second = SafeActionHelp::AddFunction(
      {std::function<void(std::string)>([&](std::string v) { seen.push_back("b:" + v); }), std::string("extra")});
  EXPECT_GE(first, 1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(SafeActionHelp::GetCurrentKey(), second);

  std::vector<std::any>* stored = nullptr;
  ASSERT_TRUE(SafeActionHelp::FindFunctionObject(second, stored));
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>((*stored)[1]), "extra");

  SafeActionHelp::InvokeFunction<std::string>(first, "ok");
  SafeActionHelp::InvokeFunction<std::string>(first, "again");
  EXPECT_EQ(seen, std::vector<std::string>{"a:ok"});
  EXPECT_FALSE(SafeActionHelp::ContainKey(first));
  EXPECT_TRUE(SafeActionHelp::ContainKey(second));
  EXPECT_EQ(SafeActionHelp::GetCurrentKey(), second);

  SafeActionHelp::RemoveFunction(second);
  EXPECT_FALSE(SafeActionHelp::ContainKey(second));
  EXPECT_FALSE(SafeActionHelp::FindFunctionObject(second, stored));
  EXPECT_EQ(stored, nullptr);
  // Keys are never reused.
  EXPECT_EQ(SafeActionHelp::AddFunction({}), second + 1);
  SafeActionHelp::RemoveFunction(second + 1);
}

TEST_F(SafeActionHelpTest, ThrowingCallbackIsLoggedAndStillRemoved) {
  const int key = SafeActionHelp::AddFunction(
      {std::function<void(int)>([](int) { throw std::runtime_error("bridge failed"); })});
  SafeActionHelp::InvokeFunction<int>(key, 1);
  EXPECT_FALSE(SafeActionHelp::ContainKey(key));
  ASSERT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_EQ(log.Messages(engine::LogType::Error)[0], "bridge failed");
}

TEST_F(SafeActionHelpTest, WrongTypeOrEmptyEntryIsDroppedWithoutACall) {
  int calls = 0;
  const int wrongType = SafeActionHelp::AddFunction({std::function<void(int)>([&](int) { ++calls; })});
  SafeActionHelp::InvokeFunction<std::string>(wrongType, "text");
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(SafeActionHelp::ContainKey(wrongType));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  // No element 0: the failure is logged and the key removed.
  const int empty = SafeActionHelp::AddFunction({});
  SafeActionHelp::InvokeFunction<int>(empty, 1);
  EXPECT_FALSE(SafeActionHelp::ContainKey(empty));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(SafeActionHelpTest, CallbackMayRegisterAnother) {
  int inner = 0;
  int innerKey = 0;
  const int key = SafeActionHelp::AddFunction({std::function<void(int)>([&](int) {
    innerKey = SafeActionHelp::AddFunction({std::function<void(int)>([&](int v) { inner = v; })});
  })});
  SafeActionHelp::InvokeFunction<int>(key, 0);
  ASSERT_TRUE(SafeActionHelp::ContainKey(innerKey));
  SafeActionHelp::InvokeFunction<int>(innerKey, 9);
  EXPECT_EQ(inner, 9);
}

}  // namespace
