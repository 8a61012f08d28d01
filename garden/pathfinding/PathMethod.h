// The grid solver a request asks for. Bstar has no solver: such a request fails.
#pragma once

enum class PathMethod {
  Astar = 0,
  Simple = 1,
  Bstar = 2,
};
