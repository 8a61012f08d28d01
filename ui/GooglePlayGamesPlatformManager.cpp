#include "ui/GooglePlayGamesPlatformManager.h"

#include <exception>

#include "core/Debuger.h"
#include "engine/DevicePlatform.h"

namespace Lumora::GameFramework {

namespace {

std::unique_ptr<GooglePlayGamesPlatformManager>& Slot() {
  static std::unique_ptr<GooglePlayGamesPlatformManager> instance;
  return instance;
}

}  // namespace

void GooglePlayGamesPlatformManager::Init() {
  if (Slot()) return;
  auto manager = std::make_unique<GooglePlayGamesPlatformManager>();
  manager->Detect();
  GooglePlayGamesPlatformManager& m = *manager;
  Slot() = std::move(manager);
  if (!m.isPC) return;
  m._inputMapProvider = std::make_shared<InputMappingProvider>();
  m._inputMappingClient = inputmapping::Input::GetInputMappingClient();
  m._inputMappingClient->SetInputMappingProvider(m._inputMapProvider);
  m._inputMappingClient->RegisterRemappingListener(std::make_shared<InputSDKRemappingListener>());
  m._inputMappingClient->SetInputContext(InputMappingProvider::Statics().mainInputContext);
}

void GooglePlayGamesPlatformManager::Reset() { Slot().reset(); }

GooglePlayGamesPlatformManager* GooglePlayGamesPlatformManager::Instance() { return Slot().get(); }

const GooglePlayGamesPlatformManager& GooglePlayGamesPlatformManager::instance() {
  static const GooglePlayGamesPlatformManager undetected;
  return Slot() ? *Slot() : undetected;
}

void GooglePlayGamesPlatformManager::Detect() {
  try {
    engine::DevicePlatform& device = engine::DevicePlatform::Current();
    isPC = device.HasSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE");
    isChromeOS = device.HasSystemFeature("org.chromium.arc");
  } catch (const std::exception& e) {
    Debuger::LogError(e.what());
  }
}

}  // namespace Lumora::GameFramework
