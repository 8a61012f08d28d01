#include "assets/DownloadScheduler.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>

#include "assets/DownloadTask.h"
#include "assets/DownloadWorkBase.h"
#include "assets/FileStreamingDownloaderWork.h"
#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

namespace {

// Hears the application's focus changes for the scheduler.
class DownloadSchedulerFocus final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DownloadSchedulerFocus"; }

 protected:
  void OnApplicationFocus(bool focused) override {
    if (DownloadScheduler::Exists()) DownloadScheduler::Instance().OnFocusChanged(focused);
  }
};

size_t Index(LoadPriority priority) {
  const auto value = static_cast<int32_t>(priority);
  return static_cast<size_t>(std::clamp(value, 0, 2));
}

}  // namespace

void DownloadScheduler::RequestData::RemoveTask(const std::shared_ptr<DownloadTask>& task) {
  auto it = std::find(tasks.begin(), tasks.end(), task);
  if (it != tasks.end()) tasks.erase(it);
}

DownloadScheduler::DownloadScheduler() : m_onGetHotFixUrl(&HotFixConfig::GetHotFixUrl) { EnsureFocusListener(); }

DownloadScheduler::~DownloadScheduler() = default;

void DownloadScheduler::EnsureFocusListener() {
  if (m_focusListener || !engine::Application::IsPlaying()) return;
  engine::GameObject* go = engine::GameObject::Create("DownloadSchedulerFocus");
  engine::SceneManager::DontDestroyOnLoad(go);
  m_focusListener = go->AddComponent<DownloadSchedulerFocus>();
}

std::shared_ptr<DownloadWorkBase> DownloadScheduler::FindDownloading(const std::string& path) const {
  // A finished download that waits for disposal no longer serves a new task:
  // the task would never hear from it.
  for (const auto& work : m_downloading) {
    if (!work->IsFinish && work->Path() == path) return work;
  }
  return nullptr;
}

const DownloadScheduler::RequestData* DownloadScheduler::FindQueued(const std::string& path) const {
  const auto it = m_requests.find(path);
  return it == m_requests.end() ? nullptr : it->second.get();
}

std::vector<std::string> DownloadScheduler::QueuedPaths(LoadPriority priority) const {
  std::vector<std::string> paths;
  for (const auto& request : m_priorityRequests[Index(priority)]) paths.push_back(request->path);
  return paths;
}

void DownloadScheduler::Enqueue(const std::shared_ptr<RequestData>& request) {
  auto& list = m_priorityRequests[Index(request->priority)];
  request->m_place = list.insert(list.end(), request);
}

void DownloadScheduler::Unqueue(const std::shared_ptr<RequestData>& request) {
  m_priorityRequests[Index(request->priority)].erase(request->m_place);
}

void DownloadScheduler::AppendRequestLog(const std::string& path) {
  m_requestLogs.try_emplace(path, static_cast<int>(m_requestLogs.size()));
}

void DownloadScheduler::AddRequest(const std::string& groupName, const std::string& path, const std::string& code,
                                   const std::shared_ptr<DownloadTask>& task, LoadPriority priority) {
  if (ConfigData::Instance().IsDeveloper()) AppendRequestLog(path);
  if (const auto work = FindDownloading(path)) {
    task->OnDownloadStart(work);
    work->AddCallback(nullptr, task->DownloadCompletedListener());
    m_workTasks[work.get()].push_back(task);
    // A download stopped here is still ending (its abort is on the way): the
    // task takes it back, so that it resumes instead of failing the task.
    if (m_stopped.erase(work.get()) > 0) work->Restart();
    return;
  }
  if (auto it = m_requests.find(path); it != m_requests.end()) {
    const auto& request = it->second;
    if (static_cast<int32_t>(priority) < static_cast<int32_t>(request->priority)) {
      Unqueue(request);
      request->priority = priority;
      Enqueue(request);
    }
    request->AddTask(task);
    return;
  }
  auto request = std::make_shared<RequestData>();
  request->groupName = groupName;
  request->path = path;
  request->code = code;
  request->priority = priority;
  m_requests.emplace(path, request);
  Enqueue(request);
  request->AddTask(task);
}

void DownloadScheduler::AddRequest(std::shared_ptr<DownloadWorkBase> downloader) {
  if (downloader) m_downloading.push_back(std::move(downloader));
}

void DownloadScheduler::RemoveRequest(const std::string& path, const std::shared_ptr<DownloadTask>& task) {
  if (const auto work = FindDownloading(path)) {
    work->RemoveCallback(nullptr, task->DownloadCompletedListener());
    // A download other tasks still wait for goes on; stopping it would fail them.
    if (const auto it = m_workTasks.find(work.get()); it != m_workTasks.end()) {
      auto& tasks = it->second;
      if (const auto t = std::find(tasks.begin(), tasks.end(), task); t != tasks.end()) tasks.erase(t);
      if (!tasks.empty()) return;
    }
    m_stopped.insert(work.get());
    work->Stop();
    return;
  }
  const auto it = m_requests.find(path);
  if (it == m_requests.end()) return;
  const auto request = it->second;
  request->RemoveTask(task);
  if (!request->tasks.empty()) return;
  Unqueue(request);
  m_requests.erase(it);
}

void DownloadScheduler::SetPriority(const std::string& path, LoadPriority priority) {
  const auto it = m_requests.find(path);
  if (it == m_requests.end()) return;
  const auto& request = it->second;
  if (static_cast<int32_t>(priority) >= static_cast<int32_t>(request->priority)) return;
  Unqueue(request);
  request->priority = priority;
  Enqueue(request);
}

bool DownloadScheduler::StartRequest(const std::string& path) {
  const auto it = m_requests.find(path);
  if (it == m_requests.end()) return false;
  const auto request = it->second;
  m_requests.erase(it);
  Unqueue(request);
  StartRequest(request);
  return true;
}

void DownloadScheduler::StartRequest(const std::shared_ptr<RequestData>& request) {
  auto work = std::make_shared<FileStreamingDownloaderWork>(request->groupName, request->path, request->code,
                                                            m_onGetHotFixUrl);
  const std::shared_ptr<DownloadWorkBase> base = work;
  // Attached before the work runs, so that a failure reported inside Run reaches the tasks.
  for (const auto& task : request->tasks) {
    task->OnDownloadStart(base);
    work->AddCallback(nullptr, task->DownloadCompletedListener());
  }
  m_workTasks[base.get()] = request->tasks;
  work->Run();
  m_downloading.push_back(base);
}

std::shared_ptr<DownloadScheduler::RequestData> DownloadScheduler::PopReqeust() {
  if (m_requests.empty()) return nullptr;
  for (auto& list : m_priorityRequests) {
    if (list.empty()) continue;
    auto request = list.front();
    list.pop_front();
    m_requests.erase(request->path);
    return request;
  }
  return nullptr;
}

void DownloadScheduler::Update() {
  EnsureFocusListener();
  UpdateDownloading();
  StartNewDownloading();
}

void DownloadScheduler::UpdateDownloading() {
  for (size_t i = 0; i < m_downloading.size();) {
    const auto work = m_downloading[i];
    work->Update();
    if (work->IsFinish) {
      work->Dispose();
      m_workTasks.erase(work.get());
      m_stopped.erase(work.get());
      // Found again: handlers may have added works meanwhile.
      const auto it = std::find(m_downloading.begin(), m_downloading.end(), work);
      if (it != m_downloading.end()) m_downloading.erase(it);
    } else {
      ++i;
    }
  }
}

void DownloadScheduler::StartNewDownloading() {
  const size_t limit = static_cast<size_t>(std::max(0, ConfigData::Instance().DownloadThread));
  while (m_downloading.size() < limit) {
    const auto request = PopReqeust();
    if (!request) break;
    StartRequest(request);
  }
}

void DownloadScheduler::StopAll() {
  m_requests.clear();
  for (auto& list : m_priorityRequests) list.clear();
  const auto works = m_downloading;
  for (const auto& work : works) {
    m_stopped.insert(work.get());
    work->Stop();
  }
}

void DownloadScheduler::RestartDownloading() {
  const auto works = m_downloading;
  for (const auto& work : works) work->Restart();
}

bool DownloadScheduler::IsRequestOverload() const {
  return static_cast<int64_t>(m_downloading.size()) >= 2 * static_cast<int64_t>(ConfigData::Instance().DownloadThread);
}

void DownloadScheduler::OnFocusChanged(bool focus) {
  if (!focus) return;
  for (const auto& work : m_downloading) work->MarkReceiveTime();
}

void DownloadScheduler::DumpRequestLogs(const std::string& path) {
  if (m_requestLogs.empty()) return;
  std::vector<std::pair<std::string, int>> logs(m_requestLogs.begin(), m_requestLogs.end());
  std::vector<std::string> sorted;
  sorted.reserve(logs.size());
  for (const auto& [name, order] : logs) sorted.push_back(name);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  if (U_SUCCESS(status) && collator) {
    std::sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
      UErrorCode cmp = U_ZERO_ERROR;
      return collator->compareUTF8(a, b, cmp) == UCOL_LESS;
    });
  } else {
    std::sort(sorted.begin(), sorted.end());
  }
  std::sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

  std::string text = engine::StringFormat("Dump Request. Count = {0}\n", {static_cast<int>(logs.size())});
  for (const auto& name : sorted) text += name + "\n";
  text += "----------按请求顺序排序----------\n";
  for (const auto& [name, order] : logs) text += name + "\n";
  const std::string file =
      path.empty() ? engine::StringFormat("{0}/download_{1:yyyyMMdd_HHmmss}.txt",
                                          {PathHelper::PersistentDataPath(), engine::DateTime::Now()})
                   : path;
  FileHelper::SaveTextToFile(text, file);
}

}  // namespace Lumora::GameFramework
