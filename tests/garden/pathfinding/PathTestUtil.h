// Grids drawn as text for the path finding tests ('#' blocked, anything else
// walkable; the first line is row 0), at one path cell per garden cell, and
// the checks every found path must pass.
#pragma once


#include <algorithm>
#include <cmath>
#include <queue>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "garden/pathfinding/PathManager.h"

namespace path_testing {

inline void Draw(PathManager& mgr, const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = h ? static_cast<int>(rows[0].size()) : 0;
  mgr.Init(0, 0, w, h, 1);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) mgr.SetOneItem(r, c, rows[static_cast<size_t>(r)][static_cast<size_t>(c)] != '#');
  }
}

// Seeded random grid with that share of blocked cells.
inline std::vector<std::string> RandomRows(int size, double blocked, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
  for (auto& row : rows) {
    for (char& c : row) c = u(rng) < blocked ? '#' : '.';
  }
  return rows;
}

// A seeded maze: passages on odd cells, walls between, carved depth-first,
// then a few extra openings so that there is more than one way.
inline std::vector<std::string> MazeRows(int size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> rows(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '#'));
  auto at = [&](int x, int y) -> char& { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; };
  std::vector<std::pair<int, int>> stack{{1, 1}};
  at(1, 1) = '.';
  const int dirs[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    int order[4] = {0, 1, 2, 3};
    std::shuffle(order, order + 4, rng);
    bool moved = false;
    for (int k : order) {
      const int nx = x + dirs[k][0], ny = y + dirs[k][1];
      if (nx <= 0 || ny <= 0 || nx >= size - 1 || ny >= size - 1 || at(nx, ny) == '.') continue;
      at(x + dirs[k][0] / 2, y + dirs[k][1] / 2) = '.';
      at(nx, ny) = '.';
      stack.emplace_back(nx, ny);
      moved = true;
      break;
    }
    if (!moved) stack.pop_back();
  }
  std::uniform_int_distribution<int> cell(1, size - 2);
  for (int i = 0; i < size * size / 50; ++i) at(cell(rng), cell(rng)) = '.';
  return rows;
}

inline bool Open(const std::vector<std::string>& rows, int x, int y) {
  return y >= 0 && x >= 0 && y < static_cast<int>(rows.size()) && x < static_cast<int>(rows[0].size()) &&
         rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#';
}

// The corner cells expanded into unit steps: every step passable, no
// diagonal past a blocked straight neighbour. Returns the length, or -1.
inline double CheckCorners(const std::vector<std::string>& rows, const std::vector<Point>& corners) {
  double length = 0;
  for (size_t i = 1; i < corners.size(); ++i) {
    Point p = corners[i - 1];
    const Point q = corners[i];
    const int dx = (q.x > p.x) - (q.x < p.x), dy = (q.y > p.y) - (q.y < p.y);
    if (!(std::abs(q.x - p.x) == std::abs(q.y - p.y) || q.x == p.x || q.y == p.y)) return -1;
    while (!(p == q)) {
      if (dx != 0 && dy != 0 && (!Open(rows, p.x + dx, p.y) || !Open(rows, p.x, p.y + dy))) return -1;
      p = Point(p.x + dx, p.y + dy);
      if (!Open(rows, p.x, p.y)) return -1;
      length += (dx != 0 && dy != 0) ? 1.4142135 : 1.0;
    }
  }
  return length;
}

// A plain Dijkstra with the solvers' neighbour rule and costs: the optimal
// length, or -1 when the target cannot be reached.
inline double Dijkstra(const std::vector<std::string>& rows, Point s, Point t) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::vector<double> dist(static_cast<size_t>(w * h), 1e300);
  using Item = std::pair<double, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[static_cast<size_t>(s.x + s.y * w)] = 0;
  open.emplace(0.0, s.x + s.y * w);
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    if (d > dist[static_cast<size_t>(i)]) continue;
    const int x = i % w, y = i / w;
    if (x == t.x && y == t.y) return d;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        if (!Open(rows, x + dx, y + dy)) continue;
        if (dx && dy && (!Open(rows, x + dx, y) || !Open(rows, x, y + dy))) continue;
        const double nd = d + ((dx && dy) ? 1.4142135 : 1.0);
        const size_t ni = static_cast<size_t>(x + dx + (y + dy) * w);
        if (nd < dist[ni]) {
          dist[ni] = nd;
          open.emplace(nd, static_cast<int>(ni));
        }
      }
    }
  }
  return -1;
}

}  // namespace path_testing
