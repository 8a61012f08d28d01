// The few object operations the scene components share with the scripts'
// facade (which sits above this layer): renderer layers, and showing a UI
// skeleton's pose or animation at once.
#pragma once

#include <string>

namespace engine {
class GameObject;
class SkeletonImage;
}  // namespace engine

namespace Lumora::GameFramework {

class SceneObjectHelper {
 public:
  // The layer of the object of every renderer under go, inactive ones
  // included; nothing for a null object.
  static void SetRendererLayers(engine::GameObject* go, int layer);
  // One update with step 0 and one late update, so the pose shows now.
  static void InitSkeleton(engine::SkeletonImage* skeleton);
  // Track 0 plays the animation, looping as asked, frozen unless isPlay;
  // nothing for a null skeleton or a name its data lacks.
  static void PlaySkeletonAnimation(engine::SkeletonImage* skeleton, const std::string& name, bool isLoop,
                                    bool isPlay);
};

}  // namespace Lumora::GameFramework
