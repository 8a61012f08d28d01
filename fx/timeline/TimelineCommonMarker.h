// TimelineCommonMarker: a marker carrying seven free parameters for the scripts.
#pragma once

#include <string>

#include "fx/timeline/TimelineMarkerBase.h"

namespace CustomTimeline {

class TimelineCommonMarker : public TimelineMarkerBase {
 public:
  static constexpr const char* kId = "TimelineCommonMarker";

  int params1Type = 0;
  int params2Int = 0;
  int params3Int = 0;
  int params4Int = 0;
  std::string params5String;
  std::string params6String;
  std::string params7String;

  std::string id() const override { return kId; }
  void Transfer(engine::Serializer& s) override;
};

}  // namespace CustomTimeline
