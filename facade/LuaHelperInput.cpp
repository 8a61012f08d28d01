// The facade's input entries: keyboard hot keys through the input manager,
// the gesture package's switches and the on-screen keyboard's visibility.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/gesture/TouchGestures.h"
#include "facade/LuaHelper.h"
#include "ui/InputManager.h"

namespace Lumora::GameFramework {

using engine::gesture::TouchGestures;

// --- hot keys ----------------------------------------------------------------------

void LuaHelper::AddHotKey(const std::string& name, const std::vector<int>& keys, std::function<void()> func,
                          bool isClick) {
  if (InputManager* manager = InputManager::_instance.Get()) manager->AddHotKey(name, keys, std::move(func), isClick);
}

void LuaHelper::RemoveHotKey(const std::string& name) {
  if (InputManager* manager = InputManager::_instance.Get()) manager->RemoveHotKey(name);
}

std::string LuaHelper::GetHotKeyTable() {
  const InputManager* manager = InputManager::_instance.Get();
  return manager ? manager->GetHotKeyTable() : std::string();
}

// --- gestures ----------------------------------------------------------------------

void LuaHelper::TouchGestureSwitch(bool open) {
  if (!TouchGestures::instance()) {
    // The driver registers itself as the instance when it wakes.
    engine::GameObject* driver = engine::GameObject::Create("TouchGestures");
    driver->AddComponent<TouchGestures>();
    engine::SceneManager::DontDestroyOnLoad(driver);
  }
  TouchGestures::SetEnabled(open);
}

void LuaHelper::EnableTouchGesturePinch(bool isEnable) { TouchGestures::SetEnablePinch(isEnable); }
void LuaHelper::AddTouchGestureCamera(engine::Camera* camera) { TouchGestures::AddCamera(camera); }
void LuaHelper::RemoveTouchGestureCamera(engine::Camera* camera) { TouchGestures::RemoveCamera(camera); }
void LuaHelper::SetEnable2DCollider(bool isEnable) { TouchGestures::SetEnable2D(isEnable); }
void LuaHelper::Set3DPickableLayer(int mask) { TouchGestures::Set3DPickableLayer(mask); }
void LuaHelper::Set2DPickableLayer(int mask) { TouchGestures::Set2DPickableLayer(mask); }

// --- on-screen keyboard ------------------------------------------------------------

bool LuaHelper::TouchScreenKeyBoard_visible() { return engine::TouchScreenKeyboard::visible(); }

}  // namespace Lumora::GameFramework
