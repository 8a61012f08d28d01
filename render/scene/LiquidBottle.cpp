/*
 * Simulates a liquid surface as a damped spring point that trails the centre of the renderer's
 * bounds. Start finds the renderer and the box corners, and OnEnable resets the motion. Each
 * LateUpdate after that moves the point, derives level, tilt and wave from its lag and hands them
 * to the material. The box edges are cut with the level plane to find the middle of the surface.
 */
#include "render/scene/LiquidBottle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vector3;
using engine::Vector4;

// Corners are numbered as in Start: bit 0 is the x side, bit 1 the z side and bit 2 the y side, so
// the two ends of an edge differ in one bit.
const std::array<std::pair<int, int>, 12> LiquidBottle::s_edgeIndices = {{
    {0, 1}, {1, 3}, {3, 2}, {2, 0},  // bottom
    {4, 5}, {5, 7}, {7, 6}, {6, 4},  // top
    {0, 4}, {1, 5}, {2, 6}, {3, 7},  // sides
}};

void LiquidBottle::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_centerForce", m_centerForce);
  s.Field("m_rotateForce", m_rotateForce);
  s.Field("m_damping", m_damping);
  s.Field("m_yDamping", m_yDamping);
  s.Field("m_maxLength", m_maxLength);
  s.Field("m_maxAngle", m_maxAngle);
  s.Field("m_shakeUDScale", m_shakeUDScale);
  s.Field("m_lerp", m_lerp);
  s.Field("m_boundsOffset", m_boundsOffset);
  s.Field("m_boundsHalfSize", m_boundsHalfSize);
  s.Field("m_debugObj", m_debugObj);
}

// The bone is asked for at each call, so a lost renderer or bone falls back to the own transform.
engine::Transform* LiquidBottle::Container() const {
  if (m_isSkin) {
    if (engine::SkinnedMeshRenderer* skin = m_skinRender.Get()) {
      if (engine::Transform* bone = skin->rootBone()) return bone;
    }
  }
  return transform();
}

void LiquidBottle::Start() {
  m_render = gameObject()->GetComponent<engine::Renderer>();
  m_skinRender = dynamic_cast<engine::SkinnedMeshRenderer*>(m_render.Get());
  m_isSkin = m_skinRender && m_skinRender->rootBone();
  m_planePropertyId = engine::Shader::PropertyToID("_Plane");
  m_wavePropertyId = engine::Shader::PropertyToID("_WaveStrength");
  m_minYPropertyId = engine::Shader::PropertyToID("_MinY");
  tempV4 = Vector4();
  for (int i = 0; i < 8; ++i) {
    // Corner 5, binary 101, gets the signs (+, +, -).
    const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f);
    m_vertices[static_cast<size_t>(i)] = m_boundsOffset + Vector3::Scale(m_boundsHalfSize, sign);
  }
  m_started = true;
}

void LiquidBottle::OnEnable() {
  m_velocity = Vector3::Zero();
  // Before the first frame the skinned choice is not made yet: the own
  // transform's rotation then.
  m_rotation = Container()->Rotation();
  // The next LateUpdate puts the point on the bounds centre, so a bottle moved while disabled does
  // not start with a jolt.
  m_isInit = true;
}

bool LiquidBottle::LinePlaneIntersection(const Vector3& p1, const Vector3& p2, const Vector4& plane,
                                         Vector3& intersection) {
  const Vector3 n(plane.x, plane.y, plane.z);
  const Vector3 d = p2 - p1;
  const float den = Vector3::Dot(n, d);
  // True only for a denominator of 0, an edge parallel to the plane.
  if (std::abs(den) < std::numeric_limits<float>::denorm_min()) return false;
  // An edge from y 0 to y 2 and the plane (0, 1, 0, -0.5) give t = 0.5 / 2 = 0.25.
  const float t = -(plane.w + Vector3::Dot(n, p1)) / den;
  if (t < 0.0f || t > 1.0f) return false;
  intersection = p1 + d * t;
  return true;
}

Vector3 LiquidBottle::GetBoundsPlaneCenter(const Vector4& plane) {
  engine::Transform* container = Container();
  // The plane is given in world space, so the corners are taken there first.
  for (size_t i = 0; i < 8; ++i) m_tempVertices[i] = container->TransformPoint(m_vertices[i]);
  float minX = std::numeric_limits<float>::max();
  float maxX = -std::numeric_limits<float>::max();
  float minZ = minX;
  float maxZ = maxX;
  bool hit = false;
  for (const auto& [a, b] : s_edgeIndices) {
    Vector3 p;
    if (!LinePlaneIntersection(m_tempVertices[static_cast<size_t>(a)], m_tempVertices[static_cast<size_t>(b)], plane, p))
      continue;
    hit = true;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  // Without a hit the sums of the start values give 0.
  if (!hit) return Vector3::Zero();
  // The middle of the extent, not the mean of the hits; the caller sets the height itself.
  return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
}

void LiquidBottle::LateUpdate() {
  if (!m_started) return;
  engine::Renderer* renderer = m_render.Get();
  if (!renderer) return;
  const engine::Bounds box = renderer->bounds();
  const Vector3 c = box.center;
  const float bottom = box.Min().y;
  const float top = box.Max().y;
  float level = bottom + (top - bottom) * std::clamp(m_lerp, 0.0f, 1.0f);
  if (m_isInit) {
    m_isInit = false;
    m_position = c;
  }
  Vector3 normal = Vector3::Up();
  float wave = 0.0f;
  Vector3 surface(c.x, level, c.z);
  // Exactly empty or full, the liquid keeps an upright normal and no wave, and the motion stands
  // still.
  if (m_lerp != 0.0f && m_lerp != 1.0f) {
    const float dt = engine::Time::DeltaTime();
    Vector3 force = (c - m_position) * m_centerForce;
    const engine::Quaternion rotation = Container()->Rotation();
    // The turn since the last simulated frame.
    const engine::Quaternion delta = rotation * m_rotation.Inverse();
    float angle = 0.0f;
    Vector3 axis;
    delta.ToAngleAxis(angle, axis);
    force += (delta * Vector3::Up()) * angle * m_rotateForce;
    // Velocity comes first and the position uses the new value; a damping of 0.9 keeps nine tenths
    // of it each frame.
    m_velocity.x = (m_velocity.x + force.x * dt) * m_damping;
    m_velocity.y = (m_velocity.y + force.y * dt) * m_yDamping;
    m_velocity.z = (m_velocity.z + force.z * dt) * m_damping;
    m_position += m_velocity * dt;
    m_rotation = rotation;

    const Vector3 d = c - m_position;
    const float dist = d.Magnitude();
    if (dist > m_maxLength) {
      const Vector3 dir = dist > 1e-5f ? d / dist : Vector3::Zero();
      // Pulls the point back to m_maxLength from the centre in the same direction: a lag of 5 with
      // a limit of 2 becomes 2.
      m_position = c - dir * m_maxLength;
      wave = m_maxLength;
    } else if (dist < 1e-4f && m_velocity.SqrMagnitude() < 1e-4f) {
      // A tiny lag at low speed is snapped to rest, so the surface comes fully still.
      m_velocity = Vector3::Zero();
      m_position = c;
      wave = 0.0f;
    } else {
      wave = dist;
    }
    const Vector3 tiltAxis = Vector3::Cross(d, Vector3::Up());
    const float horizontal = Vector3(m_position.x - c.x, 0.0f, m_position.z - c.z).Magnitude();
    // Uses the limited position, so the tilt stays within m_maxAngle; half the greatest lag gives
    // half the angle.
    const float tilt = m_maxAngle * horizontal / m_maxLength;
    // A zero axis (no horizontal offset) leaves the normal up.
    if (tiltAxis.SqrMagnitude() > 0.0f) normal = engine::Quaternion::AngleAxis(tilt, tiltAxis) * Vector3::Up();
    level += (m_position.y - c.y) * m_shakeUDScale;
    const Vector3 centre = GetBoundsPlaneCenter(Vector4(0.0f, 1.0f, 0.0f, -level));
    surface = Vector3(centre.x, level, centre.z);
  }
  m_normal = normal;
  m_surfacePoint = surface;
  if (engine::Material* material = renderer->material()) {
    engine::Shader* shader = material->shader();
    if (shader && shader->Name().find("LiquidBottle") != std::string::npos) {
      // Points on the surface satisfy dot(normal, p) = w. The sign is opposite to the plane used
      // for the edge cuts: an upright surface at level 3 has w = 3 here and -3 there.
      tempV4 = Vector4(normal.x, normal.y, normal.z, Vector3::Dot(normal, surface));
      material->SetVector(m_planePropertyId, tempV4);
      material->SetFloat(engine::Shader::IDToProperty(m_wavePropertyId), wave / m_maxLength);
      material->SetFloat(engine::Shader::IDToProperty(m_minYPropertyId), bottom);
    }
  }
  if (engine::GameObject* debug = m_debugObj.Get()) debug->transform()->SetPosition(surface);
}
