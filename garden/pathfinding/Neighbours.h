// The order in which the grid searches look at a cell's neighbours: the four
// straight steps, then each diagonal whose two straight sides were passable
// (no corner is cut). visit(dx, dy) looks at one and says whether it is
// passable. Inlined (callers mark their visit always_inline too), each
// call gets its step as constants and the checks fold to their one side.
#pragma once

template <typename Visit>
[[gnu::always_inline]] inline void VisitNeighbours(Visit&& visit) {
  const bool up = visit(0, 1);
  const bool down = visit(0, -1);
  const bool left = visit(-1, 0);
  const bool right = visit(1, 0);
  if (up && right) visit(1, 1);
  if (left && up) visit(-1, 1);
  if (down && right) visit(1, -1);
  if (down && left) visit(-1, -1);
}
