// SceneLoader: a scene by name (the path lower-cased), single or additive
// (its parameter true). Result: true once the engine loads it; false when
// the engine knows no scene of that name.
#pragma once

#include "assets/Loader.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class SceneLoader final : public Loader {
 public:
  SceneLoader() : Loader(LoaderType::SCENE) {}

  void Load(bool async) override;
  void Reset() override;

 private:
  // Renewed by each load and by Reset: the engine's report of an earlier load reaches nobody.
  engine::Lifetime m_pending;
};

}  // namespace Lumora::GameFramework
