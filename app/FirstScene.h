// The first scene the engine loads. Until the entry component arrives it
// holds a component that reports its life cycle.
#pragma once

namespace cobalt_app {

inline constexpr const char* kFirstSceneName = "Main";

void RegisterFirstScene();

}  // namespace cobalt_app
