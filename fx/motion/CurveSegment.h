// CurveSegment: one timed segment of the curve move and transform
// controllers. It waits startWaitTime, then moves over time from its start to
// its target; the progress may be reshaped by a progress curve and each axis
// by a path curve of its own. The chain places each segment after the one
// before it (Prepare), which fixes its times, its start and the axes that
// move at all (an axis whose start and target are approximately equal stays
// on the start, path curve or not).
//
// The progress is not clamped: a frame that ends the previous segment may
// already run past this one's end. A segment without moving time (0 or less)
// counts as arrived, progress 1, rather than dividing by it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class CurveSegment {
 public:
  float startWaitTime = 0.0f;
  float time = 1.0f;  // must be greater than zero
  bool isUsePathCurveX = false;
  engine::AnimationCurve pathCurveX;
  bool isUsePathCurveY = false;
  engine::AnimationCurve pathCurveY;
  bool isUsePathCurveZ = false;
  engine::AnimationCurve pathCurveZ;
  bool isProgressCurve = false;
  engine::AnimationCurve progressCurve;

  // Derived by Prepare.
  float startTime() const { return m_startTime; }
  float startPlayTime() const { return m_startPlayTime; }
  float endTime() const { return m_endTime; }

  // Places the segment at runningStartTime, from start towards target, and
  // returns its end time (the next segment's start).
  float Prepare(float runningStartTime, const engine::Vector3& start, const engine::Vector3& target);
  // (t - startPlayTime) / time, unclamped; 1 without moving time.
  float Progress(float t) const;
  // The value at t on the way from the start to target, axis by axis.
  engine::Vector3 Blend(float t, const engine::Vector3& target) const;
  // The fields after the target, in data order.
  void TransferTiming(engine::Serializer& s);

 protected:
  const engine::Vector3& StartValue() const { return m_start; }
  bool NeedsAxis(int axis) const { return m_need[axis]; }

 private:
  float m_startTime = 0.0f;
  float m_startPlayTime = 0.0f;
  float m_endTime = 0.0f;
  bool m_need[3] = {false, false, false};
  engine::Vector3 m_start;
};

// A list of records under key, each through transfer(Serializer&, T&). A key
// that is not a list leaves the records as they are; an entry that is not an
// object reads as a default record.
template <typename T, typename F>
void TransferCurveRecords(engine::Serializer& s, std::string_view key, std::vector<T>& records, F&& transfer) {
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (T& record : records) {
      engine::Json item = engine::Json::object();
      engine::Serializer inner = s.Nested(item);
      transfer(inner, record);
      list.push_back(std::move(item));
    }
    node[std::string(key)] = std::move(list);
    return;
  }
  auto it = node.find(key);
  if (it == node.end() || !it->is_array()) return;
  std::vector<T> read;
  read.reserve(it->size());
  for (engine::Json& item : *it) {
    T record;
    if (item.is_object()) {
      engine::Serializer inner = s.Nested(item);
      transfer(inner, record);
    }
    read.push_back(std::move(record));
  }
  records = std::move(read);
}

// Calls a script callback held by a component: copied first, since the
// callback may replace itself; an exception is logged with the owner's name
// and ends only the callback.
void RaiseCurveCallback(const std::function<void()>& callback, std::string_view owner, std::string_view what);
void RaiseCurveCallback(const std::function<void(int)>& callback, int index, std::string_view owner,
                        std::string_view what);

}  // namespace Lumora::GameFramework
