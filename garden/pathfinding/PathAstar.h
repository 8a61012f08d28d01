// The A* solver of PathMethod::Astar: the blocked start area is flooded once,
// at the start of SearchPath, with the request's free areas known.
#pragma once

#include "garden/pathfinding/PathSolverBase.h"

class PathAstar final : public PathSolverBase {
 public:
  using PathSolverBase::PathSolverBase;

 protected:
  void BeforeSearch() override { InitPierce(); }

 private:
  void InitPierce() { FloodPierce(true); }
};
