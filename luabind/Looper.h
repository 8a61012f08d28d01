// The per-frame driver: a component that beats the state's "UpdateBeat"
// (scaled and unscaled frame time) each frame, "LateUpdateBeat" each late
// frame and "FixedUpdateBeat" (the fixed step) each physics step, and runs
// the state's dead-reference sweeps. The beat tables come from the base
// script; when one is missing the driver says so and removes itself.
#pragma once

#include <memory>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "luabind/Error.h"
#include "luabind/State.h"

namespace cobalt::lua {

class Looper : public engine::Behaviour {
 public:
  static constexpr const char* kUpdateBeat = "UpdateBeat";
  static constexpr const char* kLateUpdateBeat = "LateUpdateBeat";
  static constexpr const char* kFixedUpdateBeat = "FixedUpdateBeat";

  std::string TypeName() const override { return "LuaLooper"; }

  // Points the driver at a state and takes its beat tables. False (and the
  // driver is destroyed at the end of the frame) when one is missing.
  bool SetState(State* state) {
    m_anchor = state ? state->Anchor() : nullptr;
    m_update = m_late = m_fixed = nullptr;
    if (!state || !state->IsOpen()) return false;
    m_update = state->GetTable(kUpdateBeat);
    m_late = state->GetTable(kLateUpdateBeat);
    m_fixed = state->GetTable(kFixedUpdateBeat);
    if (!m_update || !m_late || !m_fixed) {
      m_update = m_late = m_fixed = nullptr;
      engine::Object::Destroy(this);
      return false;
    }
    return true;
  }
  bool HasState() const { return m_anchor && m_anchor->L; }

  // The physics step; our engine has none, so its owner calls it.
  void FixedUpdate(float fixedStep) {
    if (!enabled() || !HasState()) return;
    Beat(m_fixed, fixedStep);
  }

 protected:
  void Update() override {
    if (!HasState()) return;
    const AnchorPtr anchor = m_anchor;
    Beat(m_update, engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
    if (anchor->L) anchor->owner->ReleaseCollected();
  }
  void LateUpdate() override {
    if (!HasState()) return;
    const AnchorPtr anchor = m_anchor;
    Beat(m_late);
    if (anchor->L) anchor->owner->StepCollect();
  }

 private:
  // A beat may stop the state or destroy this driver with its host (the
  // entry component's object): the table is held for the call, the anchor by
  // the caller, and nothing of the driver is read after it.
  template <typename... Args>
  static void Beat(std::shared_ptr<Table> beat, const Args&... args) {
    if (!beat) return;
    try {
      beat->Call(args...);
    } catch (const LuaException& e) {
      engine::Debug::LogError(fmt::format("[LuaLooper] {}", e.Describe()));
    }
  }

  AnchorPtr m_anchor;
  std::shared_ptr<Table> m_update;
  std::shared_ptr<Table> m_late;
  std::shared_ptr<Table> m_fixed;
};

}  // namespace cobalt::lua
