// How a path search ended.
#pragma once

enum class SearchResult {
  Null = 0,
  Failed = 1,
  Success = 2,
  FixPath = 3,  // no path to the target; the path leads to the reachable cell nearest it
  Cancel = 4,   // the agent's request was replaced while the search ran
};
