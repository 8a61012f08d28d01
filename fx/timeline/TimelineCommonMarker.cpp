#include "fx/timeline/TimelineCommonMarker.h"

namespace CustomTimeline {

void TimelineCommonMarker::Transfer(engine::Serializer& s) {
  TimelineMarkerBase::Transfer(s);
  s.Field("params1Type", params1Type);
  s.Field("params2Int", params2Int);
  s.Field("params3Int", params3Int);
  s.Field("params4Int", params4Int);
  s.Field("params5String", params5String);
  s.Field("params6String", params6String);
  s.Field("params7String", params7String);
}

}  // namespace CustomTimeline
