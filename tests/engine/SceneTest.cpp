#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::SceneManager;

class SceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("A", [](engine::Scene&) { GameObject::Create("inA"); });
    SceneManager::RegisterScene("B", [](engine::Scene&) { GameObject::Create("inB"); });
  }
};

TEST_F(SceneTest, SingleLoadCompletesNextFrameAndReplacesScenes) {
  Ref<GameObject> old(GameObject::Create("old"));
  std::vector<std::string> loaded;
  SceneManager::AddSceneLoaded([&](engine::Scene& s, LoadSceneMode) { loaded.push_back("listener " + s.Name()); });
  ASSERT_TRUE(SceneManager::LoadScene("A", LoadSceneMode::Single,
                                      [&](engine::Scene& s) { loaded.push_back("callback " + s.Name()); }));
  EXPECT_TRUE(old);
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  Step();
  EXPECT_FALSE(old);
  ASSERT_NE(GameObject::Find("inA"), nullptr);
  EXPECT_EQ(GameObject::Find("inA")->scene()->Name(), "A");
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
  EXPECT_EQ(loaded, (std::vector<std::string>{"callback A", "listener A"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadScene("A");
  Step();
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "A");
  EXPECT_EQ(GameObject::Find("inB")->scene()->Name(), "B");
  SceneManager::UnloadScene("B");
  Step();
  EXPECT_EQ(GameObject::Find("inB"), nullptr);
  EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoadsWithTheirChildren) {
  GameObject* kept = GameObject::Create("kept");
  GameObject* child = GameObject::Create("child", kept->transform());
  SceneManager::DontDestroyOnLoad(kept);
  EXPECT_TRUE(kept->scene()->IsDontDestroyOnLoad());
  EXPECT_TRUE(child->scene()->IsDontDestroyOnLoad());
  SceneManager::LoadScene("A");
  Step();
  SceneManager::LoadScene("B");
  Step();
  EXPECT_TRUE(Ref<GameObject>(kept));
  EXPECT_EQ(GameObject::Find("kept/child"), child);
}

TEST_F(SceneTest, NonRootKeepIsRefusedWithAWarning) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  SceneManager::DontDestroyOnLoad(child);
  EXPECT_FALSE(child->scene()->IsDontDestroyOnLoad());
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 1u);
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
  EXPECT_FALSE(SceneManager::LoadScene("Nope"));
  EXPECT_TRUE(m_log.Contains("Nope"));
}

TEST_F(SceneTest, FindByNameAndPathSkipsInactive) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject::Create("b", a->transform());
  EXPECT_EQ(GameObject::Find("root/a/b")->Name(), "b");
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("root/a/b"), nullptr);
  EXPECT_EQ(GameObject::Find("root/x"), nullptr);
}

TEST_F(SceneTest, BetweenEnginesFindAndTheSceneCallsFindNothingAndChangeNothing) {
  GameObject::Create("root");
  StopEngine();
  EXPECT_EQ(GameObject::Find("root"), nullptr);
  EXPECT_EQ(GameObject::Find("root/a"), nullptr);
  EXPECT_EQ(SceneManager::SceneCount(), 0);
  EXPECT_EQ(SceneManager::GetSceneAt(0), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
  EXPECT_FALSE(SceneManager::HasScene("A"));
  EXPECT_FALSE(SceneManager::LoadScene("A"));
  EXPECT_FALSE(SceneManager::UnloadScene("A"));
  EXPECT_EQ(SceneManager::AddSceneLoaded([](engine::Scene&, LoadSceneMode) {}), 0);
  SceneManager::RemoveSceneLoaded(1);
  SceneManager::RegisterScene("C", [](engine::Scene&) {});
  SceneManager::DontDestroyOnLoad(nullptr);
  EXPECT_TRUE(m_log.Contains("Scene 'C' couldn't be registered: no engine is running"));
}

}  // namespace
