/*
 * Stores the latest snow, collision, player and path values and draws them as gizmos. The update
 * methods only overwrite state; drawing happens in OnDrawGizmos, through a drawer registered while
 * the component is enabled. InitSnowLayer sizes the snow grid, so it has to run before
 * SetSnowState can have any effect.
 */
#include "garden/scenes/SnowCleanDebugger.h"

#include <algorithm>

#include "engine/Color.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void SnowCleanDebugger::OnEnable() {
  // The drawer captures a Ref and checks it on each call, so it draws nothing once the reference
  // is null.
  engine::Ref<SnowCleanDebugger> self(this);
  m_drawer = engine::Gizmos::AddDrawer([self] {
    if (const SnowCleanDebugger* d = self.Get()) d->OnDrawGizmos();
  });
}

void SnowCleanDebugger::OnDisable() {
  // Zero means no drawer is registered, so disabling twice removes it only once.
  if (m_drawer != 0) engine::Gizmos::RemoveDrawer(m_drawer);
  m_drawer = 0;
}

void SnowCleanDebugger::InitSnowLayer(const std::vector<uint8_t>& snowData, int32_t snowCountX, int32_t snowCountZ) {
  m_SnowCountX = std::max(snowCountX, 0);
  m_SnowCountZ = std::max(snowCountZ, 0);
  const size_t cells = static_cast<size_t>(m_SnowCountX) * static_cast<size_t>(m_SnowCountZ);
  // Cells without data start clear and surplus data is ignored: a 3 by 2 grid given 4 bytes leaves
  // cells 4 and 5 false.
  m_SnowState.assign(cells, false);
  const size_t n = std::min(cells, snowData.size());
  for (size_t i = 0; i < n; ++i) m_SnowState[i] = snowData[i] != 0;
}

void SnowCleanDebugger::SetSnowState(int32_t index, bool state) {
  if (index < 0 || static_cast<size_t>(index) >= m_SnowState.size()) return;
  m_SnowState[static_cast<size_t>(index)] = state;
}

void SnowCleanDebugger::UpdatePhysicsNormals(float collideX, float collideZ, float normalX, float normalZ,
                                             float moveDirX, float moveDirZ) {
  m_CollideX = collideX;
  m_CollideZ = collideZ;
  m_NormalX = normalX;
  m_NormalZ = normalZ;
  m_MoveDirX = moveDirX;
  m_MoveDirZ = moveDirZ;
}

void SnowCleanDebugger::UpdatePlayerRoundCollider(float x, float z, float radius) {
  m_PlayerRoundX = x;
  m_PlayerRoundZ = z;
  m_PlayerRoundRadius = radius;
}

void SnowCleanDebugger::UpdateNavigatePath(int32_t id, std::vector<engine::Vector2> path) {
  // Replaces the earlier path of the same id; an empty path draws nothing.
  m_NavigatePaths[id] = std::move(path);
}

void SnowCleanDebugger::OnDrawGizmos() const {
  using engine::DebugDraw;
  using engine::Vector3;
  const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
  for (int32_t z = 0; z < m_SnowCountZ; ++z) {
    for (int32_t x = 0; x < m_SnowCountX; ++x) {
      // Cells are stored row by row along x: with 10 columns, x 3 and z 2 is index 23, drawn
      // around (3.5, 0, 2.5).
      if (!m_SnowState[static_cast<size_t>(x + z * m_SnowCountX)]) continue;
      DebugDraw::WireCube(Vector3(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f), Vector3::One(),
                          red);
    }
  }
  const Vector3 collide(m_CollideX, 1.0f, m_CollideZ);
  const engine::Color green(0.0f, 1.0f, 0.0f, 1.0f);
  DebugDraw::Sphere(collide, 0.1f, green);
  DebugDraw::Line(collide, collide + Vector3(m_NormalX, 0.0f, m_NormalZ), green);
  const engine::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
  DebugDraw::Sphere(collide, 0.1f, blue);
  DebugDraw::Line(collide, collide + Vector3(m_MoveDirX, 0.0f, m_MoveDirZ), blue);
  DebugDraw::WireSphere(Vector3(m_PlayerRoundX, 1.0f, m_PlayerRoundZ), m_PlayerRoundRadius,
                        engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
  const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
  for (const auto& [id, path] : m_NavigatePaths) {
    for (size_t i = 0; i < path.size(); ++i) {
      // The path's y is the world z; points are drawn at height 1.
      const Vector3 point(path[i].x, 1.0f, path[i].y);
      DebugDraw::Sphere(point, 0.1f, white);
      // The last point has no successor, so a path of one point is a sphere without a line.
      if (i + 1 < path.size()) DebugDraw::Line(point, Vector3(path[i + 1].x, 1.0f, path[i + 1].y), white);
    }
  }
}

}  // namespace Lumora::GameFramework
