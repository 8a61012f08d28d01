// The PC input module's per-frame events, the watched keys, the hot-key
// registry's press and hold chords and its table, with keys, the wheel and
// the axes injected frame by frame; the touch listener's keyboard forwards.
#include "ui/InputModule.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "luabind/LuaFunction.h"
#include "ui/InputManager.h"
#include "ui/TouchListener.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Input;
using engine::KeyCode;
using Strings = std::vector<std::string>;

// An input module stepped by hand after each engine frame, its eight lists
// recorded as text.
class InputModuleTest : public testing_support::CoreTest {
 protected:
  // The handler lists are static and the recorders capture this fixture, so they serve whichever
  // input module raises the lists and are valid only while the fixture lives. Every recorder
  // writes into the one events vector, so the order between different lists can be checked too.
  void SetUp() override {
    CoreTest::SetUp();
    InputModule::AddMouseScrollWheel([this](float w) { Put("wheel " + Num(w)); });
    InputModule::AddMouseScrollWheelEnd([this] { Put("wheel end"); });
    InputModule::AddAxisMove([this](float h, float v) { Put("move " + Num(h) + " " + Num(v)); });
    InputModule::AddAxisMoveBegin([this](float h, float v) { Put("begin " + Num(h) + " " + Num(v)); });
    InputModule::AddAxisMoveEnd([this] { Put("end"); });
    InputModule::AddKeyDown([this](KeyCode k) { Put("down " + Num(static_cast<int>(k))); });
    InputModule::AddKeyUp([this](KeyCode k) { Put("up " + Num(static_cast<int>(k))); });
    InputModule::AddKeyOn([this](KeyCode k) { Put("on " + Num(static_cast<int>(k))); });
  }
  // One frame; what the module raised in it.
  Strings Frame() {
    events.clear();
    // The engine frame goes first, so that input injected since the last call is what the module
    // then reads. The other way round, each expected event would turn up one call late.
    Step();
    module.Update(kStep);
    // Returned as a copy, since the next call empties the vector.
    return events;
  }
  void Put(const std::string& e) { events.push_back(e); }
  template <typename T>
  static std::string Num(T v) {
    // std::to_string writes a float with six decimals, so 0.5 becomes "0.500000" and is cut to
    // "0.5", while 1 is cut to "1." and then loses its point. An int has no point and is left
    // alone, which keeps the zero of a number such as 10.
    std::string s = std::to_string(v);
    if (s.find('.') != std::string::npos) {
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }

  // Not registered with the module manager: Frame is the only place that updates it. Tests that go
  // through the manager therefore call Step themselves and leave Frame alone.
  InputModule module;
  Strings events;
};

TEST_F(InputModuleTest, WatchedKeysGiveOneEventPerFrame) {
  GooglePCInputHelper::AddKeyCode(KeyCode::J);
  GooglePCInputHelper::AddKeyCode(KeyCode::J);  // once only
  GooglePCInputHelper::AddKeyCode(KeyCode::Space);
  EXPECT_TRUE(GooglePCInputHelper::ContainsKeyCode(KeyCode::J));
  EXPECT_EQ(GooglePCInputHelper::keycodeHashSet().size(), 2u);

  // Down and up within one frame: only the down.
  Input::InjectKeyDown(KeyCode::J);
  Input::InjectKeyUp(KeyCode::J);
  // A key gives at most one event per frame and its down wins over its up. The up is not kept for
  // later, so the following frame is empty.
  EXPECT_EQ(Frame(), Strings{"down 106"});
  EXPECT_EQ(Frame(), Strings{});
  // Going down is not held in that frame; held the next; then up.
  Input::InjectKeyDown(KeyCode::Space);
  EXPECT_EQ(Frame(), Strings{"down 32"});
  EXPECT_EQ(Frame(), Strings{"on 32"});
  Input::InjectKeyUp(KeyCode::Space);
  EXPECT_EQ(Frame(), Strings{"up 32"});
  // An unwatched key raises nothing, also while held.
  Input::InjectKeyDown(KeyCode::K);
  EXPECT_EQ(Frame(), Strings{});
  EXPECT_EQ(Frame(), Strings{});
  // The set's order decides the order of the events.
  Input::InjectKeyDown(KeyCode::Space);
  Input::InjectKeyDown(KeyCode::J);
  // Space was injected first, yet J (106) reports first because it was added to the watched keys
  // first. Neither the order of injection nor the key number counts.
  EXPECT_EQ(Frame(), (Strings{"down 106", "down 32"}));
  // J is still held when it stops being watched, so it gives neither a held event nor an up, and
  // Space remains alone.
  GooglePCInputHelper::RemoveKeyCode(KeyCode::J);
  EXPECT_EQ(Frame(), Strings{"on 32"});
}

TEST_F(InputModuleTest, WheelRaisesItsTurnsThenOneEnd) {
  Input::InjectMouseWheel({0.0f, 1.0f});
  EXPECT_EQ(Frame(), Strings{"wheel 1"});
  Input::InjectMouseWheel({0.0f, -0.25f});
  EXPECT_EQ(Frame(), Strings{"wheel -0.25"});
  // The end comes in the first frame without a turn. Two turning frames in a row, as above, have
  // no end between them.
  EXPECT_EQ(Frame(), Strings{"wheel end"});
  EXPECT_EQ(Frame(), Strings{});
}

TEST_F(InputModuleTest, AxesBeginMoveAndEndExactly) {
  Input::SetAxis("Horizontal", 0.5f);
  // The first frame off zero raises both the begin and a move, with the same values.
  EXPECT_EQ(Frame(), (Strings{"begin 0.5 0", "move 0.5 0"}));
  Input::SetAxis("Vertical", 0.001f);  // no dead zone
  EXPECT_EQ(Frame(), Strings{"move 0.5 0.001"});
  Input::SetAxis("Horizontal", 0.0f);
  Input::SetAxis("Vertical", 0.0f);
  // With both axes back at exactly zero the end stands alone, without a last move of 0 0.
  EXPECT_EQ(Frame(), Strings{"end"});
  EXPECT_EQ(Frame(), Strings{});
  // The values set by hand are dropped here so that the keys decide the axes from now on.
  Input::ClearAxis("Horizontal");
  Input::ClearAxis("Vertical");
  // The keys feed the axes: D and the left arrow cancel out, W is up.
  Input::InjectKeyDown(KeyCode::D);
  EXPECT_EQ(Frame(), (Strings{"begin 1 0", "move 1 0"}));
  Input::InjectKeyDown(KeyCode::LeftArrow);
  Input::InjectKeyDown(KeyCode::W);
  // Horizontal is 1 - 1 = 0 and vertical is 1. The axes went from (1, 0) to (0, 1) with no frame
  // at rest between, so there is neither an end nor a second begin.
  EXPECT_EQ(Frame(), Strings{"move 0 1"});
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  Input::InjectKeyUp(KeyCode::D);
  Input::InjectKeyUp(KeyCode::W);
  // Only the left arrow is still down, which leaves -1 sideways.
  EXPECT_EQ(Frame(), Strings{"move -1 0"});
  EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST_F(InputModuleTest, ChangesDuringAPassCountFromTheNextFrame) {
  GooglePCInputHelper::AddKeyCode(KeyCode::J);
  GooglePCInputHelper::AddKeyCode(KeyCode::L);
  bool added = false;
  // Runs for the down of J and again for that of L, so the flag limits the additions to the first
  // call. It refers to a local of the test, which outlives both frames.
  InputModule::AddKeyDown([this, &added](KeyCode) {
    if (added) return;
    added = true;
    GooglePCInputHelper::AddKeyCode(KeyCode::K);
    InputModule::AddKeyDown([this](KeyCode k) { Put("late down " + Num(static_cast<int>(k))); });
  });
  Input::InjectKeyDown(KeyCode::J);
  Input::InjectKeyDown(KeyCode::K);
  Input::InjectKeyDown(KeyCode::L);
  // K went down in this very frame but was not watched when the pass began, so it gives nothing.
  // The late handler likewise misses the down of L, although L is raised after the handler was
  // added.
  EXPECT_EQ(Frame(), (Strings{"down 106", "down 108"}));
  // K is now watched but already held, so it starts with a held event, and last, being the newest
  // key. No key goes down in this frame, so the late handler stays silent.
  EXPECT_EQ(Frame(), (Strings{"on 106", "on 108", "on 107"}));
}

TEST_F(InputModuleTest, TouchListenerForwardsAndIgnoresRemovalsOfStrangers) {
  // Drops the fixture's recorders, so that the count of 1 at the end stands for the listener's
  // forward alone.
  InputModule::ClearHandlers();
  GooglePCInputHelper::AddKeyCode(KeyCode::Return);
  TouchListener::AddKeyDown([this](KeyCode) { Put("listener down"); });
  TouchListener::RemoveKeyDown([](KeyCode) {});  // never added
  TouchListener::RemoveKeyUp([](KeyCode) {});
  Input::InjectKeyDown(KeyCode::Return);
  EXPECT_EQ(Frame(), Strings{"listener down"});
  EXPECT_EQ(InputModule::KeyDownAction.Count(), 1);
}

// Without a registered input module nothing raises the lists.
TEST_F(InputModuleTest, NoModuleNoKeyboardEvents) {
  GooglePCInputHelper::AddKeyCode(KeyCode::Return);
  TouchListener::AddKeyDown([this](KeyCode) { Put("listener down"); });
  ModuleManager::Instance().InitFullModules();
  EXPECT_EQ(ModuleManager::Instance().Get<InputModule>(), nullptr);
  Input::InjectKeyDown(KeyCode::Return);
  // The fixture's own module is deliberately not updated here. Only the manager runs, and it has
  // no input module to raise the lists.
  events.clear();
  Step();
  EXPECT_NO_THROW(ModuleManager::Instance().Update());
  EXPECT_TRUE(events.empty());
}

TEST_F(InputModuleTest, AFailingHandlerEndsThePassButNotTheFrame) {
  ModuleManager& mgr = ModuleManager::Instance();
  // The manager updates its own instance. Its events still reach the recorders from SetUp, because
  // the lists are static.
  mgr.Add<InputModule>(true);
  int luaCalls = 0;
  mgr.RegisterUpdate(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++luaCalls;
    return std::any{};
  }));
  mgr.Init();
  std::string name;
  ASSERT_TRUE(mgr.IsAllInit(name));
  mgr.StartGame();
  GooglePCInputHelper::AddKeyCode(KeyCode::J);
  GooglePCInputHelper::AddKeyCode(KeyCode::K);
  // Added after the recorder from SetUp, so "down 106" is already written when this one throws.
  InputModule::AddKeyDown([](KeyCode k) {
    if (k == KeyCode::J) throw std::runtime_error("handler broke");
  });
  Input::InjectKeyDown(KeyCode::J);
  Input::InjectKeyDown(KeyCode::K);
  events.clear();
  Step();
  EXPECT_NO_THROW(mgr.Update());
  EXPECT_EQ(events, Strings{"down 106"}) << "B's event waits: the pass ended";
  // The Lua update registered with the manager still ran in the frame in which the input pass
  // broke off.
  EXPECT_EQ(luaCalls, 1);
  EXPECT_TRUE(m_log.Contains("handler broke"));
  events.clear();
  Step();
  mgr.Update();
  // Both keys are held by now, so K goes straight to its held event and its down is never raised.
  EXPECT_EQ(events, (Strings{"on 106", "on 107"}));
  EXPECT_EQ(luaCalls, 2);
}

// --- hot keys ------------------------------------------------------------------

class InputManagerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    manager = engine::GameObject::Create("Entry")->AddComponent<InputManager>();
    // Lets the component go through its first frame before a test adds a chord.
    Step();
  }
  HotKeyFunc Counter(const std::string& name) {
    return [this, name] { fired.push_back(name); };
  }
  // Nothing is updated by hand here: the manager is a component, so the engine frame itself
  // examines the chords.
  Strings Frame() {
    fired.clear();
    Step();
    return fired;
  }

  InputManager* manager = nullptr;
  Strings fired;
};

// Chords are given as plain key numbers. These two are shown as LeftControl and S by GetHotKeyText
// in the first test.
constexpr int kLeftControl = 306;
constexpr int kS = 115;

TEST_F(InputManagerTest, PressChordFiresOnceWhenItsKeysWentDownInOrder) {
  EXPECT_EQ(InputManager::_instance.Get(), manager);
  manager->AddHotKey("save", {kLeftControl, kS}, Counter("save"), true);
  EXPECT_EQ(InputManager::GetHotKeyText(manager->KeyFuncs()[0]), "LeftControl + S");

  // S first, then Left Control: the chord is examined only up to its first key not down.
  Input::InjectKeyDown(KeyCode::S);
  EXPECT_EQ(Frame(), Strings{});
  Input::InjectKeyDown(KeyCode::LeftControl);
  // Both keys are down now, but S went down in a frame whose examination had stopped at Left
  // Control, so its press was not counted.
  EXPECT_EQ(Frame(), Strings{});
  Input::InjectKeyUp(KeyCode::S);
  Input::InjectKeyUp(KeyCode::LeftControl);
  EXPECT_EQ(Frame(), Strings{});

  Input::InjectKeyDown(KeyCode::LeftControl);
  EXPECT_EQ(Frame(), Strings{});
  Input::InjectKeyDown(KeyCode::S);
  EXPECT_EQ(Frame(), Strings{"save"});
  EXPECT_EQ(Frame(), Strings{}) << "held: no more";
  // Holding the first key and tapping the last again does not fire.
  Input::InjectKeyUp(KeyCode::S);
  EXPECT_EQ(Frame(), Strings{});
  Input::InjectKeyDown(KeyCode::S);
  // After firing, the chord needs a new press of every key. Left Control has stayed down since
  // before, so the new press of S is not enough.
  EXPECT_EQ(Frame(), Strings{});
  // Both anew, this time in one frame.
  Input::InjectKeyUp(KeyCode::S);
  Input::InjectKeyUp(KeyCode::LeftControl);
  EXPECT_EQ(Frame(), Strings{});
  Input::InjectKeyDown(KeyCode::LeftControl);
  Input::InjectKeyDown(KeyCode::S);
  EXPECT_EQ(Frame(), Strings{"save"});
}

TEST_F(InputManagerTest, HoldChordFiresEveryHeldFrameAndEmptyChordsAlways) {
  manager->AddHotKey("hold", {kLeftControl, kS}, Counter("hold"), false);
  manager->AddHotKey("empty press", {}, Counter("empty press"), true);
  manager->AddHotKey("empty hold", {}, Counter("empty hold"), false);
  // With no key to wait for, an empty chord is complete in every frame, for press and hold alike.
  EXPECT_EQ(Frame(), (Strings{"empty press", "empty hold"}));
  Input::InjectKeyDown(KeyCode::S);
  Input::InjectKeyDown(KeyCode::LeftControl);
  // S went down before Left Control and the hold chord fires all the same, as it asks only which
  // keys are down. Callbacks run in the order of registration.
  EXPECT_EQ(Frame(), (Strings{"hold", "empty press", "empty hold"}));
  EXPECT_EQ(Frame(), (Strings{"hold", "empty press", "empty hold"}));
  Input::InjectKeyUp(KeyCode::S);
  EXPECT_EQ(Frame(), (Strings{"empty press", "empty hold"}));
}

TEST_F(InputManagerTest, RegistryReplacesWarnsIgnoresAndTabulates) {
  EXPECT_EQ(manager->GetHotKeyTable(), "快捷键[0]个:\n");
  manager->AddHotKey("none", {kS}, nullptr, true);
  EXPECT_EQ(manager->FindHotKey("none"), -1) << "no callback: ignored";
  manager->AddHotKey("a", {kS}, Counter("a"), true);
  // 9999 has no key name, so the table prints the bare number.
  manager->AddHotKey("b", {kLeftControl, 9999}, Counter("b"), false);
  // Registering a name again warns with the old chord, removes that entry and appends the new one.
  // This is why "b" moves up to index 0 and "a" ends at 1.
  manager->AddHotKey("a", {kLeftControl}, Counter("a2"), false);
  EXPECT_EQ(m_log.Messages(engine::LogType::Warning), Strings{"注册快捷键重复[a] <S>"});
  EXPECT_EQ(manager->FindHotKey("b"), 0);
  EXPECT_EQ(manager->FindHotKey("a"), 1);
  EXPECT_EQ(manager->GetHotKeyTable(), "快捷键[2]个:\n[b]\t\t<LeftControl + 9999>\n[a]\t\t<LeftControl>\n");
  manager->RemoveHotKey("b");
  manager->RemoveHotKey("missing");
  EXPECT_EQ(manager->KeyFuncs().size(), 1u);
  // The entry left is the second "a", a hold chord, which carries no keyDown value.
  EXPECT_FALSE(manager->KeyFuncs()[0].keyDown.has_value());
}

TEST_F(InputManagerTest, ARaisingCallbackEndsOnlyItsPass) {
  manager->AddHotKey("bad", {}, [] { throw std::runtime_error("hot key broke"); }, false);
  manager->AddHotKey("after", {}, Counter("after"), false);
  // The exception is logged and ends the pass, so "after", which comes later in the registry, does
  // not run in this frame.
  EXPECT_EQ(Frame(), Strings{});
  EXPECT_TRUE(m_log.Contains("hot key broke"));
  manager->RemoveHotKey("bad");
  EXPECT_EQ(Frame(), Strings{"after"});
}

TEST_F(InputManagerTest, CallbacksChangingTheRegistryCountFromTheNextFrame) {
  // Goes on using its captured pointer after removing its own entry, so the manager must keep the
  // function alive until the call returns.
  manager->AddHotKey("first", {}, [this] {
    fired.push_back("first");
    manager->RemoveHotKey("first");
    manager->AddHotKey("new", {}, Counter("new"), false);
  }, false);
  manager->AddHotKey("second", {}, Counter("second"), false);
  // The pass keeps to the entries it began with: "second" still runs after the removal before it,
  // and "new" has to wait.
  EXPECT_EQ(Frame(), (Strings{"first", "second"}));
  EXPECT_EQ(Frame(), (Strings{"second", "new"}));
}

}  // namespace
