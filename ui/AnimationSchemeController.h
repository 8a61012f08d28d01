// Scheme controller of a legacy animation: stop, rewind, play, queued plays,
// cross-fade and queued cross-fades, each by its option flag in bit order.
// Flip exchanges the play name with its mirrored one. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

struct AnimationSchemeControllerData : SchemeControllerDataBase {
  enum Option : int32_t { Stop = 1, Rewind = 2, Play = 4, PlayQueued = 8, CrossFade = 16, CrossFadeQueued = 32 };
  struct PlayQueueData {
    std::string animName;
    engine::QueueMode queueMode = engine::QueueMode::CompleteOthers;
    void Transfer(engine::Serializer& s);
  };
  struct CrossFadeQueueData {
    std::string animName;
    float fadeLength = 0.3f;
    engine::QueueMode queueMode = engine::QueueMode::CompleteOthers;
    void Transfer(engine::Serializer& s);
  };
  int32_t options = 0;
  std::string stopAnimName;    // empty: all
  std::string rewindAnimName;  // empty: all
  std::string playAnimName;    // empty: the default clip
  std::string playAnimNameReverse;
  std::vector<PlayQueueData> playQueueDatas;
  std::string crossFadeAnimName;
  float crossFadeLength = 0.3f;
  std::vector<CrossFadeQueueData> crossFadeQueueDatas;
  void Transfer(engine::Serializer& s);
};

class AnimationSchemeController : public SchemeController<AnimationSchemeControllerData> {
 public:
  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "AnimationSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override;
  void ApplyScheme(int index) override;
  void Flip();

  engine::Ref<engine::Animation> ctrlTarget;
};

}  // namespace Lumora::GameFramework
