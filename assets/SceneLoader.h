// SceneLoader: a scene by name (the path lower-cased), single or additive
// (its parameter true). Result: true once the engine loads it; false when
// the engine knows no scene of that name.
#pragma once

#include <memory>

#include "assets/Loader.h"

namespace Lumora::GameFramework {

class SceneLoader final : public Loader {
 public:
  SceneLoader() : Loader(LoaderType::SCENE) {}

  void Load(bool async) override;
  void Reset() override;

 private:
  // Alive while an asynchronous load waits for the engine; its report checks it.
  std::shared_ptr<int> m_pending;
};

}  // namespace Lumora::GameFramework
