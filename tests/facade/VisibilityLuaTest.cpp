// The exported visibility types, the simple-mode facade entry, instance
// objects and batch marks, driven by tests/facade/scripts/VisibilityLua.lua.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "facade/LuaHelperFixture.h"
#include "render/quality/MarchSimpleMode.h"
#include "render/quality/VisibleController.h"
#include "render/quality/VisibleObject.h"
#include "render/scene/BatchMark.h"

namespace {

using namespace Lumora::GameFramework;

// Creates one object for each exported type plus a plain target, hands them to the VisibilityLua
// script as globals and runs its functions by name. What the script notes gathers in recorded,
// which is compared once at the end, while the state the calls leave behind is read straight from
// the C++ objects.
class VisibilityLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    // The base comes first because opening the script and setting globals both need its script
    // state.
    ScriptHost::SetUp();
    OpenScript("VisibilityLua");
    visible = engine::GameObject::Create("item")->AddComponent<VisibleObject>();
    controller = engine::GameObject::Create("controller")->AddComponent<VisibleController>();
    target = engine::GameObject::Create("target");
    mark = engine::GameObject::Create("rock")->AddComponent<BatchMark>();
    Set("visible", visible);
    Set("controller", controller);
    Set("target", target);
    Set("mark", mark);
  }

  VisibleObject* visible = nullptr;
  VisibleController* controller = nullptr;
  engine::GameObject* target = nullptr;
  BatchMark* mark = nullptr;
};

TEST_F(VisibilityLuaTest, ScriptsDriveTheExportedMembers) {
  Run("HideReasons");
  EXPECT_TRUE(visible->gameObject()->activeSelf());
  Run("Controllers");
  EXPECT_TRUE(target->activeSelf()) << "given back its visibility when removed";
  Run("SimpleMode");
  Run("Instances");
  Run("Marks");
  // Nothing clears recorded between the five runs, so this is their joint output in call order.
  // Reordering the runs, or noting one more line in the script, shifts the entries after it.
  EXPECT_EQ(recorded, (std::vector<std::string>{"false true", "false false", "true", "false", "0 3", "0", "true",
                                                "false", "2 1", "true"}));
  EXPECT_FALSE(mark->enabled()) << "ClearGroupId leaves it disabled";
  EXPECT_EQ(mark->groupId(), 0);
  EXPECT_FALSE(MarchSimpleMode::Enable());
  EXPECT_EQ(controller->localBounds.extents.y, 2.0f);
}

}  // namespace
