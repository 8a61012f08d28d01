#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;

std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& what) {
  if (g_trace) g_trace->push_back(what);
}

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::string tag = "r") : m_tag(std::move(tag)) {}
  int updates = 0;
  int lateUpdates = 0;
  bool throwInUpdate = false;

 protected:
  void Awake() override { Trace(m_tag + ".Awake"); }
  void OnEnable() override { Trace(m_tag + ".OnEnable"); }
  void Start() override { Trace(m_tag + ".Start"); }
  void Update() override {
    ++updates;
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Trace(m_tag + ".OnDisable"); }
  void OnDestroy() override { Trace(m_tag + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { Trace(m_tag + (p ? ".Pause(true)" : ".Pause(false)")); }
  void OnApplicationFocus(bool f) override { Trace(m_tag + (f ? ".Focus(true)" : ".Focus(false)")); }
  void OnApplicationQuit() override { Trace(m_tag + ".Quit"); }
  void OnLowMemory() override { Trace(m_tag + ".LowMemory"); }

 private:
  std::string m_tag;
};

class Quiet : public engine::Behaviour {};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace = &trace;
  }
  void TearDown() override {
    EngineTest::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> trace;
};

using Strings = std::vector<std::string>;

TEST_F(LifecycleTest, OrderFromAddToDestroy) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  EXPECT_EQ(trace, (Strings{"r.Awake", "r.OnEnable"}));
  EXPECT_EQ(r->updates, 0);
  Step();
  EXPECT_EQ(trace, (Strings{"r.Awake", "r.OnEnable", "r.Start"}));
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(r->lateUpdates, 1);
  Step(2);
  EXPECT_EQ(r->updates, 3);
  trace.clear();
  Object::Destroy(go);
  EXPECT_TRUE(trace.empty());  // deferred to the end of the frame
  Step();
  EXPECT_EQ(trace, (Strings{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(r->updates, 0);
  go->SetActive(true);
  EXPECT_EQ(trace, (Strings{"r.Awake", "r.OnEnable"}));
  Step();
  EXPECT_EQ(trace.back(), "r.Start");
  EXPECT_EQ(r->updates, 1);
  go->SetActive(false);
  Step();
  EXPECT_EQ(trace.back(), "r.OnDisable");
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(trace, (Strings{"r.Awake"}));
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(trace, (Strings{"r.Awake", "r.OnEnable", "r.Start"}));
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, ParentActivationReachesChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* r = child->AddComponent<Recorder>("c");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(trace.back(), "c.OnDisable");
  Step();
  EXPECT_EQ(r->updates, 0);
  parent->SetActive(true);
  EXPECT_EQ(trace.back(), "c.OnEnable");
  Step();
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, StaleReferencesReadAsAbsent) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> goRef(go);
  Ref<Recorder> compRef(r);
  Ref<engine::Transform> tRef(go->transform());
  Object::Destroy(go);
  EXPECT_TRUE(goRef);  // still there until the frame ends
  EXPECT_TRUE(go->IsDestroying());
  Step();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(tRef);
  EXPECT_EQ(goRef.Get(), nullptr);
  // A new object in the freed slot must not revive the old reference.
  GameObject* other = GameObject::Create("b");
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(LifecycleTest, DereferencingANullOrDestroyedRefThrowsAndEndsOnlyThatCallback) {
  Ref<GameObject> none;
  EXPECT_THROW(static_cast<void>((*none).activeSelf()), engine::NullReferenceError);
  EXPECT_THROW(static_cast<void>(none->activeSelf()), engine::NullReferenceError);
  GameObject* go = GameObject::Create("target");
  Ref<GameObject> target(go);
  EXPECT_EQ(&*target, go);
  EXPECT_EQ(target->Name(), "target");

  // The usual way it shows: a behaviour keeps a reference to an object destroyed since.
  struct Follower : engine::Behaviour {
    Ref<GameObject> target;
    int updates = 0;
    void Update() override {
      ++updates;
      static_cast<void>(target->activeSelf());
    }
  };
  auto* follower = GameObject::Create("follower")->AddComponent<Follower>();
  follower->target = target;
  Step();
  Object::DestroyImmediate(go);
  try {
    static_cast<void>((*target).activeSelf());
    ADD_FAILURE() << "no exception";
  } catch (const engine::NullReferenceError& e) {
    EXPECT_STREQ(e.what(), "dereferenced a Ref whose object has been destroyed");
  }
  Step(2);
  EXPECT_EQ(follower->updates, 3);
  const Strings exceptions = m_log.Messages(engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_EQ(exceptions[0], "Follower.Update on 'follower': dereferenced a Ref whose object has been destroyed");
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnce) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  Ref<GameObject> childRef(child);
  trace.clear();
  Object::DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(trace, (Strings{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Object::Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // hidden once scheduled
  Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(go));
  EXPECT_EQ(trace.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  Step(1, 0.25f);
  EXPECT_TRUE(ref);
  Step(1, 0.25f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SelfDestroyInsideUpdateIsSafe) {
  struct SelfDestroyer : engine::Behaviour {
    void Update() override { Object::DestroyImmediate(gameObject()); }
  };
  GameObject* a = GameObject::Create("a");
  a->AddComponent<SelfDestroyer>();
  auto* survivor = GameObject::Create("b")->AddComponent<Recorder>();
  Step();
  EXPECT_EQ(survivor->updates, 1);
  Step();
  EXPECT_EQ(survivor->updates, 2);
}

TEST_F(LifecycleTest, ExceptionEndsOnlyThatCallback) {
  auto* bad = GameObject::Create("bad")->AddComponent<Recorder>();
  auto* good = GameObject::Create("good")->AddComponent<Recorder>();
  bad->throwInUpdate = true;
  Step(2);
  EXPECT_EQ(bad->updates, 2);
  EXPECT_EQ(good->updates, 2);
  EXPECT_EQ(bad->lateUpdates, 2);
  auto exceptions = m_log.Messages(engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_NE(exceptions[0].find("Recorder.Update"), std::string::npos) << exceptions[0];
  EXPECT_NE(exceptions[0].find("'bad'"), std::string::npos);
  EXPECT_NE(exceptions[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, GetComponentVariants) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), r);
  EXPECT_EQ(child->GetComponentInParent<engine::Transform>(), child->transform());
  EXPECT_EQ(r->GetComponent<Recorder>(), r);
  auto* q = parent->GetOrAddComponent<Quiet>();
  EXPECT_EQ(parent->GetOrAddComponent<Quiet>(), q);
  child->SetActive(false);
  EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<Recorder>(true), r);
}

TEST_F(LifecycleTest, ApplicationCallbacksReachActiveBehaviours) {
  GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject* off = GameObject::Create("b");
  off->AddComponent<Recorder>("b");
  off->SetActive(false);
  trace.clear();
  Engine().SendApplicationPause(true);
  Engine().SendApplicationFocus(false);
  Engine().SendLowMemory();
  EXPECT_EQ(trace, (Strings{"a.Pause(true)", "a.Focus(false)", "a.LowMemory"}));
}

TEST_F(LifecycleTest, QuitRunsQuitThenDestroysEverythingThenSaves) {
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Recorder>("k");
  engine::SceneManager::DontDestroyOnLoad(kept);
  GameObject::Create("plain")->AddComponent<Recorder>("p");
  Step();
  trace.clear();
  engine::PlayerPrefs::SetInt("at-quit", 5);
  Engine().Quit();
  ASSERT_EQ(trace.size(), 6u);
  EXPECT_EQ(Strings(trace.begin(), trace.begin() + 2), (Strings{"p.Quit", "k.Quit"}));
  EXPECT_EQ(Strings(trace.begin() + 2, trace.end()),
            (Strings{"p.OnDisable", "p.OnDestroy", "k.OnDisable", "k.OnDestroy"}));
  const std::string prefsFile = Engine().Prefs()->File().string();
  StopEngine();
  engine::PrefsStore reopened(prefsFile);
  EXPECT_EQ(reopened.GetInt("at-quit"), 5);
}

TEST_F(LifecycleTest, BehavioursWithoutUpdateLeaveThePass) {
  auto* q = GameObject::Create("q")->AddComponent<Quiet>();
  Step(3);
  EXPECT_TRUE(q->isActiveAndEnabled());  // still alive and enabled, just not ticked
}

// Traces its late updates; a hook run inside its own late update may make
// others idle or busy.
class LateTracer : public engine::Behaviour {
 public:
  explicit LateTracer(std::string tag) : m_tag(std::move(tag)) {}
  std::function<void()> onLate;

 protected:
  void LateUpdate() override {
    Trace(m_tag);
    if (onLate) onLate();
  }

 private:
  std::string m_tag;
};

TEST_F(LifecycleTest, AnIdleLateUpdateKeepsItsPlaceInThePass) {
  std::vector<LateTracer*> t;
  for (const char* tag : {"a", "b", "c"}) t.push_back(GameObject::Create(tag)->AddComponent<LateTracer>(tag));
  engine::Engine* engine = engine::Engine::Current();
  Step(1);
  trace.clear();
  engine->SetLateUpdateIdle(t[1], true);
  Step(2);
  EXPECT_EQ(trace, (Strings{"a", "c", "a", "c"}));

  // Woken by one before it in the pass: called in this frame, in its place.
  trace.clear();
  t[0]->onLate = [&] { engine->SetLateUpdateIdle(t[1], false); };
  Step(1);
  EXPECT_EQ(trace, (Strings{"a", "b", "c"}));

  // Made idle and woken again by one after it: called from the next frame.
  trace.clear();
  t[0]->onLate = nullptr;
  t[2]->onLate = [&] {
    engine->SetLateUpdateIdle(t[1], true);
    engine->SetLateUpdateIdle(t[1], false);
  };
  Step(1);
  t[2]->onLate = nullptr;
  Step(1);
  EXPECT_EQ(trace, (Strings{"a", "b", "c", "a", "b", "c"}));

  // Idle through a compaction of the pass (most of it destroyed), then woken.
  engine->SetLateUpdateIdle(t[1], true);
  std::vector<GameObject*> filler;
  for (int i = 0; i < 12; ++i) filler.push_back(GameObject::Create("filler"));
  for (GameObject* go : filler) go->AddComponent<LateTracer>("f");
  Step(1);
  for (GameObject* go : filler) Object::DestroyImmediate(go);
  Step(1);
  trace.clear();
  Step(1);
  EXPECT_EQ(trace, (Strings{"a", "c"}));
  engine->SetLateUpdateIdle(t[1], false);
  trace.clear();
  Step(1);
  EXPECT_EQ(trace, (Strings{"a", "b", "c"}));

  // All idle, twice over (counted once), with a hole beside them: nothing is
  // called until one is woken.
  auto* gone = GameObject::Create("gone")->AddComponent<LateTracer>("g");
  Step(1);
  for (LateTracer* each : t) {
    engine->SetLateUpdateIdle(each, true);
    engine->SetLateUpdateIdle(each, true);
  }
  Object::DestroyImmediate(gone->gameObject());
  trace.clear();
  Step(2);
  EXPECT_TRUE(trace.empty());
  engine->SetLateUpdateIdle(t[2], false);
  Step(1);
  EXPECT_EQ(trace, (Strings{"c"}));
}

TEST_F(LifecycleTest, AnIdleBehaviourDisabledOrDestroyedLeavesThePassAndComesBackBusy) {
  auto* a = GameObject::Create("a")->AddComponent<LateTracer>("a");
  auto* b = GameObject::Create("b")->AddComponent<LateTracer>("b");
  engine::Engine* engine = engine::Engine::Current();
  Step(1);
  engine->SetLateUpdateIdle(b, true);
  b->SetEnabled(false);
  engine->SetLateUpdateIdle(b, false);  // not in the pass: ignored
  trace.clear();
  Step(1);
  EXPECT_EQ(trace, (Strings{"a"}));
  b->SetEnabled(true);
  trace.clear();
  Step(1);
  EXPECT_EQ(trace, (Strings{"a", "b"})) << "enabled again, it joins the pass busy";

  engine->SetLateUpdateIdle(a, true);
  Object::DestroyImmediate(a->gameObject());
  trace.clear();
  Step(1);
  EXPECT_EQ(trace, (Strings{"b"}));
}

}  // namespace
