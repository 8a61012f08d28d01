// AnimationTranstion: hands the scene's camera rig to a plot. The plot's
// timeline animates a camera rig of its own (root, zoom, camera, never
// rendering); while it controls the camera, every frame copies that rig's
// positions and its size or field of view onto the scene's rig.
#pragma once

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SimpleTimelineController;

class AnimationTranstion : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AnimationTranstion"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::GameObject> _CameraRoot;
  engine::Ref<engine::GameObject> _CameraZoom;
  engine::Ref<engine::Camera> _Camera;
  engine::Ref<engine::GameObject> _CameraRoot_Scene;
  engine::Ref<engine::GameObject> _CameraZoom_Scene;
  engine::Ref<engine::Camera> _Camera_Scene;
  engine::Ref<engine::GameObject> _Plot_Timeline;
  std::vector<engine::Ref<engine::Transform>> _Actors;
  bool _isControlCamera = true;

  // The first actor of that object name; null when none.
  engine::Transform* GetActor(const std::string& name) const;
  SimpleTimelineController* GetTimeLineManager() const;
  engine::GameObject* GetGameObject_Timeline() const { return _Plot_Timeline.Get(); }
  // A null part keeps the earlier one; the control flag is always taken.
  void SetPlotCamera(engine::GameObject* root, engine::GameObject* zoom, engine::Camera* camera,
                     bool isControlCamera);
  engine::Vector3 GetPlotCamera_Root_LocalPosition() const;
  engine::Vector3 GetPlotCamera_Zoom_LocalPosition() const;
  // The plot camera's orthographic size for an orthographic scene camera,
  // else its field of view.
  float GetPlotCamera_fieldOfView() const;

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace Lumora::GameFramework
