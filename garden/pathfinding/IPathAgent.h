// What a PathManager knows of an agent: what a request copies of it, the
// search id a running search polls, and the hand-backs of the results. The
// manager calls all of it on the main thread; only the atomic behind
// LiveSearchID is read from a worker.
#pragma once

#include <atomic>
#include <memory>

#include "engine/Lifetime.h"
#include "garden/pathfinding/PathMethod.h"

class EmptyData;
class PathData;

class IPathAgent {
 public:
  // What a request copies of the agent besides its free areas.
  struct Settings {
    PathMethod method = PathMethod::Astar;
    bool isFix = true;
    bool isPierce = true;
    bool isGap = true;
  };

  virtual ~IPathAgent() = default;

  // The id of the latest request, and the atomic it lives in: a search
  // keeps the atomic, so it outlives the agent.
  virtual int SearchID() const = 0;
  virtual std::shared_ptr<const std::atomic<int>> LiveSearchID() const = 0;
  virtual Settings SearchSettings() const = 0;
  // In path cells; a request copies them only when there are any.
  virtual const EmptyData& FreeAreas() const = 0;
  // Expires with the agent: a threaded result that arrives later is dropped.
  virtual engine::LifetimeWatch AgentWatch() const = 0;

  virtual void OnHandleResult(const PathData& data) = 0;
  virtual void OnHandleResultTree(const PathData* data) = 0;
  virtual void OnHandleResultPoints(const PathData* data) = 0;

  // PathManager::ResetPath asks again for agents that search or walk.
  virtual bool IsSearchOrPathing() const = 0;
  virtual void ResetPath() = 0;
};
