// The search node of the grid solvers and the nearest-point flood. The heap
// keeps the greatest node on top, and the node with the smaller F (then,
// within 0.01, the smaller H) is the greater.
#pragma once

#include <cmath>

#include "core/Heap.h"

class PathNode : public IHeapItem<PathNode> {
 public:
  static constexpr float MinFloat = 0.01f;

  int x = 0, y = 0;
  float F = 0, G = 0, H = 0;
  PathNode* parent = nullptr;

  int GetHeapIndex() const { return HeapIndex; }
  void SetHeapIndex(int index) { HeapIndex = index; }

  void Init(float px, float py, float h, float g) {
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    parent = nullptr;
    G = g;
    H = h;
    F = h + g;
  }
  void Reset(float g, PathNode* p) {
    parent = p;
    G = g;
    F = H + g;
  }
  void SetParent(PathNode* p) { parent = p; }

  int CompareTo(const PathNode& other) const { return CompareKeys(F, H, other.F, other.H); }

  // CompareTo on the keys alone, for the open lists that keep them by value.
  static int CompareKeys(float f, float h, float otherF, float otherH) {
    float d = f - otherF;
    if (std::fabs(d) <= MinFloat) {
      d = h - otherH;
      if (std::fabs(d) <= MinFloat) return 0;
    }
    return d > 0 ? -1 : 1;
  }
};
