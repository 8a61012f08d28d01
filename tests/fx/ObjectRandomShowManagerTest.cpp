// The random show manager over 1,000 frames on the engine's seeded source.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/vfx/ObjectRandomShowManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Lumora::GameFramework::ObjectRandomShowManager;
using Lumora::GameFramework::TransformInfo;

struct Crowd {
  int minShown = 1 << 30;
  int maxShown = 0;
  float shortest = 1e9f;
  float longest = 0.0f;
  int copies = 0;
  std::set<int> limits;
};

class ObjectRandomShowManagerTest : public testing_support::CoreTest {
 protected:
  ObjectRandomShowManager* Make(int numMin, int numMax, int slots, bool share) {
    GameObject* host = GameObject::Create("Host");
    templateObj = GameObject::Create("Copy", host->transform());
    auto* manager = host->AddComponent<ObjectRandomShowManager>();
    manager->targetObj = templateObj;
    manager->numMin = numMin;
    manager->numMax = numMax;
    manager->isCanSamePos = share;
    manager->isCtrlScale = true;
    for (int i = 0; i < slots; ++i) {
      manager->transformInfoPool.push_back({Vector3(static_cast<float>(i), 0, 0), Vector3(), Vector3(2, 2, 2)});
    }
    return manager;
  }

  // Steps frames, recording how many copies are shown and how long each stays.
  Crowd Run(ObjectRandomShowManager* manager, int frames = 1000) {
    Crowd crowd;
    std::map<GameObject*, float> lastStop;
    for (int f = 0; f < frames; ++f) {
      Step();
      const auto shown = manager->ShownCopies();
      const int n = static_cast<int>(shown.size());
      if (f > 0) {
        crowd.minShown = std::min(crowd.minShown, n);
        crowd.maxShown = std::max(crowd.maxShown, n);
      }
      crowd.limits.insert(manager->limitNum());
      // A showing starts when a copy's stop time changes; it lasts until then.
      const float now = manager->time();
      for (const auto& [go, stop] : manager->ShownStopTimes()) {
        auto it = lastStop.find(go);
        if (it != lastStop.end() && it->second == stop) continue;
        lastStop[go] = stop;
        crowd.shortest = std::min(crowd.shortest, stop - now);
        crowd.longest = std::max(crowd.longest, stop - now);
      }
    }
    crowd.copies = static_cast<int>(manager->Copies().size());
    return crowd;
  }

  GameObject* templateObj = nullptr;
};

TEST_F(ObjectRandomShowManagerTest, TheDefaultsShowOneToFourCopiesForOneToTwoSecondsEach) {
  ObjectRandomShowManager* manager = Make(1, 5, 8, false);
  const Crowd crowd = Run(manager);
  EXPECT_GE(crowd.minShown, 1);
  EXPECT_LE(crowd.maxShown, 4);
  EXPECT_GE(crowd.maxShown, 2);
  EXPECT_EQ(*crowd.limits.begin(), 1);
  EXPECT_EQ(*crowd.limits.rbegin(), 4);
  EXPECT_GE(crowd.shortest, 1.0f);
  EXPECT_LE(crowd.longest, 2.0f);
  EXPECT_LT(crowd.shortest, 1.1f);
  EXPECT_GT(crowd.longest, 1.9f);
  EXPECT_LE(crowd.copies, 4);
}

TEST_F(ObjectRandomShowManagerTest, LimitsFollowTheBoundsAndTheSlots) {
  struct Case {
    int numMin, numMax, slots;
    bool share;
    int maxShown;
  };
  const Case cases[] = {
      {3, 3, 8, false, 3},   // numMin equal to numMax: that number
      {5, 9, 3, false, 3},   // no sharing: never more than the slots
      {4, 4, 1, true, 4},    // one shared slot stacks them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.numMin << ".." << c.numMax << " slots " << c.slots);
    ObjectRandomShowManager* manager = Make(c.numMin, c.numMax, c.slots, c.share);
    const Crowd crowd = Run(manager);
    EXPECT_EQ(crowd.maxShown, c.maxShown);
    EXPECT_EQ(*crowd.limits.rbegin(), c.maxShown);
    if (c.share) {
      for (GameObject* go : manager->ShownCopies()) EXPECT_EQ(go->transform()->LocalPosition(), Vector3());
    }
    engine::Object::Destroy(manager->gameObject());
    Step();
  }
}

TEST_F(ObjectRandomShowManagerTest, WithoutSlotsNothingIsAdded) {
  for (bool share : {false, true}) {
    ObjectRandomShowManager* manager = Make(2, 4, 0, share);
    templateObj->SetActive(false);
    const Crowd crowd = Run(manager, 100);
    EXPECT_EQ(crowd.maxShown, 0) << share;
    EXPECT_FALSE(templateObj->activeSelf());
    EXPECT_EQ(manager->usedCount(), 0);
    engine::Object::Destroy(manager->gameObject());
    Step();
  }
}

TEST_F(ObjectRandomShowManagerTest, TheFirstCopyIsTheTemplateAndScaleZeroFreezesTheCrowd) {
  ObjectRandomShowManager* manager = Make(1, 2, 3, false);
  templateObj->SetActive(false);
  Step();
  ASSERT_EQ(manager->ShownCopies().size(), 1u);
  EXPECT_EQ(manager->ShownCopies()[0], templateObj);
  EXPECT_EQ(templateObj->transform()->LocalScale(), Vector3(2, 2, 2));

  engine::Time::SetTimeScale(0.0f);
  const float frozenAt = manager->time();
  Step(600);
  EXPECT_FLOAT_EQ(manager->time(), frozenAt);
  ASSERT_EQ(manager->ShownCopies().size(), 1u);
  EXPECT_EQ(manager->ShownCopies()[0], templateObj);
  engine::Time::SetTimeScale(1.0f);
  Run(manager, 300);
  EXPECT_EQ(manager->Copies().size(), 1u);
}

}  // namespace
