#include "net/chat/RTMCallbackQueue.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/Log.h"

namespace com::tdnn::rtm {

namespace {

struct ActionQueue {
  std::mutex lock;
  std::deque<RTMCallbackQueue::Action> actions;
};

ActionQueue& Queue() {
  static ActionQueue queue;
  return queue;
}

}  // namespace

void RTMCallbackQueue::PostAction(Action action) {
  if (!action) return;
  ActionQueue& q = Queue();
  std::lock_guard guard(q.lock);
  q.actions.push_back(std::move(action));
}

void RTMCallbackQueue::Clear() {
  ActionQueue& q = Queue();
  std::deque<Action> dropped;
  {
    std::lock_guard guard(q.lock);
    dropped.swap(q.actions);
  }
}

size_t RTMCallbackQueue::Count() {
  ActionQueue& q = Queue();
  std::lock_guard guard(q.lock);
  return q.actions.size();
}

void RTMCallbackQueue::Drain() {
  ActionQueue& q = Queue();
  // Only what was posted when the drain began: an action that posts another
  // (or itself) hands it to the next frame, so the frame always returns.
  size_t left = 0;
  {
    std::lock_guard guard(q.lock);
    left = q.actions.size();
  }
  for (; left > 0; --left) {
    Action action;
    {
      std::lock_guard guard(q.lock);
      if (q.actions.empty()) return;
      action = std::move(q.actions.front());
      q.actions.pop_front();
    }
    try {
      action();
    } catch (const std::exception& e) {
      engine::Logger::Write(engine::LogType::Exception, std::string("RTMCallbackQueue action failed: ") + e.what());
      return;
    } catch (...) {
      engine::Logger::Write(engine::LogType::Exception, "RTMCallbackQueue action failed: unknown exception");
      return;
    }
  }
}

}  // namespace com::tdnn::rtm
