#include "fx/timeline/AnimationTranstion.h"

#include "engine/Serializer.h"
#include "fx/timeline/SimpleTimelineController.h"

namespace Lumora::GameFramework {

void AnimationTranstion::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("_CameraRoot", _CameraRoot);
  s.Field("_CameraZoom", _CameraZoom);
  s.Field("_Camera", _Camera);
  s.Field("_CameraRoot_Scene", _CameraRoot_Scene);
  s.Field("_CameraZoom_Scene", _CameraZoom_Scene);
  s.Field("_Camera_Scene", _Camera_Scene);
  s.Field("_Plot_Timeline", _Plot_Timeline);
  s.Field("_Actors", _Actors);
  s.Field("_isControlCamera", _isControlCamera);
}

engine::Transform* AnimationTranstion::GetActor(const std::string& name) const {
  for (const auto& actor : _Actors) {
    engine::Transform* t = actor.Get();
    if (t && t->gameObject() && t->gameObject()->Name() == name) return t;
  }
  return nullptr;
}

SimpleTimelineController* AnimationTranstion::GetTimeLineManager() const {
  engine::GameObject* go = _Plot_Timeline.Get();
  return go ? go->GetComponent<SimpleTimelineController>() : nullptr;
}

void AnimationTranstion::SetPlotCamera(engine::GameObject* root, engine::GameObject* zoom, engine::Camera* camera,
                                       bool isControlCamera) {
  if (root) _CameraRoot_Scene = engine::Ref<engine::GameObject>(root);
  if (zoom) _CameraZoom_Scene = engine::Ref<engine::GameObject>(zoom);
  if (camera) _Camera_Scene = engine::Ref<engine::Camera>(camera);
  _isControlCamera = isControlCamera;
}

engine::Vector3 AnimationTranstion::GetPlotCamera_Root_LocalPosition() const {
  engine::GameObject* go = _CameraRoot.Get();
  return go ? go->transform()->LocalPosition() : engine::Vector3();
}

engine::Vector3 AnimationTranstion::GetPlotCamera_Zoom_LocalPosition() const {
  engine::GameObject* go = _CameraZoom.Get();
  return go ? go->transform()->LocalPosition() : engine::Vector3();
}

float AnimationTranstion::GetPlotCamera_fieldOfView() const {
  const engine::Camera* plot = _Camera.Get();
  if (!plot) return 0.0f;
  const engine::Camera* scene = _Camera_Scene.Get();
  return scene && scene->orthographic() ? plot->orthographicSize() : plot->fieldOfView();
}

void AnimationTranstion::Start() {
  // The plot camera only carries animated values; it never renders.
  if (engine::Camera* plot = _Camera.Get()) plot->gameObject()->SetActive(false);
}

void AnimationTranstion::LateUpdate() {
  engine::GameObject* root = _CameraRoot.Get();
  engine::GameObject* zoom = _CameraZoom.Get();
  engine::Camera* plot = _Camera.Get();
  engine::GameObject* sceneRoot = _CameraRoot_Scene.Get();
  engine::Camera* sceneCamera = _Camera_Scene.Get();
  if (!root || !zoom || !plot || !sceneRoot || !sceneCamera || !_isControlCamera) return;
  sceneRoot->transform()->SetPosition(root->transform()->Position());
  if (engine::GameObject* sceneZoom = _CameraZoom_Scene.Get()) {
    sceneZoom->transform()->SetPosition(zoom->transform()->Position());
  }
  if (sceneCamera->orthographic()) {
    sceneCamera->SetOrthographicSize(plot->orthographicSize());
  } else {
    sceneCamera->SetFieldOfView(plot->fieldOfView());
  }
}

}  // namespace Lumora::GameFramework
