// AssetLoader: a loose-file asset. Bundle mode is always on, so nothing uses
// this kind; it completes with whatever m_data holds (never set here), after
// GameConfig.AssetLoadDelay seconds of frame time when asynchronous and the
// delay is above 0.
#pragma once

#include <any>

#include "assets/Loader.h"
#include "core/ExTimer.h"

namespace Lumora::GameFramework {

class AssetLoader final : public Loader, public ICoTimer {
 public:
  AssetLoader() : Loader(LoaderType::ASSET) {}
  ~AssetLoader() override;

  void Load(bool async) override;
  void Reset() override;

  float CoTime() const override { return m_delay; }
  void OnCoTimer(float dt) override;

 private:
  void StopTimer();
  std::any m_data;
  float m_delay = 0.0f;
  bool m_timing = false;
};

}  // namespace Lumora::GameFramework
