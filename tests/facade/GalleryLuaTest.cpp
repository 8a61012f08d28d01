// Scripts drive a looped carousel: they create the items, refresh it, hear
// every data change while drags wrap items around, press its buttons and
// click items; an empty item array is a Lua error. The story sections and
// the pinball replay answer scripts too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "ui/PinBallUI.h"
#include "ui/UIGalleryScroll.h"
#include "ui/UIStorySections.h"

namespace {

using namespace lua_testing;
using engine::Vector2;

engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent, Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetSizeDelta(size);
  return rt;
}

class GalleryLuaTest : public LuaScriptTest {};

TEST_F(GalleryLuaTest, ScriptsDriveALoopedCarouselThroughDrags) {
  engine::RectTransform* root = NewRect("Gallery", nullptr, Vector2(300, 100));
  auto* gallery = root->gameObject()->AddComponent<UICrossGalleryScroll>();
  gallery->Loop = true;
  gallery->MoveTweenSpeed = 1000.0f;
  std::vector<UICrossGalleryScrollItem*> items;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* rt = NewRect("Item" + std::to_string(i), root, Vector2(80, 80));
    rt->gameObject()->AddComponent<engine::CanvasGroup>();
    items.push_back(rt->gameObject()->AddComponent<UICrossGalleryScrollItem>());
  }
  SetGlobal("gallery", gallery);
  for (int i = 0; i < 3; ++i) SetGlobal(("item" + std::to_string(i)).c_str(), items[static_cast<size_t>(i)]);
  Run(R"(
    Record("reuse " .. gallery:GetReuseItemCountInLoopMode())
    gallery:Init(function(item, key, data) Record("data " .. key .. " " .. data) end)
    gallery.OnEndDragEvent = function() Record("drag ended") end
    item2.OnFocus = function() Record("focus 2") end
    local ok = pcall(function() gallery:Refresh({}, 0, 5) end)
    Record("empty " .. tostring(ok))
    gallery:Refresh({item0, item1, item2}, 0, 5)
    Record("moving " .. tostring(gallery:IsMoving()))
  )");
  Step();
  // Drag left by a slot and a half: item 2 (data 4, at the front) passes the
  // left end and wraps to the back with data 2; the snap takes the nearest
  // item on the right (item 2) and item 0 wraps after it with data 3.
  engine::PointerEventData e;
  e.pressPosition = e.position = Vector2(200, 50);
  gallery->OnBeginDrag(e);
  e.position = Vector2(50, 50);
  e.delta = Vector2(-150, 0);
  gallery->OnDrag(e);
  gallery->OnEndDrag(e);
  Step(30);
  Run(R"(
    Record("focus data " .. item2.DataIndex .. " index " .. item2.Index .. " moving " .. tostring(gallery:IsMoving()))
    gallery:MoveRightToCenter()
  )");
  Step(30);
  EXPECT_EQ(recorded, (std::vector<std::string>{"reuse 3", "empty false", "data 0 0", "data 1 1", "data 2 2",
                                                "moving true", "data 2 4", "data 2 2", "drag ended", "data 0 3",
                                                "focus 2", "focus data 2 index 1 moving false", "data 1 4"}));
}

TEST_F(GalleryLuaTest, StorySectionsAndPinballAnswerScripts) {
  auto* story = NewRect("Story", nullptr, Vector2(10, 10))->gameObject()->AddComponent<UIStorySections>();
  story->m_sectionList.push_back({"first", {engine::Vector3(1, 2, 3)}});
  engine::Application::SetTargetFrameRate(60);
  auto* ball = NewRect("Ball", nullptr, Vector2(10, 10))->gameObject()->AddComponent<PinBallUI>();
  SetGlobal("story", story);
  SetGlobal("ball", ball);
  Run(R"(
    local pos, lock = story:GetSectionPositionAndLockPosition("first")
    Record(pos.x .. " " .. pos.y .. " " .. pos.z .. " / " .. lock.x .. " " .. #story.SectionList)
    ball:RegisterEvent(function(id) Record("hit " .. id) end)
    ball:PlayPath("time=1.0,enter=2,paths={0,0,0,0,0,0.5,7,1,1,0,1,0,2,2,0}")
    Record("total " .. ball.total .. " enter " .. ball.enter)
  )");
  Step(70);
  EXPECT_EQ(recorded, (std::vector<std::string>{"1 2 3 / 0 1", "total 1 enter 2", "hit 7", "hit -1"}));
}

// A script's last-hit handler that destroys the ball at once: the flight
// ends there, without the -1 and without touching the freed ball.
TEST_F(GalleryLuaTest, APinballHandlerMayDestroyTheBall) {
  engine::Application::SetTargetFrameRate(60);
  auto* ball = NewRect("Ball", nullptr, Vector2(10, 10))->gameObject()->AddComponent<PinBallUI>();
  SetGlobal("ball", ball);
  SetGlobal("ballObject", ball->gameObject());
  Run(R"(
    ball:RegisterEvent(function(id)
      Record("hit " .. id)
      if id > 0 then LuaHelper.DestroyImmediate(ballObject) end
    end)
    ball:PlayPath("time=1.0,enter=2,paths={0,0,0,0,0,1,7,1,1,0}")
  )");
  Step(70);
  EXPECT_EQ(recorded, (std::vector<std::string>{"hit 7"}));
  EXPECT_EQ(engine::GameObject::Find("Ball"), nullptr);
}

}  // namespace
