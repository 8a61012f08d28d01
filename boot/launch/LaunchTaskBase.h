// The base of the launch tasks: a work runner with a title (a launch-string
// key), a start that takes the queue's two callbacks, an action that can run
// again at any time (after a failure, from a pop-up's retry) and a count of
// retries that has no limit. A task reports to the queue only through the
// done callback, once per successful pass. Main thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "assets/WorkManagerBase.h"
#include "core/ErrorCode.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class LaunchUI;

class LaunchTaskBase : public WorkManagerBase {
 public:
  using DoneHandler = std::function<void(bool isNeedReload)>;
  using ProgressHandler = std::function<void(float progress)>;

  virtual std::string TaskTitle() const { return "LaunchTaskBase"; }
  // Keeps both callbacks, clears the error and runs Action.
  virtual void Start(DoneHandler onDone, ProgressHandler onProgress);
  // Base: drops the works, the routine and the callbacks (Life) of an
  // earlier run. Every task's Action begins with it.
  virtual void Action();
  // Counts the attempt, then Action.
  virtual void Retry();

  // The launch let go of this task: its works stop, and its downloads,
  // checks and pop-ups reach it no more.
  void Abandon();

  int RetryTime() const { return m_retryTime; }
  ErrorCode Error() const { return m_Error; }
  const std::string& ErrorDes() const { return m_ErrorDes; }

 protected:
  // Logs "{title} error:{message}" when the run ended with an error.
  void OnWorkDone() override;

  // MB rounded to 2 decimals, ties to even.
  static float RoundSize(double mb);
  // The launch string of formatKey with the values in the "n" format of the
  // current language's culture; the key when the text is no usable format.
  static std::string FormatSizes(const std::string& formatKey, std::initializer_list<double> values);

  // Sets the error, its message and IsFail.
  void Fail(ErrorCode code, const std::string& msg);
  void Done(bool isNeedReload);
  void Progress(float progress);
  // The launch screens of the running launch.
  static LaunchUI& UI();
  // The task's run: callbacks that may outlive it (downloads, checks,
  // pop-ups) go through Life().Guard and do nothing once the task is gone,
  // abandoned or run again.
  const engine::Lifetime& Life() const { return m_life; }

  DoneHandler m_onDone;
  ProgressHandler m_onProgress;
  ErrorCode m_Error = ErrorCode::SUCCESS;
  std::string m_ErrorDes;
  int m_retryTime = 0;

 private:
  engine::Lifetime m_life;
};

}  // namespace Lumora::GameFramework
