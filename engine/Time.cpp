#include "engine/Time.h"

namespace engine {

Time::State Time::s_state;

float Time::TimeScale() { return s_state.timeScale; }
void Time::SetTimeScale(float scale) { s_state.timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::GameTime() { return static_cast<float>(s_state.gameTime); }
double Time::GameTimeAsDouble() { return s_state.gameTime; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(s_state.gameTime - s_state.levelLoadTime); }
float Time::UnscaledTime() { return static_cast<float>(s_state.unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
double Time::RealtimeSinceStartupAsDouble() {
  return s_state.clock ? s_state.clock->Now() - s_state.clockOrigin : 0.0;
}
int Time::FrameCount() { return s_state.frameCount; }

}  // namespace engine
