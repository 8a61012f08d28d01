#include "core/TaskManager.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

Task::Task(int id, engine::Routine routine) : m_taskID(id), m_coroutine(std::move(routine)) {
  if (!s_behaviour) engine::Debug::LogError("Task must be init before use!!");
}

void Task::Start() {
  engine::Behaviour* host = s_behaviour.Get();
  if (!host) {
    engine::Debug::LogError("Task must be init before use!!");
    return;
  }
  m_bRunning = true;
  m_handle = host->StartCoroutine(Wrapper(shared_from_this()));
  if (!m_handle) m_bRunning = false;  // an inactive host refused it (and logged why)
}

engine::Routine Task::Wrapper(std::shared_ptr<Task> self) {
  // Runs when the frame goes, also when the routine throws (the runner logs
  // it) or the host's routines are stopped: the task never stays behind.
  struct Leave {
    Task& task;
    ~Leave() {
      task.m_bRunning = false;
      TaskManager::Forget(task);
    }
  } leave{*self};
  co_yield nullptr;
  while (self->m_bRunning) {
    if (!self->m_coroutine || !self->m_coroutine.MoveNext()) break;
    co_yield self->m_coroutine.TakeCurrent();
  }
}

void TaskManager::Forget(const Task& task) {
  if (!Exists()) return;  // torn down first; nothing to forget
  auto& tasks = Instance().m_dicTask;
  if (auto it = tasks.find(task.TaskID()); it != tasks.end() && it->second.get() == &task) tasks.erase(it);
}

int TaskManager::Create(engine::Routine routine, bool autoStart) {
  const int id = m_taskID++;
  auto task = std::make_shared<Task>(id, std::move(routine));
  if (autoStart) task->Start();
  m_dicTask[id] = task;
  return id;
}

std::shared_ptr<Task> TaskManager::CreateEx(engine::Routine routine) {
  const int id = Create(std::move(routine), true);
  return m_dicTask[id];
}

void TaskManager::StopTask(int id) {
  if (auto it = m_dicTask.find(id); it != m_dicTask.end()) it->second->Stop();
}

void TaskManager::Clean() {
  for (auto& [id, task] : m_dicTask) task->Stop();
  m_dicTask.clear();
}

}  // namespace Lumora::GameFramework
