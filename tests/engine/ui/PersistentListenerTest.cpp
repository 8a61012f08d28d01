// A button's click event keeps its authored listeners apart from those added
// at run time: removing (one or all) drops only runtime ones, a copy keeps both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

namespace {

TEST(PersistentListenerTest, RemovingDropsOnlyTheRuntimeListeners) {
  engine::Button::ButtonClickedEvent ev;
  std::vector<std::string> calls;
  const int authored = ev.AddPersistentListener([&] { calls.push_back("authored"); });
  const int runtime = ev.AddListener([&] { calls.push_back("runtime"); });
  ev.AddListener([&] { calls.push_back("runtime2"); });
  EXPECT_EQ(ev.GetListenerCount(), 3);
  EXPECT_EQ(ev.GetPersistentEventCount(), 1);

  ev.RemoveListener(authored);
  ev.RemoveListener(runtime);
  ev.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "runtime2"}));

  const engine::Button::ButtonClickedEvent copy = ev;
  ev.RemoveAllListeners();
  calls.clear();
  ev.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"authored"});
  EXPECT_EQ(ev.GetListenerCount(), 1);
  calls.clear();
  copy.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "runtime2"}));
  EXPECT_EQ(copy.GetPersistentEventCount(), 1);
}

}  // namespace
