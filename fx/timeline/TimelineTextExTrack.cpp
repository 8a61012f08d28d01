/*
 * Puts a clip's text key on the bound text. Each start clears isDone, so that updates may bind and
 * set the text again; an update for which BindOnce gives null changes nothing.
 */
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
  TextEx* text = BindOnce(textEx, isDone, playerData);
  if (!text) return;
  if (!textKey.empty()) text->SetTextByKey(textKey);
}

}  // namespace Lumora::GameFramework
