// The text track: each clip start sets the bound TextEx's text from its key
// once (an empty key changes nothing), retrying while unbound.
#pragma once

#include <string>

#include "engine/Object.h"
#include "fx/timeline/TimelinePlayableBehaviourBase.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

class TimelineTextExBehaviour : public TimelinePlayableBehaviourBase {
 public:
  std::string textKey;
  bool isDone = false;
  engine::Ref<TextEx> textEx;

  void OnPlayStart(engine::TimelinePlayable& playable, const engine::FrameData& info) override;
  void OnPlayUpdate(engine::TimelinePlayable& playable, const engine::FrameData& info,
                    engine::Object* playerData) override;
  void Transfer(engine::Serializer& s) override;
};

class TimelineTextExAsset : public TimelineBehaviourAsset<TimelineTextExBehaviour> {};

class TimelineTextExTrack : public TimelineTrackOf<TimelineTextExAsset> {
 public:
  std::string TypeName() const override { return "TimelineTextExTrack"; }
  std::string outputTargetType() const override { return "TextEx"; }
};

}  // namespace Lumora::GameFramework
