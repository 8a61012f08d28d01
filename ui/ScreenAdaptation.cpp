#include "ui/ScreenAdaptation.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/SimpleEventMgr.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/ui/CanvasScaler.h"
#include "lua/LuaEventMgr.h"
#include "ui/UITopNotch.h"

namespace Lumora::GameFramework {

using engine::Screen;
using engine::Vector2;

namespace {

engine::RectTransform* MainUIRoot() {
  GameData* data = GameConfig::gameData.Get();
  return data ? data->MainUIRoot.Get() : nullptr;
}

engine::CanvasScaler* MainUIScaler() {
  GameData* data = GameConfig::gameData.Get();
  return data ? data->MainUIScaler.Get() : nullptr;
}

bool OnPlatform(const std::vector<PlatformType>& platforms) {
  return platforms.empty() || std::find(platforms.begin(), platforms.end(), GameConfig::Platform()) != platforms.end();
}

void SetSizeDeltaY(engine::RectTransform& rect, float y) { rect.SetSizeDelta({rect.sizeDelta().x, y}); }
void SetAnchoredPositionY(engine::RectTransform& rect, float y) {
  rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
}

}  // namespace

float MainUIRootHeightDelta(float aspect) {
  // 0.42666668 is the float nearest 640 / 1500.
  return aspect < 0.42666668f ? 1500.0f - 640.0f / aspect : 0.0f;
}

// ---------------------------------------------------------------- ScreenResolutionMonitor

void ScreenResolutionMonitor::CheckScreenResolution() {
  const int w = Screen::Width();
  const int h = Screen::Height();
  if (w <= 0 || h <= 0) return;
  const float a = static_cast<float>(w) / static_cast<float>(h);
  engine::RectTransform* root = MainUIRoot();
  if (engine::CanvasScaler* scaler = MainUIScaler()) {
    if (static_cast<double>(a) > 0.57) {
      scaler->SetMatchWidthOrHeight(1.0f);
      // Null: the canvas's own rectangle. The notch query scales by the
      // rectangle's size delta, which the stretched root keeps at 0 or below.
      const float notch = GetUITopNotchEx(nullptr, maxNotchHeight);
      scaler->SetReferenceResolution({referenceResolution.x, referenceResolution.y + notch});
    } else {
      scaler->SetMatchWidthOrHeight(0.0f);
      scaler->SetReferenceResolution(referenceResolution);
    }
  }
  if (root) SetSizeDeltaY(*root, MainUIRootHeightDelta(a));
}

void ScreenResolutionMonitor::Start() {
  if (const engine::CanvasScaler* scaler = MainUIScaler()) referenceResolution = scaler->referenceResolution();
  CheckScreenResolution();
  m_screenWidth = Screen::Width();
  m_screenHeight = Screen::Height();
}

void ScreenResolutionMonitor::Update() {
  const int w = Screen::Width();
  const int h = Screen::Height();
  // Minimised: wait until the screen has a size again.
  if (w <= 0 || h <= 0) return;
  if (m_screenWidth <= 0 || m_screenHeight <= 0) {
    // Started without a size: this is the first real one, not a change.
    CheckScreenResolution();
    m_screenWidth = w;
    m_screenHeight = h;
    return;
  }
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float recorded = static_cast<float>(m_screenWidth) / static_cast<float>(m_screenHeight);
  if (std::fabs(aspect - recorded) <= 0.001f) return;
  GameConfig::originWidth = w;
  GameConfig::originHeight = h;
  if (applyQualitySettingLevel) applyQualitySettingLevel();
  CheckScreenResolution();
  m_screenWidth = w;
  m_screenHeight = h;
  // The scripts' handlers may destroy the monitor at once.
  const engine::Ref<ScreenResolutionMonitor> self(this);
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::SCREEN_REAL_RESOLUTION_CHANGE);
  if (self) StartCoroutine(RaiseNativeEventNextFrame());
}

engine::Routine ScreenResolutionMonitor::RaiseNativeEventNextFrame() {
  co_yield nullptr;
  SimpleEventMgr::Instance().CallFunc(EventDefine::SCREEN_REAL_RESOLUTION_CHANGE);
}

// ---------------------------------------------------------------- UINotchAdapter

void UINotchAdapter::Start() {
  if (OnPlatform(PlatformType)) SetNotch();
}

void UINotchAdapter::SetNotch() {
  auto* self = dynamic_cast<engine::RectTransform*>(transform());
  if (!self) return;
  // Without a root of its own: the main canvas, which the main UI root spans.
  float n = GetUITopNotch(UIRoot.Get());
  if (n >= maxNotchHeight) n = 0.0f;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  if (w <= 0.0f || h <= 0.0f) return;
  if (LongestScreenSize.x / LongestScreenSize.y > w / h) {
    const float d = LongestScreenSize.y - LongestScreenSize.x * h / w;
    if (std::fabs(d * 0.5f) >= std::fabs(n)) {
      SetSizeDeltaY(*self, d);
      SetAnchoredPositionY(*self, 0.0f);
      return;
    }
  }
  SetSizeDeltaY(*self, -n);
  SetAnchoredPositionY(*self, -0.5f * n);
}

// ---------------------------------------------------------------- UINotchRecover

void UINotchRecover::OnEnable() {
  isActive = OnPlatform(platformType);
  SetEnabled(isActive);
  SetNotch();
}

void UINotchRecover::Start() { UIRoot = MainUIRoot(); }

void UINotchRecover::SetNotch() {
  const engine::RectTransform* root = UIRoot.Get();
  auto* self = dynamic_cast<engine::RectTransform*>(transform());
  if (!isActive || !root || !self) return;
  SetSizeDeltaY(*self, -root->sizeDelta().y);
  SetAnchoredPositionY(*self, -root->anchoredPosition().y);
}

void UINotchRecover::OnRectTransformDimensionsChange() {
  if (isActive) isDirty = true;
}

void UINotchRecover::LateUpdate() {
  if (!isActive || !isDirty) return;
  isDirty = false;
  SetNotch();
}

// ---------------------------------------------------------------- CameraScreenAdapter

void CameraScreenAdapter::Start() {
  _camera = GetComponent<engine::Camera>();
  UpdateCameraViewRange();
}

Vector2 CameraScreenAdapter::GetScreenHeightWidth() {
  if (!Screen::FullScreen()) return {static_cast<float>(Screen::Height()), static_cast<float>(Screen::Width())};
  const engine::Resolution r = Screen::CurrentResolution();
  return {static_cast<float>(r.height), static_cast<float>(r.width)};
}

void CameraScreenAdapter::UpdateCameraViewRange() {
  engine::Camera* camera = _camera.Get();
  if (!camera) return;
  float lo = 1.775f;
  float hi = 2.34375f;
  if (isCustomScaleRange) {
    lo = minScreenRect.x / minScreenRect.y;
    hi = maxScreenRect.x / maxScreenRect.y;
  }
  const Vector2 hw = GetScreenHeightWidth();
  if (hw.x <= 0.0f || hw.y <= 0.0f || hi == lo) return;
  const float t = std::clamp((hw.x / hw.y - lo) / (hi - lo), 0.0f, 1.0f);
  const Vector2 range = camera->orthographic() ? cameraSizeRange : cameraFovRange;
  const float value = range.x + t * (range.y - range.x);
  if (camera->orthographic()) {
    camera->SetOrthographicSize(value);
  } else {
    camera->SetFieldOfView(value);
  }
}

// ---------------------------------------------------------------- scene settings

void ScreenResolutionMonitor::Transfer(engine::Serializer& s) {
  s.Field("referenceResolution", referenceResolution);
  s.Field("maxNotchHeight", maxNotchHeight);
}

void UINotchAdapter::Transfer(engine::Serializer& s) {
  s.Field("PlatformType", PlatformType);
  s.Field("LongestScreenSize", LongestScreenSize);
  s.Field("maxNotchHeight", maxNotchHeight);
  s.Field("UIRoot", UIRoot);
}

void UINotchRecover::Transfer(engine::Serializer& s) {
  s.Field("platformType", platformType);
  s.Field("LongestScreenSize", LongestScreenSize);
}

void CameraScreenAdapter::Transfer(engine::Serializer& s) {
  s.Field("isCustomScaleRange", isCustomScaleRange);
  s.Field("minScreenRect", minScreenRect);
  s.Field("maxScreenRect", maxScreenRect);
  s.Field("cameraFovRange", cameraFovRange);
  s.Field("cameraSizeRange", cameraSizeRange);
}

}  // namespace Lumora::GameFramework
