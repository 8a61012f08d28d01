// Frame time as the game reads it, and the clocks behind real time.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Source of real time. The executable uses the steady clock; tests use a
// scripted clock that the engine advances by each frame's step.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds from an arbitrary origin
  // Called by Engine::Tick with the frame's step; only a scripted clock moves.
  virtual void OnTick(double /*dt*/) {}
};

class SteadyClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class ScriptedClock final : public Clock {
 public:
  double Now() const override { return m_now; }
  void OnTick(double dt) override { m_now += dt; }
  void Advance(double seconds) { m_now += seconds; }

 private:
  double m_now = 0.0;
};

// Per-frame time values; read anywhere on the main thread. The two frame
// times are read inline: per-frame passes read them for every object.
class Time {
 public:
  static float DeltaTime() { return s_state.deltaTime; }  // scaled frame time
  // Frame time unaffected by the time scale.
  static float UnscaledDeltaTime() { return s_state.unscaledDeltaTime; }
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float GameTime();  // scaled time since start-up (the sum of DeltaTime)
  static double GameTimeAsDouble();
  static float UnscaledTime();
  static float RealtimeSinceStartup();  // from the clock, unaffected by scale or pause
  static double RealtimeSinceStartupAsDouble();
  static int FrameCount();
  // Scaled time since the last single scene load finished (since start-up
  // before any).
  static float TimeSinceLevelLoad();

 private:
  friend class Engine;
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    int frameCount = 0;
    const Clock* clock = nullptr;
    double clockOrigin = 0.0;
    double levelLoadTime = 0.0;
  };
  static State s_state;
};

}  // namespace engine
