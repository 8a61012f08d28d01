// CreateHotMap: drives the orthographic hot-map camera that looks down on
// the ground seen by the main camera and renders it into the global
// texture "_HotMap". The set-up is computed once per component (the first
// enable with a main camera); at each render of the hot-map effect the ortho
// size follows the main camera's height above the plane y = -16 and the
// effect's material gets "_HotmapMatrixVP". Its object stays inactive
// except while the effect is on.
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/render/RenderTexture.h"

class CreateHotMap : public engine::Behaviour {
 public:
  static constexpr float m_downHeight = 16.0f;

  std::string TypeName() const override { return "CreateHotMap"; }
  void Transfer(engine::Serializer& s) override;

  // The first hot-map component created; null once it is destroyed.
  static CreateHotMap* Instance();
  static void ResetStatics();

  // Sets up once; false only without a main camera.
  bool Init();
  void OnRenderHandle(engine::Material* mat);

  // The point of the ray on the plane y = plane: t = (plane - origin.y) /
  // direction.y, negative t included; the origin for a ray parallel to it.
  static engine::Vector3 PointOnPlane(const engine::Ray& ray, float plane);
  // max(size x (height + 16) / posY, 0.001).
  static float OrthoSizeAt(float size, float posY, float height);

  engine::Ref<engine::Camera> m_mainCamera;
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::RenderTexture> m_rt;
  float m_size = 0.0f;
  float m_posY = 0.0f;
  float m_scale = 0.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
