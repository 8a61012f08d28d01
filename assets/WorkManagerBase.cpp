#include "assets/WorkManagerBase.h"

#include <algorithm>

#include "core/Debuger.h"
#include "core/Loom.h"
#include "core/TaskManager.h"

namespace Lumora::GameFramework {

WorkManagerBase::~WorkManagerBase() { StopRoutine(); }

void WorkManagerBase::AddWork(std::shared_ptr<WorkBase> work) { m_works.push_back(std::move(work)); }

void WorkManagerBase::StopRoutine() {
  m_run.Renew();
  if (m_taskIndex != -1 && TaskManager::Exists()) {
    TaskManager::Instance().StopTask(m_taskIndex);
    TaskManager::Instance().RemoveTask(m_taskIndex);
  }
  m_taskIndex = -1;
}

void WorkManagerBase::StartWork() {
  StopRoutine();
  IsFail = false;
  m_doneNum = 0;
  m_totalCnt = static_cast<int>(m_works.size());
  m_currIdx = 0;
  m_maxThread = m_works.empty() ? 1 : std::min(Loom::maxThreads, m_totalCnt);
  m_taskIndex = TaskManager::Instance().Create(DoWork(m_run.Watch()), true);
}

void WorkManagerBase::CleanWork() {
  StopRoutine();
  for (auto& work : m_working) work->Dispose();
  for (auto& work : m_works) work->Dispose();
  m_working.clear();
  m_works.clear();
}

engine::Routine WorkManagerBase::DoWork(engine::LifetimeWatch run) {
  for (;;) {
    // Collect, newest first. Callbacks may clean or restart the run.
    for (size_t i = m_working.size(); i-- > 0;) {
      if (run.Expired()) co_return;
      if (i >= m_working.size()) continue;
      std::shared_ptr<WorkBase> work = m_working[i];
      if (work->IsFinish) {
        ++m_doneNum;
        OnChildWorkDone(work->ErrorCode, work->ErrorMsg, work->Data);
        if (run.Expired()) co_return;
        work->Dispose();
        if (auto it = std::find(m_working.begin(), m_working.end(), work); it != m_working.end()) m_working.erase(it);
      } else {
        OnChildWorkProgress(work->Progress);
        if (run.Expired()) co_return;
        work->Update();
      }
    }
    if (run.Expired()) co_return;
    // A run without works has nothing left to do: report it as complete.
    OnWorkProgress(m_totalCnt > 0 ? static_cast<float>(m_doneNum) / static_cast<float>(m_totalCnt) : 1.0f);
    if (run.Expired()) co_return;
    if (IsFail) {
      m_taskIndex = -1;
      co_return;
    }
    if (m_doneNum >= m_totalCnt) {
      m_taskIndex = -1;
      OnWorkDone();
      co_return;
    }
    int free = m_maxThread - static_cast<int>(m_working.size());
    while (free > 0 && m_currIdx < m_totalCnt && m_currIdx < static_cast<int>(m_works.size())) {
      std::shared_ptr<WorkBase> work = m_works[static_cast<size_t>(m_currIdx)];
      ++m_currIdx;
      m_working.push_back(work);
      work->Run();
      if (run.Expired()) co_return;
      --free;
    }
    co_yield nullptr;
  }
}

void WorkManagerBase::OnChildWorkProgress(float) {}

void WorkManagerBase::OnChildWorkDone(GameFramework::ErrorCode code, const std::string& msg, const std::any&) {
  if (code == GameFramework::ErrorCode::SUCCESS) return;
  if (msg == "Request timeout" || msg == "No Internet Connection" || msg == "Cannot resolve destination host") return;
  Debuger::LogError(std::string("WorkManagerBase Error:") + ErrorCodeName(code) + "," + msg);
}

void WorkManagerBase::OnWorkProgress(float) {}

void WorkManagerBase::OnWorkDone() {}

}  // namespace Lumora::GameFramework
