/*
 * Pins down what an event does when its listeners interfere with the running invoke: by adding or
 * removing listeners, by throwing, or by destroying the object that holds the event. The tests
 * record which calls got through, and the throwing case also reads the captured log.
 */
#include "engine/ui/UIEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"

namespace {

using engine::UIEvent;
using Strings = std::vector<std::string>;

TEST(UIEventTest, ListenersRemovedWhileItRunsAreNotCalledAndAddedOnesWaitForTheNextInvoke) {
  UIEvent<int> ev;
  Strings heard;
  int second = 0;
  ev.AddListener([&](int v) {
    heard.push_back("first " + std::to_string(v));
    ev.RemoveListener(second);
    ev.AddListener([&](int w) { heard.push_back("added " + std::to_string(w)); });
  });
  // The first listener captures second by reference, so it sees this id once the invoke runs.
  second = ev.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });
  ev.Invoke(1);
  EXPECT_EQ(heard, (Strings{"first 1"}));
  ev.Invoke(2);
  EXPECT_EQ(heard, (Strings{"first 1", "first 2", "added 2"}));

  // A copy keeps the listeners in a list of its own.
  UIEvent<int> copy = ev;
  copy.RemoveAllListeners();
  EXPECT_EQ(copy.GetListenerCount(), 0);
  // Three remain: the first listener and one added by each of the two invokes.
  EXPECT_EQ(ev.GetListenerCount(), 3);
}

TEST(UIEventTest, AThrowingListenerCostsTheOthersNothingAndItsCallerGetsTheFirstException) {
  testing_support::LogCapture log;
  UIEvent<> ev;
  int ran = 0;
  ev.AddListener([] { throw std::runtime_error("first boom"); });
  // Not a std::exception and not the first one thrown, so it ends up in the log instead of with
  // the caller.
  ev.AddListener([] { throw 3; });
  ev.AddListener([&] { ++ran; });
  try {
    ev.Invoke();
    ADD_FAILURE() << "Invoke passed no exception on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first boom");
  }
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(log.Messages(engine::LogType::Exception), (Strings{"UIEvent listener 2: unknown exception"}));
}

class Panel : public engine::Behaviour {
 public:
  UIEvent<> onClose;
};

class UIEventOwnerTest : public testing_support::EngineTest {};

TEST_F(UIEventOwnerTest, AListenerThatDestroysTheEventsOwnerEndsTheInvoke) {
  Panel* panel = engine::GameObject::Create("panel")->AddComponent<Panel>();
  int later = 0;
  // Destroying the panel takes the event away while its own Invoke is still on the stack.
  panel->onClose.AddListener([panel] { engine::Object::DestroyImmediate(panel->gameObject()); });
  panel->onClose.AddListener([&] { ++later; });  // belongs to the panel just destroyed
  panel->onClose.Invoke();
  EXPECT_EQ(later, 0);
}

}  // namespace
