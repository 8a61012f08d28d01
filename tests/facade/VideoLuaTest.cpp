// The stand-alone video clip component as scripts use it: its fitting
// field, its state and its callbacks, called back from the engine player.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"
#include "lua/LuaHostFixture.h"
#include "platform/video/VideoPlayerFromAsset.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::AspectRatio;
using Lumora::GameFramework::VideoPlayerFromAsset;

class VideoLuaTest : public LuaScriptTest {};

TEST_F(VideoLuaTest, ScriptsSetTheClipComponentsFittingAndHearItsCallbacks) {
  auto* go = engine::GameObject::Create("clip", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* video = go->AddComponent<VideoPlayerFromAsset>();
  SetGlobal("video", video);
  Run(R"(
    before = video.aspect
    video.aspect = 2
    prepared, ended = 0, 0
    video:SetPrepareCompleted(function() prepared = prepared + 1 end)
    video:SetPlayerEnd(function() ended = ended + 1 end)
    playing, ready, paused, loop = video.IsPlaying, video.IsPrepared, video.IsPause, video.Loop
    bad = not pcall(function() video.aspect = 9 end)
  )");
  EXPECT_EQ(Global<int>("before"), 0);
  EXPECT_EQ(video->aspect, AspectRatio::FitWidth);
  EXPECT_FALSE(Global<bool>("playing") || Global<bool>("ready") || Global<bool>("paused") || Global<bool>("loop"));
  EXPECT_TRUE(Global<bool>("bad"));

  // A clip handed to the player directly: the script's callbacks run.
  engine::VideoPlayer* player = video->Player();
  player->source = engine::VideoSource::VideoClip;
  engine::VideoClip* clip = engine::VideoClip::Create("intro", 320, 240, 0.5);
  player->clip = clip;
  player->Prepare();
  Step(40);
  EXPECT_EQ(Global<int>("prepared"), 1);
  EXPECT_EQ(Global<int>("ended"), 1);
  Run("video:Stop(); now = video.IsPlaying");
  EXPECT_FALSE(Global<bool>("now"));
  engine::Object::DestroyImmediate(clip);
}

}  // namespace
