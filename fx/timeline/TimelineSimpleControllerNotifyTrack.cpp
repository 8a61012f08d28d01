/*
 * Passes the notify behaviour's five fields through the serializer by name, after the base class
 * has transferred its own.
 */
#include "fx/timeline/TimelineSimpleControllerNotifyTrack.h"

namespace Lumora::GameFramework {

void TimelineSimpleControllerNotifyBehaviour::Transfer(engine::Serializer& s) {
  TimelinePlayableBehaviourBase::Transfer(s);
  s.Field("type", type);
  s.Field("param1", param1);
  s.Field("param2", param2);
  s.Field("param3", param3);
  s.Field("param4", param4);
}

}  // namespace Lumora::GameFramework
