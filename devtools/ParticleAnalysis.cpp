#include "devtools/ParticleAnalysis.h"

#include <algorithm>
#include <filesystem>

#include "assets/LoadModule.h"
#include "core/FileHelper.h"
#include "core/TimerModule.h"
#include "devtools/ProfilerSample.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

const std::vector<float> ParticleAnalysis::m_speeds = {1.0f, 2.0f, 5.0f, 10.0f};

const char* ParticleAnalysis::StatusName(Status status) {
  switch (status) {
    case Status::None:
      return "None";
    case Status::Loading:
      return "Loading";
    case Status::Playing:
      return "Playing";
    case Status::Finish:
      return "Finish";
  }
  return "None";
}

// --- lists and texts ---------------------------------------------------------

int ParticleAnalysis::GroupIndex() const { return itemGroupList ? itemGroupList->value() : 0; }

int ParticleAnalysis::FileIndex() const { return itemFileList ? itemFileList->value() : 0; }

const ParticleConfig::Group* ParticleAnalysis::CurrentGroup() const {
  if (!m_config) return nullptr;
  const int index = GroupIndex();
  const int collections = static_cast<int>(m_config->collections.size());
  if (index < 0) return nullptr;
  if (index < collections) return &m_config->collections[static_cast<size_t>(index)];
  const int opt = index - collections;
  if (opt < static_cast<int>(m_config->optimizes.size())) return &m_config->optimizes[static_cast<size_t>(opt)];
  return nullptr;
}

int ParticleAnalysis::FileCount() const {
  const ParticleConfig::Group* group = CurrentGroup();
  return group ? static_cast<int>(group->assets.size()) : 0;
}

void ParticleAnalysis::SetPause(bool pause) {
  m_pause = pause;
  if (itemPlayText) itemPlayText->SetText(pause ? "Run" : "||");
}

void ParticleAnalysis::SetStatus(Status status) {
  m_status = status;
  if (itemTextStatus) itemTextStatus->SetText(StatusName(status));
}

void ParticleAnalysis::ShowIndex() {
  if (!itemTextIndex || !CurrentGroup()) return;
  itemTextIndex->SetText(engine::StringFormat("{0}:{1}/{2}", {GroupIndex() + 1, FileIndex() + 1, FileCount()}));
}

void ParticleAnalysis::ApplyConfig() {
  m_config = &ParticleConfig::Instance();
  if (itemGroupList) {
    std::vector<std::string> names;
    for (const auto& group : m_config->collections) names.push_back(group.name);
    for (const auto& group : m_config->optimizes) names.push_back("opt_" + group.name);
    itemGroupList->ClearOptions();
    itemGroupList->AddOptions(names);
    itemGroupList->SetValueWithoutNotify(0);
  }
  FillFileList();
  if (!m_pause) PlayCurrent();
}

void ParticleAnalysis::FillFileList() {
  const ParticleConfig::Group* group = CurrentGroup();
  if (itemFileList) {
    std::vector<std::string> files;
    if (group) {
      for (const auto& path : group->assets) files.push_back(std::filesystem::path(path).stem().string());
    }
    itemFileList->ClearOptions();
    itemFileList->AddOptions(files);
    // Selecting the first entry plays nothing by itself: the group change does.
    itemFileList->SetValueWithoutNotify(0);
  }
  if (!group) return;
  ShowIndex();
  const int type = static_cast<int>(group->cameraType);
  if (type != m_lastCameraType) {
    if (m_lastCameraType >= 0 && m_lastCameraType < static_cast<int>(Cameras.size())) {
      if (engine::Camera* old = Cameras[static_cast<size_t>(m_lastCameraType)].Get()) old->SetEnabled(false);
    }
    if (type >= 0 && type < static_cast<int>(Cameras.size())) {
      if (engine::Camera* camera = Cameras[static_cast<size_t>(type)].Get()) camera->SetEnabled(true);
    }
    m_lastCameraType = type;
  }
  if (group->cameraZoom != 0.0f && type >= 0 && type < static_cast<int>(Cameras.size())) {
    if (engine::Camera* camera = Cameras[static_cast<size_t>(type)].Get()) {
      engine::Transform* t = camera->transform();
      engine::Vector3 p = t->LocalPosition();
      p.z = group->cameraZoom;
      t->SetLocalPosition(p);
    }
  }
}

// --- playing -----------------------------------------------------------------

void ParticleAnalysis::ReleaseCurrent() {
  if (m_currentTarget) m_currentTarget->Stop();
  m_currentTarget = nullptr;
  m_item.Unload();
}

void ParticleAnalysis::PlayCurrent() {
  ReleaseCurrent();
  const ParticleConfig::Group* group = CurrentGroup();
  const int index = FileIndex();
  if (!group || index < 0 || index >= static_cast<int>(group->assets.size())) return;
  const std::string path = group->assets[static_cast<size_t>(index)];
  LoadModule* loads = LoadModule::Instance();
  if (!loads || !loads->HasAsset(path)) return;
  ShowIndex();
  const int type = static_cast<int>(group->cameraType);
  engine::Transform* root = type >= 0 && type < static_cast<int>(Roots.size()) ? Roots[static_cast<size_t>(type)].Get() : nullptr;
  SetStatus(Status::Loading);
  const engine::Ref<ParticleAnalysis> self(this);
  m_item.Load(path, root, [self, path](ResourceObject* handle) {
    if (ParticleAnalysis* analysis = self.Get()) analysis->OnInstance(handle, path);
  });
}

void ParticleAnalysis::OnInstance(ResourceObject* handle, const std::string& path) {
  engine::GameObject* go = handle ? handle->Item() : nullptr;
  if (!go) {
    Next();
    return;
  }
  std::vector<engine::ParticleSystem*> systems;
  go->GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  float duration = 0.0f;
  for (engine::ParticleSystem* system : systems) duration = std::max(duration, system->main().duration());
  SetStatus(Status::Playing);
  const float range = std::clamp(duration, m_config->PlayTimeRange.x, std::max(m_config->PlayTimeRange.x, m_config->PlayTimeRange.y));
  const float scale = engine::Time::TimeScale() > 0.0f ? engine::Time::TimeScale() : 1.0f;
  const float now = engine::Time::RealtimeSinceStartup();
  m_endTime = now + range / scale;
  m_target.push_back(std::make_unique<ParticleTarget>(path, go, now));
  m_currentTarget = m_target.back().get();
}

void ParticleAnalysis::SelectFile(int index) {
  if (itemFileList) itemFileList->SetValue(index);
}

void ParticleAnalysis::Next() {
  const int file = FileIndex();
  if (file < FileCount() - 1) {
    SelectFile(file + 1);
    return;
  }
  const int groups = m_config ? static_cast<int>(m_config->collections.size() + m_config->optimizes.size()) : 0;
  if (autoNextGroup && itemGroupList && GroupIndex() < groups - 1) {
    itemGroupList->SetValue(GroupIndex() + 1);
    return;
  }
  Complete();
}

std::string ParticleAnalysis::ReportPath() {
  return engine::StringFormat("./output/report_particle_{0:yyyyMMdd_HHmmss}.csv", {engine::DateTime::Now()});
}

std::string ParticleAnalysis::ReportText() const {
  std::string text = "文件,平均时间,最大时间,粒子数总和,平均粒子数,最大粒子数\n";
  for (const auto& target : m_target) {
    const ParticleTargetSummary s = target->Summary();
    text += engine::StringFormat("{0},{1},{2},{3},{4},{5}\n", {target->Path, s.FrameTimeAvg, s.FrameTimeMax,
                                                               s.ParticleCountSum, s.ParticleCountAvg,
                                                               s.ParticleCountMax});
  }
  return text;
}

void ParticleAnalysis::Complete() {
  ReleaseCurrent();
  SetStatus(Status::Finish);
  FileHelper::SaveTextToFile(ReportText(), ReportPath());
  if (TimerModule* timers = TimerModule::Instance()) {
    timers->AddClock(TimerModule::TimerHandler::Keyed(this, 0, [] {
                       if (IAnalysisProxy* proxy = ProfilerSample::Proxy()) proxy->Stop();
                     }),
                     5.0f, 1);
  }
}

// --- frame and controls ------------------------------------------------------

void ParticleAnalysis::Start() {
  SetPause(true);
  for (const auto& camera : Cameras) {
    if (engine::Camera* c = camera.Get()) c->SetEnabled(false);
  }
  m_lastCameraType = -1;
  const engine::Ref<ParticleAnalysis> self(this);
  if (itemGroupList) {
    m_listeners.push_back(itemGroupList->onValueChanged().AddListener([self](int index) {
      if (ParticleAnalysis* a = self.Get()) a->OnItemGroupChange(index);
    }));
  }
  if (itemFileList) {
    m_listeners.push_back(itemFileList->onValueChanged().AddListener([self](int index) {
      if (ParticleAnalysis* a = self.Get()) a->OnItemFileChange(index);
    }));
  }
  if (itemSpeedList) {
    m_listeners.push_back(itemSpeedList->onValueChanged().AddListener([self](int index) {
      if (ParticleAnalysis* a = self.Get()) a->OnItemSpeedChange(index);
    }));
  }
  ApplyConfig();
  if (itemSpeedList) {
    std::vector<std::string> speeds;
    for (const float speed : m_speeds) speeds.push_back(engine::StringFormat("x{0}", {speed}));
    itemSpeedList->ClearOptions();
    itemSpeedList->AddOptions(speeds);
    itemSpeedList->SetValue(0);
  }
}

void ParticleAnalysis::Update() {
  if (m_status == Status::Playing && !m_pause && engine::Time::RealtimeSinceStartup() > m_endTime) Next();
}

void ParticleAnalysis::LateUpdate() {
  if (m_currentTarget) m_currentTarget->Sample(engine::Time::RealtimeSinceStartup());
}

void ParticleAnalysis::OnDestroy() {
  m_item.Unload();
  m_currentTarget = nullptr;
}

void ParticleAnalysis::OnPrev() {
  SetPause(true);
  if (FileIndex() > 0) SelectFile(FileIndex() - 1);
}

void ParticleAnalysis::OnNext() {
  SetPause(true);
  if (FileIndex() < FileCount() - 1) SelectFile(FileIndex() + 1);
}

void ParticleAnalysis::OnPrevQuick() {
  SetPause(true);
  const int count = FileCount();
  if (count == 0) return;
  const int index = std::clamp(FileIndex() - count / 10, 0, count - 1);
  if (index != FileIndex()) SelectFile(index);
}

void ParticleAnalysis::OnNextQuick() {
  SetPause(true);
  const int count = FileCount();
  if (count == 0) return;
  const int index = std::clamp(FileIndex() + count / 10, 0, count - 1);
  if (index != FileIndex()) SelectFile(index);
}

void ParticleAnalysis::OnPause() {
  SetPause(!m_pause);
  if (!m_pause && m_status == Status::None) PlayCurrent();
}

void ParticleAnalysis::OnItemGroupChange(int /*index*/) {
  FillFileList();
  if (!m_pause) PlayCurrent();
}

void ParticleAnalysis::OnItemFileChange(int /*index*/) { PlayCurrent(); }

void ParticleAnalysis::OnItemSpeedChange(int index) {
  if (m_speeds.empty()) return;
  engine::Time::SetTimeScale(m_speeds[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(m_speeds.size()) - 1))]);
}

}  // namespace Lumora::GameFramework
