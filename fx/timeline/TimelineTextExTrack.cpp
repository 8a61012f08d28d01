#include "fx/timeline/TimelineTextExTrack.h"

namespace Lumora::GameFramework {

void TimelineTextExBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("textKey", textKey);
}

void TimelineTextExBehaviour::OnPlayStart(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/) {
  isDone = false;
}

void TimelineTextExBehaviour::OnPlayUpdate(engine::TimelinePlayable& /*playable*/, const engine::FrameData& /*info*/,
                                           engine::Object* playerData) {
  if (isDone) return;
  if (!textEx) textEx = engine::Ref<TextEx>(BoundAs<TextEx>(playerData));
  TextEx* text = textEx.Get();
  if (!text) return;
  isDone = true;
  if (!textKey.empty()) text->SetTextByKey(textKey);
}

}  // namespace Lumora::GameFramework
