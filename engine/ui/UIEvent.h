// UIEvent: a list of listeners called in the order they were added. Invoke
// works on a copy, so listeners may add or remove listeners while it runs
// (the change counts from the next Invoke).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { m_listeners.clear(); }
  int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

  void Invoke(Args... args) const {
    const auto listeners = m_listeners;
    for (const auto& entry : listeners) {
      if (entry.second) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> m_listeners;
  int m_nextId = 1;
};

}  // namespace engine
