// The A* solver of PathMethod::Simple: the blocked start area is flooded at
// the end of every SetDest, so the first pass does it before the free areas
// are known (a start the grids block counts as blocked, even in a free area).
#pragma once

#include "garden/pathfinding/PathSolverBase.h"

class PathSimple final : public PathSolverBase {
 public:
  using PathSolverBase::PathSolverBase;

 protected:
  void AfterSetDest() override { CheckPierce(); }

 private:
  void CheckPierce() { FloodPierce(false); }
};
