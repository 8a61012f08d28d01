// Effect strips: slots loaded on clip events (animator and rig variants),
// the one-frame unload and its cancellation, keys, visibility reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "fx/VFXTestSupport.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/vfx/VFXStripPlayer.h"

namespace vfx_testing {
namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::RuntimeAnimatorController;
using Lumora::GameFramework::AvatarRig;
using Lumora::GameFramework::AvatarRigConfig;

// Covers strips driven by an animator, by an avatar rig and by visibility alone, read through a
// slot whose taskId is 0 while nothing is loaded. MakeAnimatorStrip builds the avatar once, writes
// events into its clips and attaches a strip; Run then steps frames and answers the template load.
// A test plays a clip, advances past an event and looks at the slot. Load events fill it, while
// unloads are queued and carried out a frame later unless a load cancels them. Strips here share
// this path, because Run completes loads by it.
constexpr const char* kPath = "fx/strip.prefab";

class VFXStripPlayerTest : public VFXModuleTest {
 protected:
  void SetUp() override {
    VFXModuleTest::SetUp();
    fxTemplate.name = "StripFx";
    fxTemplate.type = VFXType::UI;
    // Gives the instance an Animation with an "open" clip, which the reload test inspects.
    fxTemplate.withAnimation = true;
  }

  // The content's side: a clip's start event and the strip's key events at
  // the entries' times, as the game's authored clips carry them.
  static void Author(AnimationClip& clip, const std::string& instance, const std::vector<VFXStripAnimEntry>& entries) {
    // Goes in ahead of the entries' keys: when an entry starts at 0, the unload is queued first
    // and the load key can then cancel it.
    clip.AddEvent({0.0f, "OnVfxStripPlayStart", clip.name()});
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].animName != clip.name()) continue;
      // The number is the position in the full list, not among this clip's entries, so a third
      // entry keeps the key s1__vfx_l_2 whatever stands before it.
      clip.AddEvent({entries[i].timeStart, "OnVfxStripEvent", instance + "__vfx_l_" + std::to_string(i)});
      // Written for persistent entries too; the receiver holds no unload key for those, so the
      // event has nothing to trigger.
      clip.AddEvent({entries[i].timeEnd, "OnVfxStripEvent", instance + "__vfx_u_" + std::to_string(i)});
    }
  }

  // An animator with looping clips "A" and "B" (1 s) and a strip child.
  VFXStripPlayerAnimator* MakeAnimatorStrip(std::vector<VFXStripAnimEntry> entries, const std::string& instance = "s1",
                                            bool authorB = true) {
    // A second call reuses the avatar and its controller, which is how two strips come to share
    // one receiver.
    if (!animator) {
      controller = RuntimeAnimatorController::Create("strips");
      for (const char* name : {"A", "B"}) {
        AnimationClip clip(name, 1.0f);
        clip.SetLoop(true);
        controller->AddClip(clip);
      }
      animator = GameObject::Create("Avatar")->AddComponent<Animator>();
      animator->SetRuntimeAnimatorController(controller);
    }
    // Edits the clip held by the controller, not the local one that was passed to AddClip.
    Author(*controller->FindClip("A"), instance, entries);
    // B gets its start event even when no entry names it; that event is what unloads the effect on
    // a switch to B.
    if (authorB) Author(*controller->FindClip("B"), instance, entries);
    GameObject* go = GameObject::Create("Strip", animator->transform());
    // Kept inactive while the component is added, so that path, instance name and entries are set
    // before the strip is enabled.
    go->SetActive(false);
    auto* strip = go->AddComponent<VFXStripPlayerAnimator>();
    strip->_effectPrefabPath = kPath;
    strip->_instanceName = instance;
    strip->_animEntries = std::move(entries);
    go->SetActive(true);
    return strip;
  }

  // Frames, completing the strip's template load once it is asked for.
  void Run(int frames, float dt = 0.05f) {
    for (int i = 0; i < frames; ++i) {
      Frames(1, dt);
      // Answers at most one load per frame, after the frame has stepped, so a slot can hold a task
      // id before its instance exists.
      if (!pending.empty()) Complete(kPath, fxTemplate);
    }
  }

  FxTemplate fxTemplate;
  RuntimeAnimatorController* controller = nullptr;
  Animator* animator = nullptr;
};

TEST_F(VFXStripPlayerTest, TheEffectLoadsAtTheStartUnloadsAFrameAfterTheEndAndARestartKeepsIt) {
  // Both times fall between the 0.05 s frames: 0.22 is crossed on the step to 0.25 and 0.58 on the
  // step to 0.60, so rounding can't shift an event by a frame.
  VFXStripPlayerAnimator* strip = MakeAnimatorStrip({{"A", false, 0.22f, 0.58f, "open"}});
  animator->Play("A", 0, 0.0f);
  Run(4);  // 0.2 s
  EXPECT_EQ(strip->slot().taskId, 0);
  Run(1);  // 0.25 s: past the load event
  const int task = strip->slot().taskId;
  ASSERT_NE(task, 0);
  EXPECT_EQ(strip->slot().animName, "A");
  Run(2);
  ASSERT_NE(Instance(task), nullptr);
  // A restart of the same clip: the start event sees the same animation.
  animator->Play("A", 0, 0.0f);
  Run(1);
  EXPECT_FALSE(strip->pendingUnload());
  Run(5);  // 0.25 s into the restart: loaded still, the same task
  EXPECT_EQ(strip->slot().taskId, task);
  Run(6);  // 0.6: the unload event queues
  EXPECT_TRUE(strip->pendingUnload());
  EXPECT_EQ(strip->slot().taskId, task);
  Run(1);
  EXPECT_EQ(strip->slot().taskId, 0);
  // The task must leave the module as well, not just the slot.
  EXPECT_EQ(Task(task), nullptr);
}

TEST_F(VFXStripPlayerTest, AnotherClipsLoadInTheSameFrameCancelsTheUnloadAndAClipWithoutAnEntryUnloadsNextFrame) {
  VFXStripPlayerAnimator* strip =
      MakeAnimatorStrip({{"A", true, 0.0f, 0.0f, ""}, {"B", true, 0.0f, 0.0f, ""}});
  animator->Play("A", 0, 0.0f);
  Run(2);
  const int task = strip->slot().taskId;
  ASSERT_NE(task, 0);
  animator->Play("B", 0, 0.0f);
  Run(1);  // start of B queues, B's load at 0 cancels: the effect stays
  EXPECT_FALSE(strip->pendingUnload());
  Run(2);
  // An unchanged id shows that the effect was kept, not unloaded and loaded again.
  EXPECT_EQ(strip->slot().taskId, task);

  // A persistent entry registers no unload key.
  auto* receiver = animator->GetComponent<VFXStripAnimatorEventReceiver>();
  EXPECT_TRUE(receiver->HasKey("s1__vfx_l_0"));
  EXPECT_FALSE(receiver->HasKey("s1__vfx_u_0"));
  // The strip still builds the unload action; only its registration with the receiver is skipped.
  EXPECT_EQ(strip->eventActions().count("s1__vfx_u_0"), 1u);
}

TEST_F(VFXStripPlayerTest, SwitchingToAClipWithoutAnEntryUnloadsOnTheNextFrame) {
  VFXStripPlayerAnimator* strip = MakeAnimatorStrip({{"A", true, 0.0f, 0.0f, ""}});
  animator->Play("A", 0, 0.0f);
  Run(2);
  const int task = strip->slot().taskId;
  ASSERT_NE(task, 0);
  animator->Play("B", 0, 0.0f);
  Run(1);
  EXPECT_TRUE(strip->pendingUnload());
  EXPECT_EQ(strip->slot().taskId, task);
  Run(1);
  EXPECT_EQ(strip->slot().taskId, 0);
}

TEST_F(VFXStripPlayerTest, AnEmptyNamedEntryKeepsItsIndexOnTheAnimatorAndIsSkippedOnTheRig) {
  const std::vector<VFXStripAnimEntry> entries = {
      {"A", false, 0.1f, 0.2f, ""}, {"", false, 0.0f, 0.1f, ""}, {"B", false, 0.3f, 0.4f, ""}};
  VFXStripPlayerAnimator* onAnimator = MakeAnimatorStrip(entries);
  auto* receiver = animator->GetComponent<VFXStripAnimatorEventReceiver>();
  for (const char* key : {"s1__vfx_l_0", "s1__vfx_u_0", "s1__vfx_l_2", "s1__vfx_u_2"}) {
    EXPECT_TRUE(receiver->HasKey(key)) << key;
  }
  EXPECT_FALSE(receiver->HasKey("s1__vfx_l_1"));
  // Two named entries with a load and an unload action each; the empty one adds none.
  EXPECT_EQ(onAnimator->eventActions().size(), 4u);

  AvatarRigConfig* config = AvatarRigConfig::Create("cfg");
  config->clips = {{"A", 1.0f, 0, 0, 0.5f, 0, true, true}, {"B", 1.0f, 0, 0, 0.5f, 0, true, true}};
  GameObject* go = GameObject::Create("RigAvatar");
  // Rig and strip stay off until the configuration and entries are in place; the strip's own flag
  // is set first, and activating the avatar then enables both.
  go->SetActive(false);
  auto* rig = go->AddComponent<AvatarRig>();
  rig->Config = config;
  auto* onRig = GameObject::Create("Strip", go->transform())->AddComponent<VFXStripPlayerAvatarRig>();
  onRig->gameObject()->SetActive(false);
  onRig->_effectPrefabPath = kPath;
  onRig->_animEntries = entries;
  onRig->gameObject()->SetActive(true);
  go->SetActive(true);
  std::vector<std::string> keys;
  for (const auto& [key, action] : onRig->loadActions()) keys.push_back(key);
  // The rig strip numbers only the named entries, so B is "1" here where the animator strip calls
  // it 2.
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(rig->Events("A")->size(), 2u);
  EXPECT_EQ(rig->Events("B")->size(), 2u);
  EXPECT_EQ(VFXStripPlayerAvatarRig::IntToStr(31), "31");
  EXPECT_EQ(VFXStripPlayerAvatarRig::IntToStr(40), "40");

  // The rig strip loads at its entry and unloads a frame after its end.
  rig->Play("A", 0.0f);
  // The rig is stepped by hand: 0.15 s passes A's load at 0.1, and the next 0.1 s reaches 0.25,
  // past the unload at 0.2. The queued unload still waits for a module frame.
  rig->OnUpdate(0.15f);
  const int task = onRig->slot().taskId;
  EXPECT_NE(task, 0);
  rig->OnUpdate(0.1f);
  EXPECT_TRUE(onRig->pendingUnload());
  Run(1);
  EXPECT_EQ(onRig->slot().taskId, 0);
  // Destroying the strip must take its events off the rig's clips.
  engine::Object::DestroyImmediate(onRig->gameObject());
  EXPECT_TRUE(rig->Events("A")->empty());
}

TEST_F(VFXStripPlayerTest, HidingAndShowingInsideAWindowReloadsAndPlaysTheClipAtTheOffset) {
  VFXStripPlayerAnimator* strip = MakeAnimatorStrip({{"A", false, 0.22f, 0.58f, "open"}});
  strip->_debugLog = true;
  animator->Play("A", 0, 0.0f);
  Run(5);  // 0.25 s
  ASSERT_NE(strip->slot().taskId, 0);
  strip->SetControllerVisible(false);
  Run(1);  // 0.30: gone
  EXPECT_EQ(strip->slot().taskId, 0);
  Run(4);  // 0.50
  // At 0.50 s the clip is inside the window and its load event is long past, so showing the strip
  // has to start the load itself, within this call.
  strip->SetControllerVisible(true);
  const int task = strip->slot().taskId;
  ASSERT_NE(task, 0);
  Run(1);
  ASSERT_NE(Instance(task), nullptr);
  auto* animation = Instance(task)->GetComponent<engine::Animation>();
  ASSERT_NE(animation, nullptr);
  // The template's "open" lasts 2 s, so 0.33 s in is a normalized time of 0.165.
  EXPECT_EQ(animation->plays().back(), "open");
  // (0.5 - 0.22) mod 0.36 = 0.28 s into the 2 s clip, then the frame's 0.05 s.
  EXPECT_NEAR(animation->GetState("open")->normalizedTime() * 2.0f, 0.28f + 0.05f, 0.011f);
  EXPECT_TRUE(m_log.Contains("TryReloadCurrentVfx hit entry=[0.22,0.58] → DoLoad"));
  EXPECT_TRUE(m_log.Contains("] s1 | LoadSlot → taskId="));
}

TEST_F(VFXStripPlayerTest, TwoStripsOnOneAnimatorKeepSeparateKeysAndOneLeavesAlone) {
  MakeAnimatorStrip({{"A", false, 0.2f, 0.6f, ""}}, "s1");
  VFXStripPlayerAnimator* second = MakeAnimatorStrip({{"A", false, 0.2f, 0.6f, ""}}, "s2");
  auto* receiver = animator->GetComponent<VFXStripAnimatorEventReceiver>();
  // One load and one unload key per strip; the instance name keeps the two pairs apart.
  EXPECT_EQ(receiver->KeyCount(), 4u);
  engine::Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(receiver->KeyCount(), 2u);
  EXPECT_TRUE(receiver->HasKey("s1__vfx_l_0"));
  EXPECT_FALSE(receiver->HasKey("s2__vfx_l_0"));
}

TEST_F(VFXStripPlayerTest, LogLinesAppearOnlyWithTheDebugFlag) {
  VFXStripPlayerAnimator* strip = MakeAnimatorStrip({{"A", false, 0.2f, 0.6f, ""}});
  animator->Play("A", 0, 0.0f);
  Run(5);
  EXPECT_NE(strip->slot().taskId, 0);
  EXPECT_FALSE(m_log.Contains("[VFXStrip f"));
  strip->_debugLog = true;
  // Passing true queues the unload, so the timer and the actual unload are logged only after the
  // next frame.
  strip->UnloadSlot(true);
  EXPECT_TRUE(m_log.Contains("UnloadSlot queued (taskId="));
  Run(1);
  EXPECT_TRUE(m_log.Contains("OnFrameTimer fire (taskId="));
  EXPECT_TRUE(m_log.Contains("UnloadSlot NOW (taskId="));
}

TEST_F(VFXStripPlayerTest, ASimpleStripLoadsAndUnloadsOnVisibilityOnly) {
  GameObject* go = GameObject::Create("Simple");
  go->SetActive(false);
  auto* strip = go->AddComponent<VFXStripPlayerSimple>();
  strip->_effectPrefabPath = kPath;
  go->SetActive(true);
  // Becoming active loads nothing for this kind; it takes a change from hidden to visible.
  EXPECT_EQ(strip->slot().taskId, 0);
  strip->SetControllerVisible(false);
  strip->SetControllerVisible(true);
  EXPECT_NE(strip->slot().taskId, 0);
  strip->SetControllerVisible(false);
  Run(1);
  EXPECT_EQ(strip->slot().taskId, 0);
  std::vector<std::string> paths;
  strip->CollectForEditor(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{kPath}));
}

}  // namespace
}  // namespace vfx_testing
