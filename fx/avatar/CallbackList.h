// A multicast callback field: handlers in the order added, each with an id
// for its removal. Invoking runs a copy, so a handler may add or remove.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Lumora::GameFramework {

template <typename... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler handler) {
    if (!handler) return 0;
    m_items.emplace_back(++m_nextId, std::move(handler));
    return m_nextId;
  }
  void Remove(int id) {
    std::erase_if(m_items, [id](const auto& item) { return item.first == id; });
  }
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  void Invoke(Args... args) const {
    const auto items = m_items;
    for (const auto& item : items) item.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> m_items;
  int m_nextId = 0;
};

}  // namespace Lumora::GameFramework
