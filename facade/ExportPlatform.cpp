// Exported types of the platform services: the sound item, the video
// components with their prepare callback.
#include <stdexcept>
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "platform/sound/SoundItem.h"
#include "platform/video/CacheMovie.h"
#include "platform/video/CustomVideoPlayer.h"
#include "platform/video/VideoPlayerFromAsset.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

void PlayAll(SoundItem& item, const std::vector<std::string>& cueNames) { item.Play(cueNames); }
void PlayOne(SoundItem& item, const std::string& cueName) { item.Play(cueName); }
std::string VideoCurrent(const CustomVideoPlayer& v) { return v.Current(); }
bool VideoIsPlaying(const CustomVideoPlayer& v) { return v.IsPlaying(); }
bool VideoIsPrepared(const CustomVideoPlayer& v) { return v.IsPrepared(); }
bool VideoIsPause(const CustomVideoPlayer& v) { return v.IsPause(); }
bool VideoLoop(const CustomVideoPlayer& v) { return v.Loop(); }
void VideoSetLoop(CustomVideoPlayer& v, bool loop) { v.SetLoop(loop); }
int VideoRealType(const CustomVideoPlayer& v) { return static_cast<int>(v.RealPlayerType()); }
int ClipAspect(const VideoPlayerFromAsset& v) { return static_cast<int>(v.aspect); }
void ClipSetAspect(VideoPlayerFromAsset& v, int aspect) {
  if (aspect < 0 || aspect > static_cast<int>(AspectRatio::NotFit)) throw std::invalid_argument("aspect out of range");
  v.aspect = static_cast<AspectRatio>(aspect);
}

}  // namespace

void ExportPlatform(BinderTable& b) {
  b.Class<SoundItem>("Lumora.GameFramework.SoundItem", [](auto& c) {
    c.template Field<&SoundItem::use3D>("use3D")
        .template Field<&SoundItem::standaloneIn2D>("standaloneIn2D")
        .template Field<&SoundItem::StopInDisable>("StopInDisable")
        .template Field<&SoundItem::isIgnoreScenePause>("isIgnoreScenePause")
        .template Field<&SoundItem::CueNames>("CueNames")
        .template SelfMethod<&PlayOne>("Play")
        .template SelfMethod<&PlayAll>("Play")
        .template Method<&SoundItem::Stop>("Stop")
        .template Method<&SoundItem::SetScenePause>("SetScenePause");
  });

  // Listed under its older spelling; LuaBinder also names it CacheMovie.
  b.Class<CacheMovie>("Lumora.GameFramework.CacheManaMovie", [](auto& c) {
    c.template Field<&CacheMovie::streaming>("streaming")
        .template Field<&CacheMovie::useHttpOnly>("useHttpOnly")
        .template Getter<&CacheMovie::Current>("Current")
        .template Getter<&CacheMovie::Loop>("Loop")
        .template Getter<&CacheMovie::IsPlaying>("IsPlaying")
        .template Getter<&CacheMovie::IsPrepared>("IsPrepared")
        .template Getter<&CacheMovie::IsPause>("IsPause")
        .template Method<&CacheMovie::SetDownloadProgress>("SetDownloadProgress")
        .template Method<&CacheMovie::SetPrepareCompleted>("SetPrepareCompleted")
        .template Method<&CacheMovie::SetPlayerEnd>("SetPlayerEnd")
        .template Method<&CacheMovie::SetVolume>("SetVolume")
        .template Method<&CacheMovie::PlayWithName>("PlayWithName")
        .template Method<&CacheMovie::Stop>("Stop")
        .template Method<&CacheMovie::Pause>("Pause");
  });

  b.Delegate<void(bool)>("Lumora.GameFramework.VideoPlayerBase.PrepareHandler");
  b.Class<CustomVideoPlayer>("Lumora.GameFramework.CustomVideoPlayer", [](auto& c) {
    c.template StaticField<&CustomVideoPlayer::VideoUnderGameView>("VideoUnderGameView")
        .template Getter<&VideoCurrent>("Current")
        .template Getter<&VideoIsPlaying>("IsPlaying")
        .template Getter<&VideoIsPrepared>("IsPrepared")
        .template Getter<&VideoIsPause>("IsPause")
        .template Property<&VideoLoop, &VideoSetLoop>("Loop")
        .template Getter<&VideoRealType>("RealPlayerType")
        .template Method<&CustomVideoPlayer::SetPrepareCompleted>("SetPrepareCompleted")
        .template Method<&CustomVideoPlayer::SetPlayerEnd>("SetPlayerEnd")
        .template Method<&CustomVideoPlayer::SetVolume>("SetVolume")
        .template Method<&CustomVideoPlayer::PlayWithName>("PlayWithName")
        .template Method<&CustomVideoPlayer::Play>("Play")
        .template Method<&CustomVideoPlayer::Stop>("Stop")
        .template Method<&CustomVideoPlayer::Pause>("Pause");
  });

  b.Class<VideoPlayerFromAsset>("Lumora.GameFramework.VideoPlayerFromAsset", [](auto& c) {
    c.template Property<&ClipAspect, &ClipSetAspect>("aspect")
        .template Getter<&VideoPlayerFromAsset::IsPrepared>("IsPrepared")
        .template Getter<&VideoPlayerFromAsset::IsPlaying>("IsPlaying")
        .template Getter<&VideoPlayerFromAsset::IsPause>("IsPause")
        .template Getter<&VideoPlayerFromAsset::Loop>("Loop")
        .template Method<&VideoPlayerFromAsset::SetPrepareCompleted>("SetPrepareCompleted")
        .template Method<&VideoPlayerFromAsset::SetPlayerEnd>("SetPlayerEnd")
        .template Method<&VideoPlayerFromAsset::Play>("Play")
        .template Method<&VideoPlayerFromAsset::Stop>("Stop");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
