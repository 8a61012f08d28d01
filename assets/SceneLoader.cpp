#include "assets/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

void SceneLoader::Load(bool async) {
  Loader::Load(async);
  m_pending.reset();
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
  auto pending = std::make_shared<int>(0);
  std::weak_ptr<int> token = pending;
  m_pending = pending;
  const bool queued = engine::SceneManager::LoadScene(name, mode, [this, token](engine::Scene&) {
    if (token.expired()) return;
    m_pending.reset();
    OnLoadCompleted(true);
  });
  if (!queued) {
    m_pending.reset();
    OnLoadCompleted(false);
  }
}

void SceneLoader::Reset() {
  m_pending.reset();
  Loader::Reset();
}

}  // namespace Lumora::GameFramework
