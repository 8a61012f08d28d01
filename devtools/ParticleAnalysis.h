// The particle analysis scene's component: walks the effect templates of
// the particle configuration group by group and file by file, plays each
// for about its own duration under the camera of its group, samples its
// live particle count and frame time after all updates of every frame, and
// at the end writes one CSV line per effect and stops the profiler proxy
// 5 s later. Buttons and drop-down lists step, pause and change the speed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/ResourceObject.h"
#include "devtools/ParticleConfig.h"
#include "devtools/ParticleTarget.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

class ParticleAnalysis : public engine::Behaviour {
 public:
  enum class Status { None = 0, Loading = 1, Playing = 2, Finish = 3 };
  static const std::vector<float> m_speeds;
  static const char* StatusName(Status status);

  std::string TypeName() const override { return "ParticleAnalysis"; }

  // Set in the scene, indexed by ParticleConfig::CameraType.
  std::vector<engine::Ref<engine::Camera>> Cameras;
  std::vector<engine::Ref<engine::Transform>> Roots;
  engine::Ref<engine::Text> itemTextIndex;
  engine::Ref<engine::Text> itemTextStatus;
  engine::Ref<engine::Text> itemPlayText;
  engine::Ref<engine::Dropdown> itemFileList;
  engine::Ref<engine::Dropdown> itemGroupList;
  engine::Ref<engine::Dropdown> itemSpeedList;
  bool autoNextGroup = false;

  void OnPrevQuick();
  void OnNextQuick();
  void OnPrev();
  void OnNext();
  void OnPause();
  void OnItemGroupChange(int index);
  void OnItemFileChange(int index);
  void OnItemSpeedChange(int index);

  Status status() const { return m_status; }
  bool paused() const { return m_pause; }
  float endTime() const { return m_endTime; }
  const std::vector<std::unique_ptr<ParticleTarget>>& targets() const { return m_target; }
  ParticleTarget* currentTarget() const { return m_currentTarget; }
  engine::GameObject* currentInstance() const { return m_item.Item(); }
  // The report's text (header and one line per target) and where it is saved.
  std::string ReportText() const;
  static std::string ReportPath();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  ResourceObject m_item;
  Status m_status = Status::None;
  float m_endTime = 0.0f;
  bool m_pause = false;
  ParticleConfig* m_config = nullptr;
  int m_lastCameraType = -1;
  std::vector<std::unique_ptr<ParticleTarget>> m_target;
  ParticleTarget* m_currentTarget = nullptr;
  std::vector<int> m_listeners;

  const ParticleConfig::Group* CurrentGroup() const;
  int GroupIndex() const;
  int FileIndex() const;
  int FileCount() const;
  void SetPause(bool pause);
  void SetStatus(Status status);
  void ShowIndex();
  void ApplyConfig();
  void FillFileList();
  void PlayCurrent();
  void OnInstance(ResourceObject* handle, const std::string& path);
  void ReleaseCurrent();
  void Next();
  void Complete();
  void SelectFile(int index);
};

}  // namespace Lumora::GameFramework
