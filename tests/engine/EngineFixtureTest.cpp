#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"

namespace {

using ::testing::HasSubstr;

// An object kind nothing owns: whoever makes one frees it.
class Loose final : public engine::Object {
 public:
  explicit Loose(std::string name) : Object(std::move(name)) {}

 protected:
  void DestroyNow() override { delete this; }
};

class EngineFixtureTest : public testing_support::EngineTest {
 protected:
  // The failures the tear-down check reports, without failing this test.
  std::vector<std::string> CheckFailures() {
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      ExpectNoObjectsLeft();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
  }
};

TEST_F(EngineFixtureTest, ObjectsTheEngineOwnsGoWithIt) {
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject::Create("child", root->transform());
  engine::Asset::Create<engine::TextAsset>("notes", "text");
  StopEngine();
  EXPECT_TRUE(CheckFailures().empty());
}

TEST_F(EngineFixtureTest, AnObjectLeftAliveAfterTheEngineStopsFailsTheTestAndIsNamed) {
  auto* loose = new Loose("leaked");
  StopEngine();
  const std::vector<std::string> failures = CheckFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("1 engine object(s) outlived the engine"));
  EXPECT_THAT(failures[0], HasSubstr("'leaked' ((anonymous namespace)::Loose)"));

  // Kept on purpose: the test says how many and frees them itself.
  KeepObjectsAfterStop(1);
  EXPECT_TRUE(CheckFailures().empty());
  engine::Object::DestroyImmediate(loose);
}

}  // namespace
