#include "platform/sdk/MainThreadQueue.h"

#include <utility>

namespace qbgame::Internal {

MainThreadQueue::MainThreadQueue() : m_head(new Node), m_tail(m_head.load()) {}

MainThreadQueue::~MainThreadQueue() {
  Clear();
  delete m_tail;
}

void MainThreadQueue::Enqueue(Action action) {
  Node* node = new Node;
  node->action = std::move(action);
  // Counted before it can be taken: the count never falls below what the
  // consumer can reach, so a drain bounded by it is never read wrapped.
  m_count.fetch_add(1, std::memory_order_release);
  Node* previous = m_head.exchange(node, std::memory_order_acq_rel);
  previous->next.store(node, std::memory_order_release);
}

bool MainThreadQueue::TryDequeue(Action& out) {
  Node* next = m_tail->next.load(std::memory_order_acquire);
  if (!next) return false;
  out = std::move(next->action);
  next->action = nullptr;
  delete m_tail;
  m_tail = next;
  m_count.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

void MainThreadQueue::Clear() {
  Action dropped;
  while (TryDequeue(dropped)) dropped = nullptr;
}

}  // namespace qbgame::Internal
