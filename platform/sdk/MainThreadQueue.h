// The SDK's main-thread queue: any thread appends an action, one consumer
// (the main thread's drain) takes them in order. Many producers, one
// consumer, no lock: producers link a node with one exchange, the consumer
// follows the links. A producer caught between its exchange and its link
// hides the nodes behind it for that moment; TryDequeue then answers
// nothing although Count() is above 0, and the drain comes back next frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace qbgame::Internal {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  MainThreadQueue();
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Any thread.
  void Enqueue(Action action);
  // Actions appended (or being appended) and not yet taken; any thread.
  size_t Count() const { return m_count.load(std::memory_order_acquire); }
  // The consumer only: the oldest action, false when none can be taken now.
  bool TryDequeue(Action& out);
  // The consumer only, while no producer runs: drops every action.
  void Clear();

 private:
  struct Node {
    std::atomic<Node*> next{nullptr};
    Action action;
  };
  std::atomic<Node*> m_head;  // the newest node; producers swap it
  Node* m_tail;               // the consumed stub before the oldest node
  std::atomic<size_t> m_count{0};
};

}  // namespace qbgame::Internal
