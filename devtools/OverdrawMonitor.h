// The overdraw monitor: one item per enabled camera (but the skipped ones),
// refreshed after all updates of every frame, which shows each camera's
// overdraw and measures every camera (CalcStatistics) or the one at
// PreviewIndex, when the device supports compute shaders. It lives on its
// own hidden object kept across scene loads. CaptureCamera saves a picture
// of every camera's overdraw.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/OverdrawMonitorItem.h"
#include "engine/Camera.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class OverdrawMonitor : public engine::Behaviour {
 public:
  static const std::set<std::string, std::less<>> ms_skipCameras;

  std::string TypeName() const override { return "OverdrawMonitor"; }

  // The monitor, created (and enabled) when there is none.
  static OverdrawMonitor* Instance();
  // Creates the monitor's object when there is none; enables the monitor.
  static OverdrawMonitor* Create();
  // Writing stores the flag, creates the monitor when needed and sets
  // ShowOverdraw and CalcStatistics to the value.
  static bool Enable() { return m_enabled; }
  static void SetEnable(bool value);

  // Renders every enabled camera but the skipped ones into a PNG of its
  // overdraw: "{saveDir}/{camera name}_{frame count}.png".
  static void CaptureCamera(const std::string& saveDir);

  const std::vector<std::unique_ptr<OverdrawMonitorItem>>& Items() const { return m_items; }
  const std::vector<std::string>& ItemNames() const { return m_itemNames; }
  bool ShowOverdraw() const { return m_showOverdraw; }
  void SetShowOverdraw(bool show);
  bool CalcStatistics = false;
  int PreviewIndex = 0;
  engine::Camera* tempCamera() const { return m_tempCamera.Get(); }

  // The frame's work (after all updates); public for tests that step it.
  void LateUpdate() override;
  void CollectCamera();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::unique_ptr<OverdrawMonitorItem>> m_items;
  std::vector<std::string> m_itemNames;
  std::vector<engine::Camera*> m_cameras;  // reused, only grown
  bool m_showOverdraw = false;
  engine::Ref<engine::Camera> m_tempCamera;
  static bool m_enabled;
  static engine::Ref<OverdrawMonitor> m_instance;
};

}  // namespace Lumora::GameFramework
