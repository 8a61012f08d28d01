// The profiler entry: the proxy found once by class name, in the listed order.
#include "devtools/ProfilerSample.h"

#include <gtest/gtest.h>

#include "engine/TypeDomain.h"

namespace {

using namespace Lumora::GameFramework;

struct ArmProxy : IAnalysisProxy {
  void Stop() override {}
};
struct UprProxy : IAnalysisProxy {
  void Stop() override {}
};
struct NotAProxy {};

class ProfilerSampleTest : public ::testing::Test {
 protected:
  void SetUp() override { ProfilerSample::Reset(); }
  void TearDown() override {
    for (const auto& name : ProfilerSample::ProxyClass) engine::TypeDomain::Unregister(name);
    ProfilerSample::Reset();
  }
};

TEST_F(ProfilerSampleTest, WithoutProxyClassesThereIsNoProxy) {
  EXPECT_EQ(ProfilerSample::Proxy(), nullptr);
  EXPECT_FALSE(ProfilerSample::IsEnable());
  EXPECT_EQ(ProfilerSample::GetID("a"), 0);
  EXPECT_EQ(ProfilerSample::GetID("a"), 1);
}

TEST_F(ProfilerSampleTest, TheFirstClassFoundIsMadeOnceAndKept) {
  engine::TypeDomain::Register<ArmProxy, IAnalysisProxy>("AnalysisProxyArm");
  engine::TypeDomain::Register<UprProxy, IAnalysisProxy>("AnalysisProxyUPR");
  IAnalysisProxy* proxy = ProfilerSample::Proxy();
  EXPECT_NE(dynamic_cast<UprProxy*>(proxy), nullptr);
  engine::TypeDomain::Unregister("AnalysisProxyUPR");
  EXPECT_EQ(ProfilerSample::Proxy(), proxy);
}

TEST_F(ProfilerSampleTest, AClassFoundThatIsNoProxyEndsTheSearchWithNone) {
  engine::TypeDomain::Register<NotAProxy>("AnalysisProxyUWA");
  engine::TypeDomain::Register<ArmProxy, IAnalysisProxy>("AnalysisProxyArm");
  EXPECT_EQ(ProfilerSample::Proxy(), nullptr);
}

}  // namespace
