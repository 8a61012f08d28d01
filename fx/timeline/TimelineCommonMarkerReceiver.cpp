#include "fx/timeline/TimelineCommonMarkerReceiver.h"

#include "fx/timeline/TimelineCommonMarker.h"

namespace CustomTimeline {

void TimelineCommonMarkerReceiver::OnNotify(const engine::TimelinePlayable& origin,
                                            engine::INotification* notification, engine::Object* context) {
  if (!notification || notification->id() != TimelineCommonMarker::kId) return;
  auto* marker = dynamic_cast<TimelineCommonMarker*>(notification);
  if (!marker || !marker->IsActive()) return;
  // A pausing marker raises the controllers' onPause: a script there may
  // destroy this receiver, or the timeline with the marker. The parameters
  // are taken first, and the callback is called through a copy.
  const int type = marker->params1Type, int2 = marker->params2Int, int3 = marker->params3Int,
            int4 = marker->params4Int;
  const std::string text5 = marker->params5String, text6 = marker->params6String, text7 = marker->params7String;
  const engine::Ref<TimelineCommonMarkerReceiver> self(this);
  marker->OnTrigger(origin, context);
  if (!self) return;
  if (const auto call = onNotify) call(type, int2, int3, int4, text5, text6, text7);
}

}  // namespace CustomTimeline
