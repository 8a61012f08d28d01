// The grid solvers' contract: Reset, SetDest, then SearchPath, once each; a
// solver serves one search on one thread.
#pragma once

#include <atomic>

class PathData;

class IPath {
 public:
  virtual ~IPath() = default;
  virtual void Reset() = 0;
  // Start and target cells (column, row); useGap is accepted and not used.
  virtual void SetDest(int startX, int startY, int targetX, int targetY, bool useGap) = 0;
  // Runs to the end and fills data. The live id is read before every
  // expansion; once it differs from id the search ends with Cancel.
  virtual void SearchPath(PathData& data, int id, const std::atomic<int>& live) = 0;
};
