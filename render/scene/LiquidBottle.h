// LiquidBottle: sloshes the liquid in a container mesh. One point hangs on
// a damped spring from the centre of the renderer's world bounds and is
// pushed by the container's rotation; its offset tilts the surface and its
// height offset moves the level. Every late frame the liquid shader (one
// whose name holds "LiquidBottle") gets the clipping plane "_Plane"
// (normal, distance), "_WaveStrength" and the bounds' bottom "_MinY". For a
// skinned renderer with a root bone the bone stands for the container.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"

class LiquidBottle : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LiquidBottle"; }
  void Transfer(engine::Serializer& s) override;

  // The centre of the box's cut by the plane (nx, ny, nz, k): the middle of
  // the hits' x and z range, y 0; (0, 0, 0) without a hit.
  engine::Vector3 GetBoundsPlaneCenter(const engine::Vector4& plane);
  static bool LinePlaneIntersection(const engine::Vector3& p1, const engine::Vector3& p2, const engine::Vector4& plane,
                                    engine::Vector3& intersection);

  float m_centerForce = 10.0f;
  float m_rotateForce = 10.0f;
  float m_damping = 0.9f;
  float m_yDamping = 0.9f;
  float m_maxLength = 10.0f;
  float m_maxAngle = 60.0f;
  float m_shakeUDScale = 0.2f;
  float m_lerp = 0.5f;
  bool m_isSkin = false;
  engine::Ref<engine::Renderer> m_render;
  engine::Ref<engine::SkinnedMeshRenderer> m_skinRender;
  int m_planePropertyId = 0;
  int m_wavePropertyId = 0;
  int m_minYPropertyId = 0;
  engine::Vector4 tempV4;
  engine::Vector3 m_velocity;
  engine::Vector3 m_position;
  engine::Quaternion m_rotation = engine::Quaternion::Identity();
  bool m_isInit = false;
  engine::Vector3 m_boundsOffset;
  engine::Vector3 m_boundsHalfSize;
  std::array<engine::Vector3, 8> m_vertices{};
  static const std::array<std::pair<int, int>, 12> s_edgeIndices;
  engine::Ref<engine::GameObject> m_debugObj;
  std::array<engine::Vector3, 8> m_tempVertices{};

  // The last frame's results (tests and tools read them).
  engine::Vector3 surfaceNormal() const { return m_normal; }
  engine::Vector3 surfacePoint() const { return m_surfacePoint; }

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Transform* Container() const;
  bool m_started = false;
  engine::Vector3 m_normal = engine::Vector3::Up();
  engine::Vector3 m_surfacePoint;
};
