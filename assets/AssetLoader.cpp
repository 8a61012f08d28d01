#include "assets/AssetLoader.h"

#include "core/GameConfig.h"

namespace Lumora::GameFramework {

AssetLoader::~AssetLoader() { StopTimer(); }

void AssetLoader::Load(bool async) {
  Loader::Load(async);
  if (async && GameConfig::AssetLoadDelay > 0.0f) {
    m_delay = GameConfig::AssetLoadDelay;
    m_timing = true;
    ExTimer::Add(this);
    return;
  }
  OnLoadCompleted(m_data);
}

void AssetLoader::OnCoTimer(float) {
  m_timing = false;
  ExTimer::Remove(this);  // lazily: the pass that fired it unlinks it
  OnLoadCompleted(m_data);
}

void AssetLoader::StopTimer() {
  if (CoNextNode || CoPrevNode || m_timing) ExTimer::Remove(this, true);
  m_timing = false;
}

void AssetLoader::Reset() {
  StopTimer();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
