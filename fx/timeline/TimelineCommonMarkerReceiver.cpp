#include "fx/timeline/TimelineCommonMarkerReceiver.h"

#include "fx/timeline/TimelineCommonMarker.h"

namespace CustomTimeline {

void TimelineCommonMarkerReceiver::OnNotify(const engine::TimelinePlayable& origin,
                                            engine::INotification* notification, engine::Object* context) {
  if (!notification || notification->id() != TimelineCommonMarker::kId) return;
  auto* marker = dynamic_cast<TimelineCommonMarker*>(notification);
  if (!marker || !marker->IsActive()) return;
  marker->OnTrigger(origin, context);
  if (onNotify) {
    onNotify(marker->params1Type, marker->params2Int, marker->params3Int, marker->params4Int, marker->params5String,
             marker->params6String, marker->params7String);
  }
}

}  // namespace CustomTimeline
