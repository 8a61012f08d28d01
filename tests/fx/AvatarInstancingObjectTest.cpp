// Instanced sprite avatars: one batch per configuration whatever chunk type
// later instances ask for, their strip and timing arrays in the draw, and
// local moves that can all be stopped.
#include "fx/avatar/AvatarInstancingObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Graphics.h"
#include "engine/Shader.h"
#include "fx/avatar/AvatarSprite.h"
#include "render/quality/InstancingManager.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;
using engine::Vector4;

class AvatarInstancingObjectTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    config = AvatarSpriteConfig::Create("soldiers");
    config->Direction = 8;
    config->material = engine::Material::Create("strips", nullptr);
    AvatarSpriteConfig::ClipConfig walk{"walk", true, {}};
    for (int d = 0; d < 8; ++d) walk.configs.push_back({2.0f, static_cast<float>(d) * 0.125f, 0.125f, d % 2 == 1});
    config->clips.push_back(walk);
    templateObject = engine::GameObject::Create("Template");
    templateObject->SetActive(false);
    templateObject->SetLayer(7);
    auto* sprite = templateObject->AddComponent<AvatarSprite>();
    sprite->Config = config;
    sprite->DefaultAnimName = "walk";
    anchor = engine::GameObject::Create("Anchor")->transform();
    anchor->SetLocalPosition(Vector3(10, 0, 0));
  }

  AvatarSpriteConfig* config = nullptr;
  engine::GameObject* templateObject = nullptr;
  engine::Transform* anchor = nullptr;
};

TEST_F(AvatarInstancingObjectTest, OneConfigurationSharesOneBatch) {
  Step();
  engine::Shader::SetGlobalVector("_Time", Vector4(0, 3.0f, 0, 0));
  auto first = AvatarInstancingObject::New(templateObject, anchor, false);
  auto second = AvatarInstancingObject::New(templateObject, anchor, true);
  second->SetAngle(90);  // direction 6
  second->SetLocalPosition(1, 2, 3);
  EXPECT_EQ(InstancingManager::Instance()->batchCount(), 1);
  EXPECT_EQ(first->frame, Vector4(3.0f, 2.0f, 1.0f, 1.0f));
  Step();
  const auto& draws = engine::Graphics::InstancedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 2);
  EXPECT_EQ(draws[0].layer, 7) << "the first instance's layer";
  EXPECT_EQ(draws[0].matrices[1].GetColumn(3), Vector4(11, 2, 3, 1));
  const auto& offsets = draws[0].properties.GetVectorArray("_Offset");
  ASSERT_EQ(offsets.size(), 500u);
  EXPECT_EQ(offsets[1], Vector4(0.75f, 0.125f, 0.0f, 0.0f));
  second->SetDirection(3);
  Step();
  EXPECT_EQ(engine::Graphics::InstancedDraws()[0].properties.GetVectorArray("_Offset")[1].z, -1.0f) << "mirrored";

  first->Dispose();
  Step();
  ASSERT_EQ(engine::Graphics::InstancedDraws().size(), 1u);
  EXPECT_EQ(engine::Graphics::InstancedDraws()[0].count, 1) << "the other stays drawn";
  first.reset();
  second.reset();
  Step();
  EXPECT_TRUE(engine::Graphics::InstancedDraws().empty());
}

TEST_F(AvatarInstancingObjectTest, StopMoveStopsEveryRunningMove) {
  Step();
  auto item = AvatarInstancingObject::New(templateObject, anchor, false);
  int completed = 0;
  item->MoveLocal(0, 0, 1, 0.2f, [&] { ++completed; });
  item->MoveLocal(0, 0, 10, 1.0f, [&] { ++completed; });
  Step(15, 0.02f);
  ASSERT_EQ(completed, 1) << "the first move ended";
  EXPECT_NE(item->moveTweenId(), 0) << "the second move's id is kept";
  item->StopMove();
  const Vector3 stopped = item->localPosition();
  Step(60, 0.02f);
  EXPECT_EQ(item->localPosition(), stopped);
  EXPECT_EQ(completed, 1) << "a stop raises no completion";
  EXPECT_EQ(item->moveTweenId(), 0);
}

// A move's completion is the scripts': it may let go of the avatar (its last
// holder, so it goes at once), stop every move or start another. The
// completion runs to its end, and the avatar's own bookkeeping is left alone
// once it is gone.
TEST_F(AvatarInstancingObjectTest, AMoveCompletionMayDropTheAvatarOrMoveItAgain) {
  enum class Act { DropAvatar, StopEveryMove, MoveAgain };
  const std::string tag = "a tag too long to be kept inside the string itself";
  for (Act act : {Act::DropAvatar, Act::StopEveryMove, Act::MoveAgain}) {
    SCOPED_TRACE(static_cast<int>(act));
    Step();
    auto item = AvatarInstancingObject::New(templateObject, anchor, false);
    const std::weak_ptr<AvatarInstancingObject> weak = item;
    std::vector<std::string> heard;
    item->MoveLocal(0, 0, 1, 0.1f, [&heard, &item, act, tag] {
      if (act == Act::DropAvatar) item.reset();
      if (act == Act::StopEveryMove) item->StopMove();
      if (act == Act::MoveAgain) item->MoveLocal(0, 0, 2, 0.1f, [&heard] { heard.push_back("again"); });
      heard.push_back("moved " + tag);
    });
    Step(20, 0.02f);
    std::vector<std::string> expected{"moved " + tag};
    if (act == Act::MoveAgain) expected.push_back("again");
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(weak.expired(), act == Act::DropAvatar);
    if (item) {
      EXPECT_EQ(item->moveTweenId(), 0);
      if (act == Act::MoveAgain) {
        EXPECT_EQ(item->localPosition(), Vector3(0, 0, 2));
      }
    }
    item.reset();
  }
}

}  // namespace
