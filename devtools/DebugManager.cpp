#include "devtools/DebugManager.h"

#include <fmt/format.h>

#include <deque>
#include <iterator>
#include <memory>
#include <utility>

#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/StringFormat.h"
#include "engine/Transform.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmptyRaycast.h"

namespace Lumora::GameFramework {
namespace {

constexpr std::string_view kWithoutPanel = "LogErrorWithoutPanel";
constexpr std::string_view kFrameworkStack = "lumora.";
constexpr int kWindowId = 1;

// What a manager's log listener holds: the manager by weak handle and its own
// listener id, to take itself off the log once the manager is gone. The
// listener captures only a pointer to its slot, so that the log's copy of it
// on every line allocates nothing. Slots live as long as the process (a few
// bytes per manager ever started); only the main thread touches them.
struct ListenerSlot {
  engine::Ref<DebugManager> manager;
  int id = 0;
};

std::deque<ListenerSlot>& Slots() {
  static std::deque<ListenerSlot> slots;
  return slots;
}

bool Handled(engine::LogType type) { return type == engine::LogType::Error || type == engine::LogType::Exception; }

engine::Texture2D* OnePixel(const engine::Color& color, const char* name) {
  engine::Texture2D* tex = engine::Texture2D::Create(1, 1, engine::TextureFormat::RGBA32, name);
  tex->SetPixel(0, 0, color);
  tex->Apply();
  // Kept out of the hierarchy and never saved.
  tex->SetHideFlags(engine::HideFlags::HideAndDontSave);
  return tex;
}

void SetStates(engine::GUIStyle& style, engine::Texture2D* background, const engine::Color& text) {
  for (engine::GUIStyleState* state : {&style.normal, &style.active, &style.hover, &style.focused}) {
    state->background = background;
    state->textColor = text;
  }
}

}  // namespace

void DebugManager::Start() {
  m_isRelease = ConfigData::Instance().Release == ReleaseType::RELEASE;
  if (!m_isRelease) {
    engine::Transform* parent = nullptr;
    if (GameData* data = GameConfig::gameData.Get()) {
      if (engine::Canvas* mainUI = data->MainUI.Get()) parent = mainUI->transform();
    }
    engine::GameObject* mask =
        engine::GameObject::Create(std::string(kMaskName), nullptr, std::make_unique<engine::RectTransform>(), false);
    mask->AddComponent<EmptyRaycast>();
    mask->GetOrAddComponent<engine::CanvasRenderer>();
    auto* rect = static_cast<engine::RectTransform*>(mask->transform());
    if (parent) rect->SetParent(parent);
    rect->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    rect->SetLocalRotation(engine::Quaternion::Identity());
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(10000.0f, 10000.0f));
    m_mask = mask;
  }
  if (m_subscribed) return;
  m_subscribed = true;
  // Never unsubscribed: the listener outlives the manager and then does nothing.
  ListenerSlot& slot = Slots().emplace_back();
  slot.manager = this;
  slot.id = engine::Logger::AddListener([s = &slot](const engine::LogEntry& entry) {
    if (!engine::MainThread::IsCurrent()) return;
    DebugManager* manager = s->manager.Get();
    if (!manager) {
      engine::Logger::RemoveListener(s->id);
      return;
    }
    manager->HandleLog(entry.message, {}, entry.type, entry.origin);
  });
}

void DebugManager::OnEnable() {
  if (m_guiDrawer == 0) m_guiDrawer = engine::GUIPass::Add([self = engine::Ref<DebugManager>(this)] {
    if (DebugManager* manager = self.Get()) manager->OnGUI();
  });
}

void DebugManager::OnDisable() {
  if (m_guiDrawer != 0) engine::GUIPass::Remove(m_guiDrawer);
  m_guiDrawer = 0;
}

void DebugManager::OnDestroy() {
  if (engine::Texture2D* t = myTex.Get()) engine::Object::Destroy(t);
  if (engine::Texture2D* t = btnTex.Get()) engine::Object::Destroy(t);
}

void DebugManager::HandleLog(std::string_view logString, std::string_view stackTrace, engine::LogType type,
                             std::string_view origin) {
  if (!Handled(type)) return;
  if (!m_isRelease) {
    const GameData* data = GameConfig::gameData.Get();
    if (data && data->ErrorPanelEnable) DevelopLog(logString, stackTrace, type, origin);
  }
  ErrorLog(logString, stackTrace, type);
}

void DebugManager::ErrorLog(std::string_view logString, std::string_view stackTrace, engine::LogType type) {
  if (!Handled(type)) return;
  if (logString == m_lastErrorString) {
    ++m_errorTimes;
    return;
  }
  // "Version:{0}\nresVersion:{1}\nLogString:{2}\nStackTrace:{3}"
  m_lastReport.clear();
  fmt::format_to(std::back_inserter(m_lastReport), "Version:{}\nresVersion:{}\nLogString:{}\nStackTrace:{}",
                 ConfigData::Instance().Version, HotFixConfig::resVersion(), logString, stackTrace);
  m_lastErrorString.assign(logString);
  m_errorTimes = 1;
  ++m_reportCount;
  LogToFirebase(type, m_lastReport);
}

void DebugManager::DevelopLog(std::string_view logString, std::string_view stackTrace, engine::LogType type,
                              std::string_view origin) {
  if (!Handled(type)) return;
  if (origin == kWithoutPanel) return;
  if (stackTrace.find(kWithoutPanel) != std::string_view::npos ||
      stackTrace.find(kFrameworkStack) != std::string_view::npos) {
    return;
  }
  const int n = ++m_curShowErrorNum;
  if (n < MAX_SHOW_ERROR_NUM) {
    m_curShowErrorString += engine::StringFormat(
        "LogString:{0}\nStackTrace:{1}\n---------------------------------------\n",
        {std::string(logString), std::string(stackTrace)});
    ShowErrorPanel = true;
    SetEvenSys(false);
  } else if (n == MAX_SHOW_ERROR_NUM) {
    m_curShowErrorString = engine::StringFormat("{0}\n超过最大显示数量", {m_curShowErrorString});
  }
}

void DebugManager::SetEvenSys(bool enable) {
  if (m_isRelease) return;
  if (engine::GameObject* mask = m_mask.Get()) mask->SetActive(!enable);
  engine::gesture::TouchGestures::SetEnabled(enable);
}

void DebugManager::LogToFirebase(engine::LogType /*type*/, const std::string& /*report*/) {}

void DebugManager::OnGUI() {
  if (!ShowErrorPanel) return;
  InitBgStyle();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  engine::GUI::ModalWindow(kWindowId, engine::Rect(0.0f, 0.0f, width, height), [this](int id) { OnErrorWindow(id); },
                           "", graphBackgroundGUIStyle);
}

void DebugManager::InitBgStyle() {
  const float height = static_cast<float>(engine::Screen::Height());
  const int bgFont = static_cast<int>(height * 0.020833334f);
  const int btnFont = static_cast<int>(height * 0.03125f);
  if (m_stylesBuilt) {
    graphBackgroundGUIStyle.fontSize = bgFont;
    BtnGUIStyle.fontSize = btnFont;
    return;
  }
  if (!myTex) myTex = OnePixel(engine::Color(0.1f, 0.1f, 0.1f, 0.9f), "DebugManager.background");
  if (!btnTex) btnTex = OnePixel(engine::Color(0.0f, 0.0f, 0.0f, 1.0f), "DebugManager.button");
  graphBackgroundGUIStyle = engine::GUI::skin().window;
  SetStates(graphBackgroundGUIStyle, myTex.Get(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  graphBackgroundGUIStyle.fontSize = bgFont;
  graphBackgroundGUIStyle.wordWrap = true;
  graphBackgroundGUIStyle.richText = true;
  graphBackgroundGUIStyle.alignment = engine::TextAnchor::MiddleLeft;
  BtnGUIStyle = engine::GUI::skin().button;
  SetStates(BtnGUIStyle, btnTex.Get(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  BtnGUIStyle.fontSize = btnFont;
  BtnGUIStyle.alignment = engine::TextAnchor::MiddleCenter;
  m_stylesBuilt = true;
}

void DebugManager::OnErrorWindow(int /*id*/) {
  const float side = static_cast<float>(engine::Screen::Height() / 20);
  engine::GUILayout::BeginHorizontal();
  if (engine::GUILayout::Button(kCloseText, BtnGUIStyle,
                                {engine::GUILayout::Width(side), engine::GUILayout::Height(side)})) {
    m_curShowErrorNum = 0;
    ShowErrorPanel = false;
    SetEvenSys(true);
    m_curShowErrorString.clear();
  }
  engine::GUILayout::Label(kTitleText, BtnGUIStyle, {engine::GUILayout::Height(side)});
  engine::GUILayout::EndHorizontal();
  ScrollPosition = engine::GUILayout::BeginScrollView(ScrollPosition);
  engine::GUILayout::Label(m_curShowErrorString, graphBackgroundGUIStyle);
  engine::GUILayout::EndScrollView();
}

}  // namespace Lumora::GameFramework
