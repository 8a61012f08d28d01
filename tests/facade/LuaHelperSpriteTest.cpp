// The facade's forwards into the sprite-animation module, from Lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "facade/LuaHelperFixture.h"
#include "fx/sprite/RenderAnimModule.h"

namespace {

using namespace Lumora::GameFramework;

// Calls the sprite-animation forwards from short Lua strings and not from a script file. The
// fixture therefore makes and binds its own Lua state on top of the core fixture. One test leaves
// the module out, the other adds it with a single entry.
class LuaHelperSpriteTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state = std::make_unique<cobalt::lua::State>();
    LuaBinder::Bind(*state);
  }
  void TearDown() override {
    // The Lua state goes first, while the core that its bindings reach into is still up.
    state.reset();
    CoreTest::TearDown();
  }
  bool Exists(const char* key) {
    // The key is pasted into a single-quoted Lua string, so it must not contain a quote or a
    // backslash.
    state->DoString(std::string("found = LuaHelper.ExistSprite('") + key + "')");
    return state->GetGlobal<bool>("found");
  }
  std::unique_ptr<cobalt::lua::State> state;
};

TEST_F(LuaHelperSpriteTest, WithoutTheModuleNothingExistsAndTheSwitchIsIgnored) {
  EXPECT_FALSE(Exists("hero"));
  // There is no result to compare; the call just has to return without the module.
  state->DoString("LuaHelper.ActiveGPUInstance(true)");
}

TEST_F(LuaHelperSpriteTest, TheQueryAndTheInstancingSwitchReachTheModule) {
  ModuleManager::Instance().Add<RenderAnimModule>(true);
  auto data = std::make_shared<SpriteAnimData>();
  data->key = "hero";
  auto config = std::make_shared<SpriteAnimConfig>();
  config->Add(data);
  RenderAnimModule::Instance()->InitData(config, nullptr, false);
  EXPECT_TRUE(Exists("hero"));
  EXPECT_FALSE(Exists("nobody"));
  state->DoString("LuaHelper.ActiveGPUInstance(true)");
  EXPECT_TRUE(RenderAnimModule::Instance()->enableInstance);
  state->DoString("LuaHelper.ActiveGPUInstance(false)");
  // Checking both directions means that the switch's default value cannot satisfy the test by
  // itself.
  EXPECT_FALSE(RenderAnimModule::Instance()->enableInstance);
}

}  // namespace
