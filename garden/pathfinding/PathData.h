// One search request and its result, handed to the agent. Positions are
// garden coordinates, cells path cells (column, row).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/Point.h"
#include "garden/pathfinding/SearchResult.h"

class PathData {
 public:
  PathData() = default;
  PathData(int sx, int sz, int tx, int tz, bool fix, int id, std::shared_ptr<const EmptyData> empty);

  SearchResult mResult = SearchResult::Null;
  std::vector<Point> mGrid;             // corner cells, start to target
  std::vector<engine::Vector3> mPaths;  // the points an agent walks through
  std::string mLog;
  int startX = 0, startZ = 0, targetX = 0, targetZ = 0;
  bool isFix = false;
  int searchID = 0;
  // The requester's free areas as they were when the request was made; none
  // when it had none.
  std::shared_ptr<const EmptyData> emptyData;
  int64_t costTime = 0;
  float beginX = 0, beginZ = 0;
  float endX = 0, endZ = 0;
  int endIndex = 0;
  float pathLength = -1.0f;

  // Horizontal length from the begin position through every point (summed
  // in double); -1, not stored, without points.
  float GetPathLength();
};
