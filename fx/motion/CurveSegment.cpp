/*
 * Holds the timing and blending of one segment and the guarded raising of callbacks. Prepare must
 * run before Blend, because it fixes the start value, the play times and the moving axes that
 * Blend reads. The callback helpers log exceptions instead of passing them on, so a throwing
 * listener does not break off the caller's update.
 */
#include "fx/motion/CurveSegment.h"

#include <fmt/format.h>

#include <exception>

#include "engine/Log.h"
#include "engine/Mathf.h"

namespace Lumora::GameFramework {

using engine::Vector3;

float CurveSegment::Prepare(float runningStartTime, const Vector3& start, const Vector3& target) {
  m_startTime = runningStartTime;
  m_startPlayTime = m_startTime + startWaitTime;
  m_endTime = m_startPlayTime + time;
  m_start = start;
  for (int axis = 0; axis < 3; ++axis) m_need[axis] = !engine::Mathf::Approximately(start[axis], target[axis]);
  return m_endTime;
}

float CurveSegment::Progress(float t) const {
  // Written as a negation so that NaN is caught along with zero and negative times; the segment
  // then counts as complete and nothing is divided.
  if (!(time > 0.0f)) return 1.0f;
  return (t - m_startPlayTime) / time;
}

Vector3 CurveSegment::Blend(float t, const Vector3& target) const {
  float p = Progress(t);
  // The progress curve reshapes time for all axes first, and the path curves are then evaluated at
  // its result.
  if (isProgressCurve) p = progressCurve.Evaluate(p);
  const bool usePath[3] = {isUsePathCurveX, isUsePathCurveY, isUsePathCurveZ};
  const engine::AnimationCurve* path[3] = {&pathCurveX, &pathCurveY, &pathCurveZ};
  Vector3 value = m_start;
  for (int axis = 0; axis < 3; ++axis) {
    if (!m_need[axis]) continue;
    const float f = usePath[axis] ? path[axis]->Evaluate(p) : p;
    // The factor is not clamped here, so a curve may overshoot: from 2 to 10, a factor of 0.25
    // gives 4 and 1.25 gives 12.
    value[axis] = m_start[axis] + f * (target[axis] - m_start[axis]);
  }
  return value;
}

void CurveSegment::TransferTiming(engine::Serializer& s) {
  s.Field("startWaitTime", startWaitTime);
  s.Field("time", time);
  s.Field("isUsePathCurveX", isUsePathCurveX);
  s.Field("pathCurveX", pathCurveX);
  s.Field("isUsePathCurveY", isUsePathCurveY);
  s.Field("pathCurveY", pathCurveY);
  s.Field("isUsePathCurveZ", isUsePathCurveZ);
  s.Field("pathCurveZ", pathCurveZ);
  s.Field("isProgressCurve", isProgressCurve);
  s.Field("progressCurve", progressCurve);
}

namespace {

template <typename Call>
void RaiseGuarded(Call&& call, std::string_view owner, std::string_view what) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Logger::Write(engine::LogType::Exception, fmt::format("{} on '{}': {}", what, owner, e.what()));
  } catch (...) {
    engine::Logger::Write(engine::LogType::Exception, fmt::format("{} on '{}': unknown exception", what, owner));
  }
}

}  // namespace

void RaiseCurveCallback(const std::function<void()>& callback, std::string_view owner, std::string_view what) {
  if (!callback) return;
  // The copy keeps the callable alive while it runs, since it may clear or replace the member it
  // came from, or destroy that member's owner.
  const std::function<void()> call = callback;
  RaiseGuarded([&] { call(); }, owner, what);
}

void RaiseCurveCallback(const std::function<void(int)>& callback, int index, std::string_view owner,
                        std::string_view what) {
  if (!callback) return;
  const std::function<void(int)> call = callback;
  RaiseGuarded([&] { call(index); }, owner, what);
}

}  // namespace Lumora::GameFramework
