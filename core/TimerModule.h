// Callbacks after a delay, repeatedly or a fixed number of times, keyed by
// their callback: registering the same callback again resets its timer.
// Advances during the launch and in the game alike.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class TimerModule : public ModuleBase<TimerModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.TimerModule")

 public:
  // A callback with an identity: two handlers are the same key when they name
  // the same method on the same object (or the same owner and tag).
  class TimerHandler {
   public:
    template <typename C>
    static TimerHandler Of(C* target, void (C::*method)()) {
      TimerHandler h;
      h.m_target = target;
      static_assert(sizeof(method) <= sizeof(h.m_method), "member pointer too large");
      std::memcpy(h.m_method.data(), &method, sizeof(method));
      h.m_call = [target, method] { (target->*method)(); };
      return h;
    }
    // For callbacks that are not members: owner and tag form the key.
    static TimerHandler Keyed(const void* owner, uintptr_t tag, std::function<void()> call) {
      TimerHandler h;
      h.m_target = owner;
      std::memcpy(h.m_method.data(), &tag, sizeof(tag));
      h.m_call = std::move(call);
      return h;
    }
    void operator()() const {
      if (m_call) m_call();
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    bool operator<(const TimerHandler& other) const {
      if (m_target != other.m_target) return std::less<const void*>()(m_target, other.m_target);
      return m_method < other.m_method;
    }
    bool operator==(const TimerHandler& other) const {
      return m_target == other.m_target && m_method == other.m_method;
    }

   private:
    const void* m_target = nullptr;
    std::array<unsigned char, 16> m_method{};
    std::function<void()> m_call;
  };

  enum class TimerType { Frame = 0, Clock = 1 };

  struct TimerInfo {
    TimerType type = TimerType::Clock;
    TimerHandler func;
    float step = 0.0f;
    float elapse = 0.0f;
    int count = 0;  // below 1: never ends
    int execute = 0;
    void Update(float dt) { elapse += type == TimerType::Clock ? dt : 1.0f; }
  };

  // count below 1 repeats for ever.
  void AddClock(TimerHandler func, float second, int count);
  void Remove(const TimerHandler& func);
  bool Has(const TimerHandler& func) const { return m_funcs.count(func) != 0; }

  void Update(float dt) override;
  void UpdateInLaunch(float dt) override;

  size_t TimerCount() const { return m_timers.size(); }

 private:
  void CreateTimer(TimerType timeType, TimerHandler func, float step, int count);
  void UpdateTimers(std::vector<int>& list, float dt);

  std::map<int, TimerInfo> m_timers;
  std::map<TimerHandler, int> m_funcs;
  std::vector<int> m_frames;
  std::vector<int> m_clocks;
  int m_id = 0;
};

}  // namespace Lumora::GameFramework
