// The job system: a parallel-for over a transform access array (or over a
// plain index range), run on a
// small worker pool (an engine::ThreadPool of its own size). Schedule hands
// out a handle; the job's Execute(index, transform) runs for every slot on
// the workers (and on the main thread while it waits in Complete), reading a
// snapshot of each transform taken at Schedule and writing into it. The
// writes land on the real transforms on the main thread: at the handle's
// Complete, or at the frame's transform-job sync point (after the animation
// phase, before late update), whichever comes first. Transforms destroyed
// meanwhile are skipped. The inline mode runs a job at Schedule, on the
// calling thread (tests); its writes still land at Complete or the sync point.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

class ThreadPool;
class Transform;

// One slot of a transform job: the local pose, read and written by Execute.
struct TransformAccess {
  Vector3 localPosition;
  Quaternion localRotation = Quaternion::Identity();
  Vector3 localScale = Vector3::One();
  bool positionSet = false;
  bool rotationSet = false;
  bool scaleSet = false;
  void SetLocalPosition(const Vector3& p) {
    localPosition = p;
    positionSet = true;
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation = q;
    rotationSet = true;
  }
  void SetLocalScale(const Vector3& s) {
    localScale = s;
    scaleSet = true;
  }
};

// The transforms a job runs over, slot by slot. Main thread only; a job
// works on its own copy, so the array may change while one runs.
class TransformAccessArray {
 public:
  explicit TransformAccessArray(int capacity = 0) { SetCapacity(capacity); }
  int length() const { return static_cast<int>(m_transforms.size()); }
  int capacity() const { return m_capacity; }
  // The array grows past it by itself.
  void SetCapacity(int capacity);
  void Add(Transform* transform);
  // The last slot moves into index.
  void RemoveAtSwapBack(int index);
  Transform* operator[](int index) const;
  const std::vector<Ref<Transform>>& refs() const { return m_transforms; }
  void Dispose();

 private:
  std::vector<Ref<Transform>> m_transforms;
  int m_capacity = 0;
};

namespace detail {
struct TransformJobState;
}

class JobHandle {
 public:
  JobHandle() = default;
  // Main thread: waits for the job (helping it), then its writes land. Safe
  // to call again and on an empty handle.
  void Complete();
  bool IsCompleted() const;
  bool IsValid() const { return m_state != nullptr; }

 private:
  friend class JobSystem;
  explicit JobHandle(std::shared_ptr<detail::TransformJobState> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::TransformJobState> m_state;
};

class JobSystem {
 public:
  using TransformJob = std::function<void(int index, TransformAccess& transform)>;

  // Workers the pool starts with its first job (4 unless set).
  static void SetWorkerCount(int workers);
  static int WorkerCount();
  static void SetInline(bool runInline);
  static bool IsInline();

  // Main thread. `batch` slots per work item. The job must only read data
  // it owns or that nobody changes until it completes. A job that only
  // writes (readPoses false) sees identity poses instead of a snapshot.
  static JobHandle Schedule(const TransformAccessArray& transforms, TransformJob execute, int batch = 32,
                            bool readPoses = true);
  // Main thread. A parallel-for over the indices 0 .. count - 1, `batch`
  // indices per work item, on the same workers; completed like a transform
  // job (its handle, or the sync point). execute must write only what its
  // index owns.
  using IndexJob = std::function<void(int index)>;
  static JobHandle ScheduleParallelFor(int count, IndexJob execute, int batch = 32);
  // The transform-job sync point: completes every job not yet completed.
  static void CompleteAll();
  // Jobs scheduled and not yet completed.
  static size_t PendingCount();
  // Completes everything, then joins the workers (process end).
  static void Shutdown();

 private:
  static JobHandle Start(std::shared_ptr<detail::TransformJobState> job, int workers);
};

}  // namespace engine
