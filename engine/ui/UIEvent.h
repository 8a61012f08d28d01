// UIEvent: a list of listeners called in the order they were added. Listeners
// may change the list while Invoke runs: one added is called from the next
// Invoke, one removed is not called again (its owner may be gone), and once
// the event itself is destroyed (its button with it) no further listener of
// that Invoke runs. A listener that throws does not cost the others their
// call: the first exception reaches Invoke's caller once they have run (the
// click handler that logs it with its component, or the script that invoked
// the event), any later one is logged here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Constant-initialised, so static events are ready before any code runs.
  constexpr UIEvent() = default;
  // A copy starts with the same listeners, in a list of its own.
  UIEvent(const UIEvent& other) {
    if (other.m_state) m_state = std::make_shared<State>(other.m_state->Copy());
  }
  UIEvent& operator=(const UIEvent& other) {
    if (this == &other) return *this;
    if (!other.m_state) {
      if (m_state) *m_state = State{};
    } else if (m_state) {
      *m_state = other.m_state->Copy();
    } else {
      m_state = std::make_shared<State>(other.m_state->Copy());
    }
    return *this;
  }
  ~UIEvent() {
    if (m_state) m_state->gone = true;
  }

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    if (!m_state) m_state = std::make_shared<State>();
    const int id = m_state->nextId++;
    m_state->listeners.emplace_back(id, std::move(listener));
    return id;
  }
  // An authored listener (made from a template): it is called like the
  // others, but RemoveListener and RemoveAllListeners leave it.
  int AddPersistentListener(Listener listener) {
    const int id = AddListener(std::move(listener));
    m_state->persistent.push_back(id);
    return id;
  }
  // Runtime listeners only.
  void RemoveListener(int id) {
    if (m_state && !m_state->IsPersistent(id)) {
      std::erase_if(m_state->listeners, [id](const auto& entry) { return entry.first == id; });
    }
  }
  // The last run-time listener the predicate accepts; false when none.
  template <typename Pred>
  bool RemoveLastListenerIf(Pred&& pred) {
    if (!m_state) return false;
    auto& list = m_state->listeners;
    for (size_t i = list.size(); i-- > 0;) {
      if (!m_state->IsPersistent(list[i].first) && pred(list[i].second)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    if (m_state) {
      std::erase_if(m_state->listeners, [this](const auto& entry) { return !m_state->IsPersistent(entry.first); });
    }
  }
  // Every listener, authored ones included.
  int GetListenerCount() const { return m_state ? static_cast<int>(m_state->listeners.size()) : 0; }
  int GetPersistentEventCount() const { return m_state ? static_cast<int>(m_state->persistent.size()) : 0; }

  void Invoke(Args... args) const {
    if (!m_state || m_state->listeners.empty()) return;
    const std::shared_ptr<State> state = m_state;  // outlives this event if a listener destroys it
    const auto listeners = state->listeners;
    std::exception_ptr first;
    for (const auto& [id, listener] : listeners) {
      if (state->gone) break;
      if (!listener || !state->Has(id)) continue;
      try {
        listener(args...);
      } catch (...) {
        if (!first) {
          first = std::current_exception();
        } else {
          LogLater(id);
        }
      }
    }
    if (first) std::rethrow_exception(first);
  }

 private:
  // Inside a handler: the exception being handled.
  static void LogLater(int id) {
    try {
      throw;
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("UIEvent listener {}: {}", id, e.what()));
    } catch (...) {
      Logger::Write(LogType::Exception, fmt::format("UIEvent listener {}: unknown exception", id));
    }
  }

  struct State {
    std::vector<std::pair<int, Listener>> listeners;
    std::vector<int> persistent;  // ids of the authored listeners
    int nextId = 1;
    bool gone = false;

    State Copy() const { return State{listeners, persistent, nextId, false}; }
    bool IsPersistent(int id) const { return std::find(persistent.begin(), persistent.end(), id) != persistent.end(); }
    bool Has(int id) const {
      return std::any_of(listeners.begin(), listeners.end(), [id](const auto& entry) { return entry.first == id; });
    }
  };

  std::shared_ptr<State> m_state;  // made by the first AddListener
};

}  // namespace engine
