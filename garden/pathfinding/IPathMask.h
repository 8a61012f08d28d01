// What a PathManager drives of the debug view its ShowMask links. The view
// takes what it draws (the grids and their size) from the manager itself, so
// the manager needs nothing of the view but this.
#pragma once

#include "engine/Lifetime.h"

class PathManager;

class IPathMask {
 public:
  virtual ~IPathMask() = default;

  // Linked by mgr: the view keeps mgr's current grids and sizes itself to them.
  virtual void Link(PathManager& mgr) = 0;
  // mgr is going away: a view still linked to it forgets it.
  virtual void Unlink(const PathManager& mgr) = 0;
  // The whole view redrawn from the grids it keeps.
  virtual void FillMask() = 0;
  // Expires with the view; the manager then has none linked.
  virtual engine::LifetimeWatch MaskWatch() const = 0;
};
