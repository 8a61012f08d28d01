/*
 * Turns uneven frame times into whole steps of one fixed length. Advance adds the frame's time to
 * a carried amount, spends it step by step on the registered callbacks, and leaves the remainder
 * for the next frame. The callbacks, the interval and the carried time are one static state shared
 * by all callers.
 */
#include "engine/FixedStep.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {
namespace {

struct Entry {
  int id = 0;
  std::string owner;
  // Shared, so copying the list for a round copies pointers, and a callback that removes itself
  // stays alive until it returns.
  std::shared_ptr<std::function<void()>> run;
};

struct State {
  float deltaTime = FixedStep::kDefaultDeltaTime;
  double carried = 0.0;
  int nextId = 1;
  std::vector<Entry> entries;
};

State& S() {
  static State state;
  return state;
}

void RunOne(const Entry& e) {
  try {
    (*e.run)();
  } catch (const std::exception& ex) {
    Debug::LogError(fmt::format("{}.FixedUpdate: {}", e.owner.empty() ? "fixed step" : e.owner, ex.what()));
  } catch (...) {
    Debug::LogError(fmt::format("{}.FixedUpdate: unknown exception", e.owner.empty() ? "fixed step" : e.owner));
  }
}

}  // namespace

float FixedStep::DeltaTime() { return S().deltaTime; }

void FixedStep::SetDeltaTime(float seconds) {
  if (seconds > 0.0f) S().deltaTime = seconds;
}

int FixedStep::Add(std::function<void()> step, std::string owner) {
  State& s = S();
  const int id = s.nextId++;
  s.entries.push_back({id, std::move(owner), std::make_shared<std::function<void()>>(std::move(step))});
  return id;
}

void FixedStep::Remove(int id) {
  std::erase_if(S().entries, [id](const Entry& e) { return e.id == id; });
}

int FixedStep::Count() { return static_cast<int>(S().entries.size()); }

void FixedStep::Advance(float dt) {
  State& s = S();
  if (dt > 0.0f) s.carried += dt;
  const double step = s.deltaTime;
  int steps = 0;
  // A small tolerance: sixty frames of 1/60 s fill fifty steps of 0.02 s.
  while (s.carried + 1e-6 >= step) {
    // With steps of 0.02 s, a frame of 0.2 s runs eight and drops the remaining 0.04 s.
    if (steps == kMaxStepsPerFrame) {
      s.carried = 0.0;
      break;
    }
    s.carried -= step;
    ++steps;
    // Time is spent even without callbacks, so one added later meets no backlog.
    if (s.entries.empty()) continue;
    // A step may add or remove steps: this round runs those still there.
    const std::vector<Entry> round = s.entries;
    for (const Entry& e : round) {
      const bool present =
          std::any_of(s.entries.begin(), s.entries.end(), [&](const Entry& other) { return other.id == e.id; });
      if (present) RunOne(e);
    }
  }
  // The tolerance can take the last step slightly early and leave a tiny negative carry.
  if (s.carried < 0.0) s.carried = 0.0;
}

void FixedStep::Reset() {
  State& s = S();
  s.deltaTime = kDefaultDeltaTime;
  s.carried = 0.0;
  // nextId is kept, so an id from before the reset cannot match a newer entry.
  s.entries.clear();
}

}  // namespace engine
