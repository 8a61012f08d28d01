#include "assets/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

void SceneLoader::Load(bool async) {
  Loader::Load(async);
  m_pending.Renew();
  const std::string name = engine::ToLowerInvariant(Path());
  const bool* additive = std::any_cast<bool>(&Param());
  const engine::LoadSceneMode mode =
      additive && *additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
  if (!engine::Engine::Current()) {
    OnLoadCompleted(false);
    return;
  }
  if (!async) {
    // The engine builds the scene at the start of the next frame, as its synchronous load does.
    OnLoadCompleted(engine::SceneManager::LoadScene(name, mode));
    return;
  }
  const bool queued = engine::SceneManager::LoadScene(name, mode, m_pending.Guard([this](engine::Scene&) {
    m_pending.Renew();
    OnLoadCompleted(true);
  }));
  if (!queued) {
    m_pending.Renew();
    OnLoadCompleted(false);
  }
}

void SceneLoader::Reset() {
  m_pending.Renew();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
