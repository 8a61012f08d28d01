// InteractiveSnow: a snowy or icy ground that shows dents. The orthographic
// map camera renders the deformation into its target; this component seeds
// that map from the scripts' per-cell code table (InitData), blurs it
// before its camera renders into the mask "_InteractiveSnowMask", derives
// "_InteractiveSnowNormal" from it, and keeps the snow and ice meshes under
// the camera by moving them in grid steps as the camera pans. One enabled
// instance at a time (Instance).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/render/RenderTexture.h"

class InteractiveSnow : public engine::Behaviour {
 public:
  static constexpr const char* kBlurShader = "Parrow/Scene/InteractiveSnow_Blur";
  static constexpr const char* kNormalShader = "Parrow/Scene/InteractiveSnow_Normal";
  static constexpr const char* kInitShader = "Parrow/Scene/InteractiveSnow_Init";

  std::string TypeName() const override { return "InteractiveSnow"; }
  void Transfer(engine::Serializer& s) override;

  // The most recently enabled instance; null once it is disabled.
  static InteractiveSnow* Instance();
  static void ResetStatics();

  void InitData(std::span<const uint8_t> byteBuf, engine::GameObject* obj1, engine::GameObject* obj2);
  void SetMeshScale(float scale);

  // The texels of a w x h code table: bit k of a byte clears channel k
  // (r, g, b, a) to 0, else 255; texels past the bytes stay (0, 0, 0, 0).
  static std::vector<engine::Color32> CodeTexels(std::span<const uint8_t> bytes, int width, int height);
  // Where the line from the rig root through the camera meets y = 0.
  static engine::Vector3 GroundPoint(const engine::Vector3& camera, const engine::Vector3& root);
  // The integer nearest to v, halves to the even one.
  static float Nearest(float v);

  engine::Ref<engine::Transform> m_cameraRoot;
  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::Camera> m_mapCamera;
  engine::Ref<engine::Transform> m_meshTr;
  float m_cell = 1.0f;
  engine::Vector2 m_offset;
  float m_meshWidth = 100.0f;
  float m_meshAspect = 3.0f;
  int m_rtWidth = 400;
  float m_blueSize = 0.0f;
  engine::Ref<engine::Transform> m_iceMeshTr;
  float m_iceCell = 30.0f;
  engine::Vector2 m_iceOffset;
  engine::Vector2 m_dataSize{200.0f, 200.0f};
  std::vector<engine::Ref<engine::Renderer>> m_grounds;
  engine::Vector3 m_lastCameraPos;
  float m_meshScale = 1.0f;
  engine::Vector3 m_defaultScale = engine::Vector3::One();
  int m_mapPropertyId = 0;
  int m_maskPropertyId = 0;
  int m_norPropertyId = 0;
  int m_matrixPropertyId = 0;
  int m_bluePropertyId = 0;
  int m_worldToMeshPropertyId = 0;
  engine::Ref<engine::Material> m_blurMat;
  engine::Ref<engine::Material> m_norMat;
  engine::Ref<engine::RenderTexture> m_tempRt;
  engine::Ref<engine::RenderTexture> m_tempRt2;

  // The blur chain run before the camera renders (public for tools and tests).
  void OnPreRender();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // Parents obj under the snow or the ice mesh by its material's shader,
  // sets its dent mask and copies its ground colour into the grounds'
  // edgeColor; returns whether it is snow.
  bool PlaceGround(engine::GameObject* obj, const engine::Vector4& dentMask, const char* edgeColor);
  engine::Camera* OwnCamera() const;

  int m_preRenderId = 0;
  engine::Ref<engine::Camera> m_preRenderCamera;
};
