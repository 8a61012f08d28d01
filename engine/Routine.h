// Frame-stepped routines: C++20 coroutines that yield instructions the engine
// honours (one frame, seconds of game or real time, a predicate, a nested
// routine, another running routine). A routine is also an enumerator that a
// wrapper routine may step by hand with MoveNext/TakeCurrent.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct WaitForSeconds {
  float seconds = 0.0f;  // game time: scaled, stands still while paused
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

// Resumes after the frame's cameras have rendered (and the other frame-end
// work), in the same frame.
struct WaitForEndOfFrame {};

struct RoutineState;

// A started routine, as StartCoroutine returns it. Yielding it waits until it ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return m_state != nullptr; }
  bool operator==(const RoutineHandle& other) const { return m_state == other.m_state; }
  const std::shared_ptr<RoutineState>& State() const { return m_state; }

 private:
  std::shared_ptr<RoutineState> m_state;
};

class Routine;

// What a routine yields. monostate means "resume next frame" (co_yield nullptr).
using YieldInstruction = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
                                      WaitWhile, WaitForEndOfFrame, std::unique_ptr<Routine>, RoutineHandle>;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : m_handle(handle) {}
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Runs the body up to its next yield. False once the body has returned.
  // An exception thrown by the body comes out of here.
  bool MoveNext();
  // The instruction of the last yield, moved out.
  YieldInstruction TakeCurrent();
  bool Done() const { return !m_handle || m_handle.done(); }
  explicit operator bool() const { return static_cast<bool>(m_handle); }

 private:
  Handle m_handle;
};

struct Routine::promise_type {
  YieldInstruction current;
  std::exception_ptr exception;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  std::suspend_always yield_value(std::nullptr_t) {
    current = std::monostate{};
    return {};
  }
  std::suspend_always yield_value(WaitForSeconds w) {
    current = w;
    return {};
  }
  std::suspend_always yield_value(WaitForSecondsRealtime w) {
    current = w;
    return {};
  }
  std::suspend_always yield_value(WaitUntil w) {
    current = std::move(w);
    return {};
  }
  std::suspend_always yield_value(WaitWhile w) {
    current = std::move(w);
    return {};
  }
  std::suspend_always yield_value(WaitForEndOfFrame w) {
    current = w;
    return {};
  }
  std::suspend_always yield_value(Routine&& nested) {
    current = std::make_unique<Routine>(std::move(nested));
    return {};
  }
  std::suspend_always yield_value(RoutineHandle running) {
    current = std::move(running);
    return {};
  }
  std::suspend_always yield_value(YieldInstruction&& instruction) {
    current = std::move(instruction);
    return {};
  }
  void return_void() {}
  void unhandled_exception() { exception = std::current_exception(); }
};

class Behaviour;

// One started routine: the stack of nested routines and what the top waits for.
struct RoutineState {
  Behaviour* owner = nullptr;  // valid while running; cleared when the owner stops it
  bool running = true;
  std::vector<Routine> stack;
  YieldInstruction wait;
  double deadline = 0.0;  // for the timed waits, in the clock they use
  int suspendedFrame = -1;  // a routine that yielded in a frame resumes in a later one
};

// Steps every started routine once per frame, after the updates.
class RoutineRunner {
 public:
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Behaviour* owner);
  void StopEverything();
  void Step();
  // Resumes the routines waiting for the end of the frame, once each: one
  // that waits for it again resumes at the end of the next frame.
  void StepEndOfFrame();
  size_t RunningCount() const;

 private:
  // Advances the state's top routine until it waits on something not yet ready.
  void Advance(RoutineState& state);
  bool Ready(RoutineState& state) const;
  // Ready, or false with the routine ended when its wait's predicate throws.
  bool ReadyGuarded(RoutineState& state);
  void Arm(RoutineState& state);
  void Finish(RoutineState& state);
  // Drops the stopped routines after a pass.
  void Sweep();

  std::vector<std::shared_ptr<RoutineState>> m_routines;
  std::vector<std::shared_ptr<RoutineState>> m_started;  // started during a Step pass
  bool m_stepping = false;
};

}  // namespace engine
