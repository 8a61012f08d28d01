// The debug manager on the entry object: every error and exception of the
// engine's log becomes a crash-report text (versions, message, stack),
// consecutive repeats of one message counted, handed to the crash-report
// hook; in every build. Outside RELEASE builds, when the scene settings
// enable the error panel, errors also collect in a full-screen window of the
// immediate-mode GUI, over an input mask under the main UI root, until a
// tester closes it.
//
// The log listener holds the manager by weak handle: once the manager is
// destroyed its listener calls nothing (and takes itself off the log). Only
// entries written on the main thread are handled.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GUI.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class DebugManager : public engine::Behaviour {
 public:
  static constexpr int MAX_SHOW_ERROR_NUM = 20;
  static constexpr std::string_view kMaskName = "DebugMask";
  static constexpr std::string_view kCloseText = "X";
  static constexpr std::string_view kTitleText = "错误窗口，请截图发到群里@程序";

  std::string TypeName() const override { return "DebugManager"; }

  // What the log listener calls: the window path (outside RELEASE, with the
  // error panel enabled), then the crash report. origin is the entry's
  // marker of the front that wrote it; engine entries carry no stack text,
  // so the listener passes an empty one.
  void HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type,
                 std::string_view origin = {});
  void ErrorLog(std::string_view logString, std::string_view stackTrace, engine::LogType type);
  // Entries marked "LogErrorWithoutPanel" (by origin or in the stack) and
  // those whose stack holds "lumora." never reach the window.
  void DevelopLog(std::string_view logString, std::string_view stackTrace, engine::LogType type,
                  std::string_view origin = {});
  // Outside RELEASE builds: false shows the mask and switches the gesture
  // input off, true hides it and switches it on.
  void SetEvenSys(bool enable);
  // The crash-report hook; a crash-reporting service would be called here.
  static void LogToFirebase(engine::LogType type, const std::string& report);

  bool IsRelease() const { return m_isRelease; }
  engine::GameObject* Mask() const { return m_mask.Get(); }
  const std::string& LastErrorString() const { return m_lastErrorString; }
  const std::string& CurShowErrorString() const { return m_curShowErrorString; }
  int CurShowErrorNum() const { return m_curShowErrorNum; }
  int ErrorTimes() const { return m_errorTimes; }
  // Reports handed to the hook so far, and the last one (diagnostics, tests).
  int ReportCount() const { return m_reportCount; }
  const std::string& LastReport() const { return m_lastReport; }

  engine::GUIStyle graphBackgroundGUIStyle;
  engine::GUIStyle BtnGUIStyle;
  engine::Vector2 ScrollPosition;
  bool ShowErrorPanel = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnGUI();
  void InitBgStyle();
  void OnErrorWindow(int id);

  bool m_isRelease = true;
  engine::Ref<engine::GameObject> m_mask;
  std::string m_lastErrorString;
  std::string m_curShowErrorString;
  int m_curShowErrorNum = 0;
  int m_errorTimes = 0;
  engine::Ref<engine::Texture2D> myTex;
  engine::Ref<engine::Texture2D> btnTex;
  bool m_stylesBuilt = false;
  bool m_subscribed = false;
  int m_guiDrawer = 0;
  int m_reportCount = 0;
  std::string m_lastReport;
};

}  // namespace Lumora::GameFramework
