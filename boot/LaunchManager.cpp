/*
 * Runs a launch as a queue that advances itself: each task's completion callback reaches
 * OnNextTask, which starts the next task or, with the queue empty, ends the launch through Finish.
 * Launch fills the queue and puts up the screens; Reset clears both. Because these calls can come
 * from inside a task's or a screen's own callback, replaced objects are parked in the retired
 * lists and let go by the next Launch. s_current follows m_ui, so the static UI() can reach the
 * screens without an instance.
 */
#include "boot/LaunchManager.h"

#include "boot/launch/CheckAppVersion.h"
#include "boot/launch/CheckAssets.h"
#include "boot/launch/CheckHotFix.h"
#include "boot/launch/DownloadHotFix.h"
#include "boot/launch/DownloadSplitAsset.h"
#include "boot/launch/LaunchPanelsUI.h"
#include "boot/launch/LaunchTaskBase.h"
#include "boot/launch/LaunchUI.h"
#include "core/TaskManager.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "platform/sdk/SDKTraceDataHelper.h"

namespace Lumora::GameFramework {

namespace {

LaunchManager::UIFactory& Factory() {
  static LaunchManager::UIFactory factory;
  return factory;
}

// Between launches, and for a launch whose factory made nothing.
LaunchUI& IdleUI() {
  static LaunchLogUI ui;
  return ui;
}

LaunchUI* s_current = nullptr;

std::vector<std::shared_ptr<LaunchTaskBase>> DefaultTasks() {
  return {std::make_shared<CheckAppVersion>(), std::make_shared<CheckAssets>(), std::make_shared<CheckHotFix>(),
          std::make_shared<DownloadHotFix>(), std::make_shared<DownloadSplitAsset>()};
}

// One frame after its creation, then every frame: once the switch panel is
// closed, the launch ends.
engine::Routine WaitSwitch(LaunchManager* manager) {
  for (;;) {
    co_yield nullptr;
    if (!manager->isInSwitch()) break;
  }
  SDKTraceDataHelper::TraceData_Launch("LaunchFinish_Wait_Switch");
  manager->OnSwitchClosed();
}

}  // namespace

void LaunchManager::SetUIFactory(UIFactory factory) { Factory() = std::move(factory); }

LaunchUI& LaunchManager::UI() { return s_current ? *s_current : IdleUI(); }

LaunchManager::LaunchManager() = default;

LaunchManager::~LaunchManager() {
  // The handler captures this and must not outlive it; with no engine left there is nothing to
  // remove it from.
  if (m_sceneLoadedId != 0 && engine::Engine::Current()) engine::SceneManager::RemoveSceneLoaded(m_sceneLoadedId);
  Reset();
}

void LaunchManager::LoadLaunch(std::function<void()> onLoaded) {
  Reset();
  m_onLaunchLoaded = std::move(onLoaded);
  // A second LoadLaunch before the scene has arrived replaces the first handler, so only the later
  // onLoaded runs.
  if (m_sceneLoadedId != 0) engine::SceneManager::RemoveSceneLoaded(m_sceneLoadedId);
  m_sceneLoadedId = engine::SceneManager::AddSceneLoaded([this](engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.Name() != kLaunchSceneName) return;
    engine::SceneManager::RemoveSceneLoaded(m_sceneLoadedId);
    m_sceneLoadedId = 0;
    // A copy, because the callback can run the whole launch and end in Reset, which clears
    // m_onLaunchLoaded while it is still executing.
    const auto onLaunchLoaded = m_onLaunchLoaded;
    if (onLaunchLoaded) onLaunchLoaded();
  });
  // A build without launch content still gets an (empty) launch scene.
  if (!engine::SceneManager::HasScene(kLaunchSceneName)) {
    engine::SceneManager::RegisterScene(kLaunchSceneName, [](engine::Scene&) {});
  }
  engine::SceneManager::LoadScene(kLaunchSceneName, engine::LoadSceneMode::Single);
}

void LaunchManager::Launch(std::function<void(bool)> onDone) {
  m_retiredTasks.clear();
  m_retiredUI.clear();
  m_ui = Factory() ? Factory()() : std::make_unique<LaunchPanelsUI>();
  if (!m_ui) m_ui = std::make_unique<LaunchLogUI>();
  s_current = m_ui.get();
  if (m_isShowBtnSwitch) m_ui->ShowSwitchClickAction([this] { LoadSwitchPanel(); });
  m_onDone = std::move(onDone);
  m_isNeedReload = false;
  m_tasksQueue.clear();
  for (auto& task : CreateTasks ? CreateTasks() : DefaultTasks()) m_tasksQueue.push_back(std::move(task));
  // Set before the first task starts: a task may finish inside its own Start, and OnNextTask
  // ignores answers while this is false.
  m_running = true;
  if (m_tasksQueue.empty()) {
    OnNextTask(false);
  } else {
    StartNext();
  }
}

void LaunchManager::StartNext() {
  // The finished task may still be on the stack.
  if (m_current) {
    m_current->Abandon();
    m_retiredTasks.push_back(std::move(m_current));
  }
  m_current = std::move(m_tasksQueue.front());
  m_tasksQueue.pop_front();
  // Start may finish at once and re-enter StartNext, which moves m_current on to the next task.
  // The one started here then stays alive in m_retiredTasks.
  LaunchTaskBase* task = m_current.get();
  UI().OnChangeTaskName(task->TaskTitle());
  task->Start([this](bool isNeedReload) { OnNextTask(isNeedReload); },
              [this](float progress) { OnProgressTask(progress); });
}

void LaunchManager::OnNextTask(bool isNeedReload) {
  // Drops an answer that arrives after Finish or Reset, which could otherwise run Finish a second
  // time.
  if (!m_running) return;
  // One yes is enough: the answers false, true, false give true.
  m_isNeedReload = m_isNeedReload || isNeedReload;
  if (!m_tasksQueue.empty()) {
    StartNext();
    return;
  }
  if (isInSwitch()) {
    // m_running stays true while the panel is open, and the stored id keeps a repeated answer from
    // creating a second wait.
    if (m_switchWaitTask == 0) m_switchWaitTask = TaskManager::Instance().Create(WaitSwitch(this), true);
    return;
  }
  SDKTraceDataHelper::TraceData_Launch("LaunchFinish_Without_Switch");
  Finish();
}

void LaunchManager::OnSwitchClosed() {
  // Cleared before Finish, since onDone may call Reset, which would otherwise stop and remove the
  // very task this call runs in.
  m_switchWaitTask = 0;
  Finish();
}

void LaunchManager::Finish() {
  m_running = false;
  // A copy, because onDone may call Reset, as the entry component does, and that clears m_onDone
  // during the call.
  const auto onDone = m_onDone;
  if (onDone) onDone(m_isNeedReload);
}

void LaunchManager::OnProgressTask(float progress) { UI().OnProgress(progress); }

bool LaunchManager::isInSwitch() const { return m_ui && m_ui->IsInSwitch(); }

void LaunchManager::LoadSwitchPanel() { UI().LoadSwitchPanel(); }

void LaunchManager::Retire() {
  if (m_current) {
    m_current->Abandon();
    m_retiredTasks.push_back(std::move(m_current));
  }
  if (m_ui) {
    m_ui->Close();
    m_retiredUI.push_back(std::move(m_ui));
  }
  s_current = nullptr;
}

void LaunchManager::Reset() {
  // Reset also runs from the destructor, when the task manager may be gone already; Exists is
  // asked first so that Instance is not called then.
  if (m_switchWaitTask != 0 && TaskManager::Exists()) {
    TaskManager::Instance().StopTask(m_switchWaitTask);
    TaskManager::Instance().RemoveTask(m_switchWaitTask);
  }
  m_switchWaitTask = 0;
  Retire();
  m_tasksQueue.clear();
  m_isNeedReload = false;
  m_isShowBtnSwitch = false;
  m_running = false;
  m_onDone = nullptr;
  m_onLaunchLoaded = nullptr;
}

}  // namespace Lumora::GameFramework
