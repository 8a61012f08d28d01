// UIStaticEffect: loads an effect template by path (or takes one set in the
// scene) under its object and plays a legacy animation on the instance. A
// template that arrives after UnLoad, or after the component is gone, is
// dropped: the load callback holds the component by weak handle.
#pragma once

#include <string>

#include "engine/Asset.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class UIStaticEffect : public engine::Behaviour {
 public:
  enum class LoadState { None = 0, Loading = 1, Loaded = 2, Unloading = 3 };

  UIStaticEffect() = default;
  std::string TypeName() const override { return "UIStaticEffect"; }
  void Transfer(engine::Serializer& s) override;

  // Nothing while loading or loaded.
  void Load();
  // Destroys the instance and gives the template back; Load may load again.
  void UnLoad();
  // Plays now when loaded, once loaded otherwise (loading when idle).
  void PlayAnimation(const std::string& motionName);

  bool autoLoad = false;
  bool async = false;
  std::string m_EffectPath;
  engine::Ref<engine::Template> referenceAsset;
  engine::Ref<engine::GameObject> m_Effect;
  LoadState loadState = LoadState::None;
  std::string animationName;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLoaded(engine::Template* effect, int request);
  void Play();

  bool m_fromReference = false;  // the template is the scene's, not the loading module's
  int m_request = 0;             // the load a callback answers; older answers are dropped
};

}  // namespace Lumora::GameFramework
