// The first scene the engine loads: the entry component and its switches.
#pragma once

namespace cobalt_app {

inline constexpr const char* kFirstSceneName = "Main";

void RegisterFirstScene();

}  // namespace cobalt_app
