// Runs a list of works, at most Loom::maxThreads at once, from one frame
// routine: each step collects finished works (newest first), steps the
// running ones, reports progress, ends when all are done or IsFail is set,
// and starts the next works in the order added. Base of the launch tasks.
// Main thread.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "assets/WorkBase.h"
#include "core/ErrorCode.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"

namespace Lumora::GameFramework {

class WorkManagerBase {
 public:
  WorkManagerBase() = default;
  WorkManagerBase(const WorkManagerBase&) = delete;
  WorkManagerBase& operator=(const WorkManagerBase&) = delete;
  // Stops the driving routine, which refers to this object.
  virtual ~WorkManagerBase();

  void AddWork(std::shared_ptr<WorkBase> work);
  // Resets the run and starts the driving routine (stopping one still running).
  void StartWork();
  // Stops and forgets the driving routine, disposes every work, empties the lists.
  void CleanWork();

  // Set by a subclass to end the run early; cleared by StartWork.
  bool IsFail = false;

 protected:
  virtual void OnChildWorkProgress(float progress);
  // Logs failures other than the common network messages.
  virtual void OnChildWorkDone(GameFramework::ErrorCode code, const std::string& msg, const std::any& data);
  virtual void OnWorkProgress(float progress);
  virtual void OnWorkDone();

  std::vector<std::shared_ptr<WorkBase>> m_works;
  std::vector<std::shared_ptr<WorkBase>> m_working;
  int m_totalCnt = 1;
  int m_currIdx = 0;
  int m_maxThread = 1;
  int m_doneNum = 0;
  int m_taskIndex = -1;

 private:
  engine::Routine DoWork(engine::LifetimeWatch run);
  void StopRoutine();
  // Renewed whenever a run starts or is cleaned, so a routine of an earlier
  // run stops at its next chance.
  engine::Lifetime m_run;
};

}  // namespace Lumora::GameFramework
