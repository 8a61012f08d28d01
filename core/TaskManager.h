// Frame-stepped routines registered under integer ids from 1, all hosted by
// one component (the entry component); stopped by id or all at a restart.
#pragma once

#include <map>
#include <memory>

#include "core/Singleton.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace Lumora::GameFramework {

class Task : public std::enable_shared_from_this<Task> {
 public:
  // The host on which every routine runs; set by TaskManager::Init.
  static inline engine::Ref<engine::Behaviour> s_behaviour;

  // Logs "Task must be init before use!!" when no host has been set.
  Task(int id, engine::Routine routine);
  // Starts the wrapper routine; the wrapped routine's first step comes next frame.
  // However the wrapper ends (the routine done, stopped or thrown, the host
  // destroyed), the task leaves the task table.
  void Start();
  // The wrapper ends at its next step without advancing the routine again.
  void Stop() { m_bRunning = false; }
  int TaskID() const { return m_taskID; }
  bool IsRunning() const { return m_bRunning; }
  const engine::RoutineHandle& Coroutine() const { return m_handle; }

 private:
  static engine::Routine Wrapper(std::shared_ptr<Task> self);

  int m_taskID;
  engine::Routine m_coroutine;
  bool m_bRunning = false;
  engine::RoutineHandle m_handle;
};

class TaskManager : public Singleton<TaskManager> {
 public:
  void Init(engine::Behaviour* host) { Task::s_behaviour = host; }
  int Create(engine::Routine routine, bool autoStart = true);
  std::shared_ptr<Task> CreateEx(engine::Routine routine);
  void StopTask(int id);
  // Unregisters without stopping.
  void RemoveTask(int id) { m_dicTask.erase(id); }
  void Clean();
  bool Has(int id) const { return m_dicTask.count(id) != 0; }
  size_t Count() const { return m_dicTask.size(); }

 private:
  friend class Task;
  // Drops the task's entry when the table still holds this very task.
  static void Forget(const Task& task);

  int m_taskID = 1;
  std::map<int, std::shared_ptr<Task>> m_dicTask;
};

}  // namespace Lumora::GameFramework
