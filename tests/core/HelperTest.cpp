#include "core/Helper.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "core/BuildEnums.h"
#include "core/CallbackDefine.h"
#include "core/ConstDefine.h"
#include "engine/Vector.h"

namespace {

using namespace Lumora::GameFramework;

TEST(ErrorCodeTest, CodesBelowHundredAreSuccess) {
  for (ErrorCode c : {ErrorCode::SUCCESS, ErrorCode::UP_OF_DATE, ErrorCode::DELETE_ERROR_ASSET}) {
    EXPECT_TRUE(Helper::IsSuccess(c)) << ErrorCodeName(c);
  }
  for (int v = 100; v <= 105; ++v) EXPECT_FALSE(Helper::IsSuccess(static_cast<ErrorCode>(v))) << v;
}

TEST(ErrorCodeTest, ValuesAreThoseTheScriptsSee) {
  EXPECT_EQ(static_cast<int>(ErrorCode::FILE_CHECK_FAILED), 104);
  EXPECT_EQ(static_cast<int>(ErrorCode::ABORTED), 105);
  EXPECT_EQ(static_cast<int>(ReleaseType::INNER), 3);
  EXPECT_EQ(static_cast<int>(PlatformType::Editor), 4);
  EXPECT_EQ(static_cast<int>(LuaArchType::BIT_64), 2);
}

TEST(SizeUnitsTest, MebibytesAndBytes) {
  EXPECT_EQ(Helper::B2M(1048575), 0);
  EXPECT_EQ(Helper::B2M(1048576), 1);
  EXPECT_EQ(Helper::B2M(-1048575), 0);  // truncates toward zero
  EXPECT_EQ(Helper::M2B(3), 3145728);
}

class TimeUpTest : public testing_support::EngineTest {};

TEST_F(TimeUpTest, StepZeroIsAlwaysUpAndMovesLastTime) {
  float last = 0.0f;
  Step(3);
  EXPECT_TRUE(Helper::IsTimeUp(last, 0.0f));
  const float first = last;
  EXPECT_FLOAT_EQ(first, engine::Time::RealtimeSinceStartup());
  Step();
  EXPECT_TRUE(Helper::IsTimeUp(last, 0.0f));
  EXPECT_GT(last, first);
}

TEST_F(TimeUpTest, FalseDuringTheFirstSecondThenTrueOnTheDot) {
  float last = 0.0f;
  Step(1, 0.5f);
  EXPECT_FALSE(Helper::IsTimeUp(last, 1.0f));
  EXPECT_EQ(last, 0.0f);
  Step(1, 0.5f);  // exactly one second: equal counts as passed
  EXPECT_TRUE(Helper::IsTimeUp(last, 1.0f));
  EXPECT_FLOAT_EQ(last, 1.0f);
  Step(1, 0.25f);
  EXPECT_FALSE(Helper::IsTimeUp(last, 1.0f));
}

TEST(ConstDefineTest, SharedConstants) {
  EXPECT_TRUE(ConstDefine::EmptyStringArray().empty());
  EXPECT_EQ(&ConstDefine::EmptyStringArray(), &ConstDefine::EmptyStringArray());
  const engine::Vector3 f = ConstDefine::Back() * engine::Vector3::Forward();
  EXPECT_NEAR(f.z, -1.0f, 1e-6f);
  EXPECT_NEAR(f.x, 0.0f, 1e-6f);
  EXPECT_EQ(ConstDefine::Forward() * engine::Vector3::Forward(), engine::Vector3::Forward());
  EXPECT_EQ(ConstDefine::InjectAssemblies().size(), 1u);
}

TEST(CallbackDefineTest, EmptyCallbacksAreTestable) {
  CallbackDefine::CompletedHandler none;
  EXPECT_FALSE(none);
  std::string seen;
  CallbackDefine::DownloadTaskCompletedHandler done = [&](int id, ErrorCode code, const std::string& msg,
                                                          const std::any&, const std::any& param) {
    seen = std::to_string(id) + ":" + ErrorCodeName(code) + ":" + msg + ":" + std::any_cast<std::string>(param);
  };
  done(7, ErrorCode::TIME_OUT, "slow", {}, std::string("p"));
  EXPECT_EQ(seen, "7:TIME_OUT:slow:p");
}

}  // namespace
