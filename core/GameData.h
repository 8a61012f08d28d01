// GameData: the scene component with the start-up switches and the UI root
// objects, handed to GameConfig::Init by the entry component.
#pragma once

#include <cstdint>
#include <string>

#include "core/Debuger.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
class RectTransform;
class Canvas;
class CanvasScaler;
class Camera;
}  // namespace engine

namespace Lumora::GameFramework {

// Which Lua debugger to attach.
enum class LuaDebugType : int32_t {
  NONE = 0,
  VsCode_Luaide_Lite = 1,
  Rider_EmmyLua = 2,
  VsCode_EmmyLua = 3,
};

class GameData : public engine::Behaviour {
 public:
  GameData() = default;
  std::string TypeName() const override { return "GameData"; }

  engine::Ref<engine::Transform> Root;
  engine::Ref<engine::Transform> RootAudio;
  engine::Ref<engine::Transform> ModelRoot;
  // Open launch views are parented here.
  engine::Ref<engine::Canvas> MainUI;
  engine::Ref<engine::CanvasScaler> MainUIScaler;
  engine::Ref<engine::RectTransform> MainUIRoot;
  // Parent of closed, cached views.
  engine::Ref<engine::Transform> RootCache;
  engine::Ref<engine::Camera> UICamera;
  engine::Ref<engine::RectTransform> ShareUIRoot;

  bool NeverSleep = false;  // the entry component disables screen sleep when set
  bool ManualGC = false;
  bool IsTestIphoneX = false;
  Debuger::Level LogLevel = Debuger::Level::LOG;
  bool DumpEnable = true;
  LuaDebugType LuaDebugEnable = LuaDebugType::NONE;
  bool GuideEnable = false;
  bool PayEnable = true;
  // Whether the development error window may open.
  bool ErrorPanelEnable = false;

  // The SDK module is always registered.
  bool SDKEnable() const { return true; }
};

}  // namespace Lumora::GameFramework
