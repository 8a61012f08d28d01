/*
 * Runs batched loops on a lazily created thread pool and applies their transform writes later, on
 * the thread that completes them. Schedule copies the poses into slots, workers claim batches from
 * an atomic counter, and Finish waits, writes the flagged slots back and drops the job from the
 * pending list. Handles, the pending list and the posted work share ownership of each job's state.
 * The pending list and the pool have no lock, so scheduling and completing belong on the main
 * thread.
 */
#include "engine/JobSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/ThreadPool.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {

struct TransformJobState {
  JobSystem::TransformJob execute;
  std::vector<Ref<Transform>> transforms;
  std::vector<TransformAccess> slots;
  int batch = 32;
  int batchCount = 0;
  std::atomic<int> nextBatch{0};
  std::atomic<int> doneBatches{0};
  std::mutex mutex;
  std::condition_variable done;
  bool applied = false;  // main thread only
  std::atomic<bool> failed{false};

  // Claims and runs batches until none is left; any thread.
  void Help() {
    for (;;) {
      // Each caller gets a distinct batch number, so no slot runs twice. With 70 slots and a batch
      // of 32, the batches cover 0-31, 32-63 and 64-69; later callers get 3 or more and leave.
      const int b = nextBatch.fetch_add(1, std::memory_order_relaxed);
      if (b >= batchCount) return;
      const int begin = b * batch;
      const int end = std::min(begin + batch, static_cast<int>(slots.size()));
      try {
        for (int i = begin; i < end; ++i) execute(i, slots[static_cast<size_t>(i)]);
      } catch (...) {
        // A throw abandons the rest of its own batch only. The batch still counts as done below,
        // otherwise Wait would block forever.
        failed.store(true, std::memory_order_relaxed);
      }
      // The counter changes outside the mutex, so the last batch takes the lock before notifying.
      // Without it, a waiter that had just found the job unfinished could miss the wake-up and
      // sleep on.
      if (doneBatches.fetch_add(1, std::memory_order_acq_rel) + 1 == batchCount) {
        std::lock_guard lock(mutex);
        done.notify_all();
      }
    }
  }
  bool Finished() const { return doneBatches.load(std::memory_order_acquire) >= batchCount; }
  // Helping first means the job finishes even if no worker gets to it; the wait then covers
  // batches other threads have already claimed.
  void Wait() {
    Help();
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return Finished(); });
  }
  void Apply() {
    // Copies of a handle and the sync point may all complete the same job; the flag keeps later
    // calls from writing old poses over newer ones.
    if (applied) return;
    applied = true;
    if (failed.load()) Debug::LogError("JobSystem: a transform job threw; its writes were kept as far as they went");
    // The transforms are scattered on the heap: ask for them a few slots ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < slots.size() && i < kAhead; ++i) {
      if (Transform* t = transforms[i].Get()) t->PrefetchPose();
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      if (i + kAhead < slots.size()) {
        if (Transform* ahead = transforms[i + kAhead].Get()) ahead->PrefetchPose();
      }
      Transform* t = transforms[i].Get();
      if (!t) continue;
      const TransformAccess& a = slots[i];
      // Only fields set through the setters are written back, so assigning localPosition directly
      // in a job has no effect on the transform.
      if (a.positionSet && a.rotationSet) {
        t->SetLocalPositionAndRotation(a.localPosition, a.localRotation);
      } else if (a.positionSet) {
        t->SetLocalPosition(a.localPosition);
      } else if (a.rotationSet) {
        t->SetLocalRotation(a.localRotation);
      }
      if (a.scaleSet) t->SetLocalScale(a.localScale);
    }
  }
};

}  // namespace detail

namespace {

struct JobSystemState {
  int workers = 4;
  bool runInline = false;
  std::unique_ptr<ThreadPool> pool;
  std::vector<std::shared_ptr<detail::TransformJobState>> pending;
};

JobSystemState& State() {
  static JobSystemState state;
  return state;
}

ThreadPool& Pool() {
  JobSystemState& s = State();
  if (!s.pool) s.pool = std::make_unique<ThreadPool>(static_cast<size_t>(std::max(1, s.workers)));
  return *s.pool;
}

// The job reference must not point into the pending list itself, because erase shifts that list's
// elements; callers pass a pointer they hold separately.
void Finish(const std::shared_ptr<detail::TransformJobState>& job) {
  job->Wait();
  job->Apply();
  auto& pending = State().pending;
  std::erase(pending, job);
}

}  // namespace

void TransformAccessArray::SetCapacity(int capacity) {
  m_capacity = std::max(capacity, 0);
  m_transforms.reserve(static_cast<size_t>(m_capacity));
}

void TransformAccessArray::Add(Transform* transform) {
  m_transforms.emplace_back(transform);
  m_capacity = std::max(m_capacity, length());
}

// Slot order isn't kept: removing index 1 from A, B, C, D leaves A, D, C.
void TransformAccessArray::RemoveAtSwapBack(int index) {
  if (index < 0 || index >= length()) return;
  m_transforms[static_cast<size_t>(index)] = m_transforms.back();
  m_transforms.pop_back();
}

Transform* TransformAccessArray::operator[](int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return m_transforms[static_cast<size_t>(index)].Get();
}

void TransformAccessArray::Dispose() {
  m_transforms.clear();
  m_transforms.shrink_to_fit();
  m_capacity = 0;
}

void JobHandle::Complete() {
  if (!m_state) return;
  // Moving the state out empties this handle, so a second Complete returns at once, while the
  // local pointer keeps the job alive through Finish.
  auto state = std::move(m_state);
  m_state.reset();
  Finish(state);
}

// True once all batches have run, which can be before the writes have landed; only Complete or the
// sync point applies them.
bool JobHandle::IsCompleted() const { return !m_state || m_state->applied || m_state->Finished(); }

void JobSystem::SetWorkerCount(int workers) {
  JobSystemState& s = State();
  if (workers == s.workers) return;
  // Outstanding jobs finish on the old pool before it is shut down; the next job that needs
  // workers creates one with the new count.
  CompleteAll();
  if (s.pool) s.pool->Shutdown();
  s.pool.reset();
  s.workers = std::max(1, workers);
}

int JobSystem::WorkerCount() { return State().workers; }

void JobSystem::SetInline(bool runInline) { State().runInline = runInline; }

bool JobSystem::IsInline() { return State().runInline; }

JobHandle JobSystem::ScheduleParallelFor(int count, IndexJob execute, int batch) {
  auto job = std::make_shared<detail::TransformJobState>();
  job->execute = [run = std::move(execute)](int index, TransformAccess&) { run(index); };
  job->batch = std::max(1, batch);
  const size_t n = static_cast<size_t>(std::max(0, count));
  job->transforms.resize(n);  // no transforms: nothing lands at completion
  job->slots.resize(n);
  // Rounds up so a partial batch counts: 65 indices at 32 give (65 + 31) / 32 = 3. A count of 0
  // gives no batches, and the job is finished from the start.
  job->batchCount = (static_cast<int>(n) + job->batch - 1) / job->batch;
  return Start(std::move(job), State().workers);
}

JobHandle JobSystem::Schedule(const TransformAccessArray& transforms, TransformJob execute, int batch,
                              bool readPoses) {
  auto job = std::make_shared<detail::TransformJobState>();
  job->execute = std::move(execute);
  job->batch = std::max(1, batch);
  const int n = transforms.length();
  job->transforms = transforms.refs();
  job->slots.resize(static_cast<size_t>(n));
  // Poses are read here, on the scheduling thread, so workers touch only the slots and never a
  // Transform. A destroyed transform's slot keeps the default pose and its index still runs.
  if (readPoses) {
    for (int i = 0; i < n; ++i) {
      Transform* t = job->transforms[static_cast<size_t>(i)].Get();
      if (!t) continue;
      TransformAccess& a = job->slots[static_cast<size_t>(i)];
      a.localPosition = t->LocalPosition();
      a.localRotation = t->LocalRotation();
      a.localScale = t->LocalScale();
    }
  }
  job->batchCount = (n + job->batch - 1) / job->batch;
  return Start(std::move(job), State().workers);
}

JobHandle JobSystem::Start(std::shared_ptr<detail::TransformJobState> job, int workers) {
  // Registered before it runs, so the sync point applies the writes even if the caller drops the
  // handle.
  State().pending.push_back(job);
  if (State().runInline || job->batchCount <= 1) {
    job->Help();
  } else {
    // No more helpers than batches: 3 batches with 4 workers post 3 items. Each closure holds its
    // own shared pointer, so one that starts after the job completed still finds valid state and
    // just returns.
    const int helpers = std::min(job->batchCount, workers);
    std::vector<std::function<void()>> work;
    work.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) work.emplace_back([job] { job->Help(); });
    Pool().PostAll(std::move(work));
  }
  return JobHandle(job);
}

void JobSystem::CompleteAll() {
  // Completing may not schedule, but take a copy all the same.
  const auto pending = State().pending;
  // Finish erases from the live list, which would invalidate a loop running over it.
  for (const auto& job : pending) Finish(job);
}

size_t JobSystem::PendingCount() { return State().pending.size(); }

void JobSystem::Shutdown() {
  CompleteAll();
  JobSystemState& s = State();
  if (s.pool) s.pool->Shutdown();
}

}  // namespace engine
