// SoundItem: a scene component that plays its cues when enabled and stops
// them when disabled (StopInDisable). Positioned or stand-alone items play
// on a source of their own, made on first play; the others play on the
// sound module's shared sources. A scene pause shared by every item holds
// back plays, except on items that ignore it.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
class Serializer;
}  // namespace engine

namespace Lumora::GameFramework {

class SoundItem : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SoundItem"; }
  void Transfer(engine::Serializer& s) override;

  bool use3D = true;
  bool standaloneIn2D = true;
  bool StopInDisable = true;
  bool isIgnoreScenePause = false;
  std::vector<std::string> CueNames;

  void Play(const std::vector<std::string>& cueNames);
  void Play(const std::string& cueName);
  // Stops its own source; nothing before the first play.
  void Stop();
  static void SetScenePause(bool pause) { ms_pause = pause; }
  static bool ScenePause() { return ms_pause; }

  engine::AudioSource* Source() const { return m_source.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayOne(const std::string& cueName);

  engine::Ref<engine::AudioSource> m_source;
  static inline bool ms_pause = false;
};

}  // namespace Lumora::GameFramework
