// The free areas of one agent, in path units: the agent may enter them
// whatever the grids say. Both ends of each range are inclusive, so an area
// of width W covers W + 1 columns.
#pragma once

#include <vector>

class EmptyData {
 public:
  struct EmptyGrid {
    float X = 0, Z = 0, Width = 0, Height = 0;
    EmptyGrid() = default;
    EmptyGrid(float x, float z, float w, float h) : X(x), Z(z), Width(w), Height(h) {}
    // z a path row, x a path column.
    bool IsInEmptyGrid(float z, float x) const { return X <= x && x <= X + Width && Z <= z && z <= Z + Height; }
  };

  std::vector<EmptyGrid> emptyGrids;

  int Count() const { return static_cast<int>(emptyGrids.size()); }
  void AddEmptyGrid(float x, float z, float width, float height) { emptyGrids.emplace_back(x, z, width, height); }
  void ClearEmptyGrid() { emptyGrids.clear(); }
  bool IsInEmptyGrid(float z, float x) const {
    for (const EmptyGrid& g : emptyGrids) {
      if (g.IsInEmptyGrid(z, x)) return true;
    }
    return false;
  }
};
