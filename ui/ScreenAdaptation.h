// Adapting the portrait UI (640 wide, 1136 to 1500 tall in reference units)
// to the real screen:
//   ScreenResolutionMonitor  the main canvas's match rule, the notch added to
//                            the reference height on wide screens, the root
//                            capped on very tall ones; reports aspect changes
//   UINotchAdapter           insets one panel below the top notch, or centres
//                            it on screens taller than the longest reference
//   UINotchRecover           undoes the main UI root's inset for one element
//   CameraScreenAdapter      a camera's orthographic size or field of view
//                            from the screen's aspect
// A screen with a side of 0 (a minimised window) changes nothing. Main
// thread only.
#pragma once

#include <string>
#include <vector>

#include "core/BuildEnums.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace Lumora::GameFramework {

// The root's size-delta y for a screen of aspect a (width / height): the
// excess over 1500 units removed on screens narrower than 640:1500, else 0.
float MainUIRootHeightDelta(float aspect);

class ScreenResolutionMonitor : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ScreenResolutionMonitor"; }
  void Transfer(engine::Serializer& s) override;

  // Re-applies the render resolution from GameConfig's origin size. The
  // rendering layer fills it in (QualityHelper::ApplyQualitySettingLevel);
  // unset, nothing is re-applied.
  static inline void (*applyQualitySettingLevel)() = nullptr;

  // The canvas rules for the current screen.
  void CheckScreenResolution();

  engine::Vector2 referenceResolution{640.0f, 1136.0f};
  float maxNotchHeight = 150.0f;
  int ScreenWidth() const { return m_screenWidth; }
  int ScreenHeight() const { return m_screenHeight; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine RaiseNativeEventNextFrame();

  int m_screenWidth = 0;
  int m_screenHeight = 0;
};

class UINotchAdapter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UINotchAdapter"; }
  void Transfer(engine::Serializer& s) override;

  void SetNotch();

  // Empty: every platform.
  std::vector<Lumora::GameFramework::PlatformType> PlatformType;
  engine::Vector2 LongestScreenSize{640.0f, 1500.0f};
  float maxNotchHeight = 150.0f;
  // Null: the main UI root.
  engine::Ref<engine::RectTransform> UIRoot;

 protected:
  void Start() override;
};

class UINotchRecover : public engine::Behaviour, public engine::IRectTransformDimensionsListener {
 public:
  std::string TypeName() const override { return "UINotchRecover"; }
  void Transfer(engine::Serializer& s) override;

  void SetNotch();

  std::vector<Lumora::GameFramework::PlatformType> platformType{Lumora::GameFramework::PlatformType::Android,
                                                                 Lumora::GameFramework::PlatformType::Editor};
  engine::Vector2 LongestScreenSize{640.0f, 1500.0f};
  engine::Ref<engine::RectTransform> UIRoot;
  bool isActive = false;
  bool isDirty = false;

  void OnRectTransformDimensionsChange() override;

 protected:
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
};

class CameraScreenAdapter : public engine::Behaviour {
 public:
  static constexpr float ScreenDefaultWidth = 640.0f;
  static constexpr float ScreenMinHeight = 1136.0f;
  static constexpr float ScreenMaxHeight = 1500.0f;

  std::string TypeName() const override { return "CameraScreenAdapter"; }
  void Transfer(engine::Serializer& s) override;

  void UpdateCameraViewRange();
  // (height, width): the window's in windowed mode, else the display's.
  static engine::Vector2 GetScreenHeightWidth();

  bool isCustomScaleRange = false;
  engine::Vector2 minScreenRect{ScreenMinHeight, ScreenDefaultWidth};
  engine::Vector2 maxScreenRect{ScreenMaxHeight, ScreenDefaultWidth};
  engine::Vector2 cameraFovRange;
  engine::Vector2 cameraSizeRange;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Camera> _camera;
};

}  // namespace Lumora::GameFramework
