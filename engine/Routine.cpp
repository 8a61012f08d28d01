#include "engine/Routine.h"

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

bool Routine::MoveNext() {
  if (!m_handle || m_handle.done()) return false;
  m_handle.resume();
  if (auto e = std::exchange(m_handle.promise().exception, nullptr)) std::rethrow_exception(e);
  return !m_handle.done();
}

YieldInstruction Routine::TakeCurrent() {
  if (!m_handle) return {};
  return std::exchange(m_handle.promise().current, YieldInstruction{});
}

bool RoutineHandle::IsRunning() const { return m_state && m_state->running; }

namespace {

std::string OwnerName(const Behaviour* owner) {
  if (!owner) return "routine";
  const GameObject* go = owner->gameObject();
  return fmt::format("{} on {}", owner->TypeName(), go ? go->Name() : std::string("?"));
}

}  // namespace

RoutineHandle RoutineRunner::Start(Behaviour* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->owner = owner;
  if (!routine) {
    state->running = false;
    return RoutineHandle(state);
  }
  state->stack.push_back(std::move(routine));
  m_routines.push_back(state);
  Advance(*state);  // the first step runs inside StartCoroutine
  return RoutineHandle(state);
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  if (handle.State()) {
    handle.State()->running = false;
    handle.State()->owner = nullptr;
  }
}

void RoutineRunner::StopAll(const Behaviour* owner) {
  for (auto& state : m_routines) {
    if (state->owner == owner) {
      state->running = false;
      state->owner = nullptr;
    }
  }
}

void RoutineRunner::StopEverything() {
  for (auto& state : m_routines) {
    state->running = false;
    state->owner = nullptr;
  }
  if (m_stepping) return;
  // Frames go now: a frame may hold what holds its handle, so dropping the
  // list alone could leave both alive.
  std::vector<std::shared_ptr<RoutineState>> ended;
  ended.swap(m_routines);
  for (auto& s : ended) s->stack.clear();
}

size_t RoutineRunner::RunningCount() const {
  size_t n = 0;
  for (auto& state : m_routines) n += state->running ? 1 : 0;
  return n;
}

void RoutineRunner::Step() {
  m_stepping = true;
  const size_t count = m_routines.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> state = m_routines[i];
    if (state->running && state->suspendedFrame != Time::FrameCount() && ReadyGuarded(*state)) Advance(*state);
  }
  m_stepping = false;
  Sweep();
}

void RoutineRunner::StepEndOfFrame() {
  m_stepping = true;
  const size_t count = m_routines.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineState> state = m_routines[i];
    if (!state->running || !std::holds_alternative<WaitForEndOfFrame>(state->wait)) continue;
    state->wait = std::monostate{};
    Advance(*state);
  }
  m_stepping = false;
  Sweep();
}

void RoutineRunner::Sweep() {
  // Frames of stopped routines are freed here, never while one of them runs;
  // moved out first because a frame's destructors may start or stop routines.
  std::vector<std::shared_ptr<RoutineState>> ended;
  std::erase_if(m_routines, [&](const auto& s) {
    if (s->running) return false;
    ended.push_back(s);
    return true;
  });
  for (auto& s : ended) s->stack.clear();
}

bool RoutineRunner::Ready(RoutineState& state) const {
  return std::visit(
      [&](auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, std::monostate>) {
          return true;
        } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
          return Time::GameTimeAsDouble() >= state.deadline;
        } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
          return Time::RealtimeSinceStartupAsDouble() >= state.deadline;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          return !wait.predicate || wait.predicate();
        } else if constexpr (std::is_same_v<W, WaitWhile>) {
          return !wait.predicate || !wait.predicate();
        } else if constexpr (std::is_same_v<W, RoutineHandle>) {
          return !wait.IsRunning();
        } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
          return false;  // the end-of-frame pass resumes it
        } else {
          return true;  // nested routines are pushed when yielded, never waited on here
        }
      },
      state.wait);
}

bool RoutineRunner::ReadyGuarded(RoutineState& state) {
  try {
    return Ready(state);
  } catch (const std::exception& e) {
    Logger::Write(LogType::Exception, fmt::format("{}: wait condition: {}", OwnerName(state.owner), e.what()));
  } catch (...) {
    Logger::Write(LogType::Exception, fmt::format("{}: wait condition: unknown exception", OwnerName(state.owner)));
  }
  Finish(state);
  return false;
}

void RoutineRunner::Arm(RoutineState& state) {
  if (auto* w = std::get_if<WaitForSeconds>(&state.wait)) {
    state.deadline = Time::GameTimeAsDouble() + w->seconds;
  } else if (auto* r = std::get_if<WaitForSecondsRealtime>(&state.wait)) {
    state.deadline = Time::RealtimeSinceStartupAsDouble() + r->seconds;
  }
}

void RoutineRunner::Finish(RoutineState& state) {
  state.running = false;
  state.owner = nullptr;
}

void RoutineRunner::Advance(RoutineState& state) {
  while (state.running && !state.stack.empty()) {
    bool more = false;
    try {
      more = state.stack.back().MoveNext();
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("{}: {}", OwnerName(state.owner), e.what()));
      Finish(state);
    } catch (...) {
      Logger::Write(LogType::Exception, fmt::format("{}: unknown exception", OwnerName(state.owner)));
      Finish(state);
    }
    if (!state.running) {
      if (!m_stepping) state.stack.clear();
      return;
    }
    if (!more) {
      // A nested routine ended: its parent resumes in the same frame.
      state.stack.pop_back();
      state.wait = std::monostate{};
      continue;
    }
    state.wait = state.stack.back().TakeCurrent();
    if (auto* nested = std::get_if<std::unique_ptr<Routine>>(&state.wait)) {
      Routine child = std::move(**nested);
      state.wait = std::monostate{};
      if (child) state.stack.push_back(std::move(child));
      continue;
    }
    Arm(state);
    state.suspendedFrame = Time::FrameCount();
    return;
  }
  if (state.stack.empty()) Finish(state);
}

}  // namespace engine
