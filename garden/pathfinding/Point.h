// A path cell: x the column (along the garden's x), y the row (along z),
// both counted from the grid's origin corner.
#pragma once

struct Point {
  int x = 0;
  int y = 0;
  Point() = default;
  Point(int px, int py) : x(px), y(py) {}
  bool operator==(const Point&) const = default;
};
