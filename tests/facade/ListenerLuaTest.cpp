// The pointer listeners as scripts use them: a click callback with the
// transform and the event, a hyperlink click raised as event 905, removal of
// a (f, self) delegate, and the event trigger listener's named operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/ClickListener.h"
#include "ui/EventTriggerListener.h"
#include "ui/TextEx.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;
using engine::EventSystem;
using engine::Vector2;

// An 800 x 600 screen with an overlay canvas; a 400 x 60 text at its centre.
class ListenerLuaTest : public LuaHostTest {
 protected:
  // The label is 400 x 60 around the screen's centre 400,300, so it covers x from 200 to 600 and y
  // from 270 to 330, and the taps below are chosen from that area. The last Step lets the canvas
  // and the text settle before the first tap.
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    engine::RectTransform* rt = ui_test::NewRect("Label", canvas.rect, Vector2(400, 60), Vector2::Zero());
    text = rt->gameObject()->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    cobalt::lua::PushValue(lua->State()->L(), text);
    lua_setglobal(lua->State()->L(), "label");
    Step();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }
  // The injected click is only queued; the Step afterwards delivers it, so callbacks have run by
  // the time Tap returns.
  void Tap(const Vector2& p) {
    EventSystem::InjectClick(p);
    Step();
  }

  ui_test::CanvasParts canvas{};
  TextEx* text = nullptr;
};

TEST_F(ListenerLuaTest, AddClickCallsTheFunctionWithTransformAndEvent) {
  Run(R"(
    ClickListener.AddClick(label, function(t, e)
      clicked = (t == label.transform)
      x, y = e.position.x, e.position.y
    end, false)
  )");
  Tap(Vector2(410, 300));
  EXPECT_TRUE(Global<bool>("clicked"));
  EXPECT_FLOAT_EQ(Global<float>("x"), 410.0f);
  EXPECT_FLOAT_EQ(Global<float>("y"), 300.0f);
}

TEST_F(ListenerLuaTest, AClickOnALinkRaises905WithItsFourArguments) {
  text->supportHyperLink = true;
  text->SetText("see <hyl=dock_7>this</hyl>");
  auto* listener = UIEventBase::Get<ClickListener>(text);
  // The listener finds links through this text, so it has to be set before the tap.
  listener->m_textEx = text;
  // Link boxes come from laying out the text, so a frame must pass after SetText before they can
  // be read.
  Step();
  ASSERT_EQ(text->hyperlinks().size(), 1u);
  ASSERT_EQ(text->hyperlinks()[0].boxes.size(), 1u);
  // The box is in the text's own space. Its centre is turned into world space, which for an
  // overlay canvas equals screen pixels, so the same point serves as the tap position.
  const engine::Rect box = text->hyperlinks()[0].boxes[0];
  const engine::Vector3 world =
      text->rectTransform()->TransformPoint(engine::Vector3(box.Center().x, box.Center().y, 0.0f));
  Run(R"(
    LuaHelper.RegisterFunc(905, function(param, pos, centre, size)
      link, px, cx, cy, w, h = param, pos.x, centre.x, centre.y, size.x, size.y
    end)
  )");
  Tap(Vector2(world.x, world.y));
  EXPECT_EQ(Global<std::string>("link"), "dock_7");
  EXPECT_FLOAT_EQ(Global<float>("px"), world.x);
  // The centre reaches the script through a separate calculation, so rounding up to 0.01 is
  // accepted; the tap position is passed on as it was.
  EXPECT_NEAR(Global<float>("cx"), world.x, 0.01f);
  EXPECT_NEAR(Global<float>("cy"), world.y, 0.01f);
  EXPECT_FLOAT_EQ(Global<float>("w"), box.width);
  EXPECT_FLOAT_EQ(Global<float>("h"), box.height);

  // Outside the link: no event.
  Run("link = nil");
  // One full box width left of the centre is half a width beyond the link's left edge, yet still
  // on the label, so the listener does get the click.
  Tap(Vector2(world.x - box.width, world.y));
  // A nil global reads as an empty string. The script cleared link just before, so the earlier
  // dock_7 cannot hide a missing or an extra event.
  EXPECT_TRUE(Global<std::string>("link").empty());
}

TEST_F(ListenerLuaTest, RemovingASelfDelegateTakesTheLatestEqualRegistration) {
  Run(R"(
    log = {}
    local function f(self) log[#log + 1] = self.name end
    a, b = {name = "a"}, {name = "b"}
    ClickListener.AddClick(label, BaseEventDelegate(f, a), false)
    ClickListener.AddClick(label, BaseEventDelegate(f, b), false)
    ClickListener.AddClick(label, BaseEventDelegate(f, a), false)
    ClickListener.RemoveClick(label, BaseEventDelegate(f, a))
  )");
  Tap(Vector2(400, 300));
  Run("joined = table.concat(log, ' ')");
  // The registrations were a, b, a, and removal takes the last match, leaving a b; taking the
  // first would leave b a. Each BaseEventDelegate is a new object, so the match is made on
  // function and self, not on identity.
  EXPECT_EQ(Global<std::string>("joined"), "a b");
}

TEST_F(ListenerLuaTest, EventTriggerListenerOperationsInBothForms) {
  Run(R"(
    log = {}
    local go = label.gameObject
    EventTriggerListener.AddDown(go, function(o, e) log[#log + 1] = "down " .. o.name end)
    EventTriggerListener.AddClick(label, function(o, e) log[#log + 1] = "click" end)
    EventTriggerListener.ClearDrag(go)
    has = EventTriggerListener.Get(go) ~= nil
  )");
  Tap(Vector2(400, 300));
  Run("joined = table.concat(log, ' ')");
  // One callback was added through the game object and the other through the component. Both run
  // on the same tap, press before click, and clearing a drag that was never added disturbs
  // neither.
  EXPECT_EQ(Global<std::string>("joined"), "down Label click");
  EXPECT_TRUE(Global<bool>("has"));
}

// The event data a trigger callback gets is readable: pointer events as
// pointer events, selection events as base event data, and Use marks the
// native event (each pointer event starts unused).
TEST_F(ListenerLuaTest, TriggerCallbacksReadTheirEventData) {
  Run(R"(
    log = {}
    local go = label.gameObject
    EventTriggerListener.AddDown(go, function(o, e)
      log[#log + 1] = string.format("down %d,%d press %d,%d id %d button %s", e.position.x, e.position.y,
          e.pressPosition.x, e.pressPosition.y, e.pointerId, tostring(e.button))
      e:Use()
    end)
    EventTriggerListener.AddDrag(go, function(o, e)
      log[#log + 1] = string.format("drag %d,%d by %d,%d %s %s", e.position.x, e.position.y, e.delta.x, e.delta.y,
          tostring(e.dragging), tostring(e.pointerDrag == go))
    end)
    EventTriggerListener.AddUp(go, function(o, e)
      log[#log + 1] = string.format("up clicks %d used %s moving %s", e.clickCount, tostring(e.used),
          tostring(e:IsPointerMoving()))
    end)
    EventTriggerListener.AddSelect(go, function(o, e)
      log[#log + 1] = "select " .. e.selectedObject.name .. " " .. tostring(e.used)
      e:Use()
    end)
  )");
  // Pointer id 3 is passed on all three calls, so the script can show that the id arrives and the
  // events belong to one press.
  EventSystem::InjectPointerDown(Vector2(400, 300), 3);
  Step();
  // The move gives a delta of 420 - 400 = 20 and 304 - 300 = 4, enough to begin the drag and
  // report it in the same step.
  EventSystem::InjectPointerMove(Vector2(420, 304), 3);
  Step();
  // Released where the last move ended, so the delta is zero and IsPointerMoving is false. The
  // used flag is false again although the press callback called Use.
  EventSystem::InjectPointerUp(Vector2(420, 304), 3);
  Step();
  // The test supplies its own event data, so it can check afterwards that Use in the script
  // reached this native object.
  engine::BaseEventData selectData(EventSystem::current());
  EventSystem::current()->SetSelectedGameObject(text->gameObject(), &selectData);
  Run("joined = table.concat(log, ' | ')");
  EXPECT_EQ(Global<std::string>("joined"),
            "down 400,300 press 400,300 id 3 button 0 | drag 420,304 by 20,4 true true | up clicks 1 used false moving false | "
            "select Label false");
  EXPECT_TRUE(selectData.used);
}

// Scripts close a panel from its own button: a click callback that destroys
// the label at once ends the click there, the later callbacks do not run,
// and where one delegate holds both functions the second sees nil. A long
// press and a trigger's release may do the same.
TEST_F(ListenerLuaTest, ACallbackThatDestroysItsObjectAtOnceEndsTheEvent) {
  // Each round destroys its label, so the next one needs a new object, published to Lua under its
  // own name at the same place on the screen.
  auto newLabel = [this](const char* name) {
    engine::RectTransform* rt = ui_test::NewRect(name, canvas.rect, Vector2(400, 60), Vector2::Zero());
    auto* label = rt->gameObject()->AddComponent<TextEx>();
    label->SetFont(engine::Font::Load("Arial"));
    cobalt::lua::PushValue(lua->State()->L(), label);
    lua_setglobal(lua->State()->L(), name);
  };
  // close and look are globals because the later chunks call them too. look logs whether its
  // argument already compares equal to nil, which is how a script sees a destroyed object.
  Run(R"(
    log = {}
    function close(t) log[#log + 1] = "close" LuaHelper.DestroyImmediate(t.gameObject) end
    function look(t) log[#log + 1] = "look " .. tostring(t == nil) end
    ClickListener.AddClick(label, close, false)
    ClickListener.AddClick(label, look, false)
  )");
  Tap(Vector2(400, 300));
  Run("joined = table.concat(log, ' ')");
  EXPECT_EQ(Global<std::string>("joined"), "close");
  // The object is gone at once, not at the end of the frame.
  EXPECT_EQ(engine::GameObject::Find("Label"), nullptr);

  newLabel("both");
  // Adding two delegates gives a single registration holding both functions, so the event cannot
  // stop between them and look runs with the destroyed transform.
  Run("log = {} ClickListener.AddClick(both, BaseEventDelegate(close) + BaseEventDelegate(look), false)");
  Tap(Vector2(400, 300));
  Run("joined = table.concat(log, ' ')");
  EXPECT_EQ(Global<std::string>("joined"), "close look true");

  newLabel("held");
  Run(R"(
    log = {}
    ClickListener.AddLongPressDown(held, function(t) close(t) end, 0.3)
    ClickListener.AddLongPressDown(held, function(t) look(t) end, 0.3)
  )");
  EventSystem::InjectPointerDown(Vector2(400, 300));
  // Holds the pointer well past the 0.3 threshold. The release that follows arrives when the
  // pressed object no longer exists and must add nothing to the log.
  Step(30);
  EventSystem::InjectPointerUp(Vector2(400, 300));
  Step();
  Run("joined = table.concat(log, ' ')");
  EXPECT_EQ(Global<std::string>("joined"), "close");

  newLabel("trigger");
  // Here the callbacks receive the game object itself, so it is destroyed directly and the log
  // entry is written by hand. If the AddUp callback ran first, the log would begin with look
  // false.
  Run(R"(
    log = {}
    EventTriggerListener.AddPointClick(trigger.gameObject, function(o)
      log[#log + 1] = "close"
      LuaHelper.DestroyImmediate(o)
    end)
    EventTriggerListener.AddUp(trigger.gameObject, function(o) look(o) end)
  )");
  Tap(Vector2(400, 300));
  Run("joined = table.concat(log, ' ')");
  EXPECT_EQ(Global<std::string>("joined"), "close");
}

}  // namespace
