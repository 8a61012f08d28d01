// SnowCleanDebugger: the scripts' view of a snow-clearing level drawn in the
// scene view's debug pass (engine::Gizmos drawers, into the debug-draw
// record): the snow cells, the last collision with its normal and move
// direction, the player's round collider and the navigation paths.
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SnowCleanDebugger : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SnowCleanDebugger"; }

  // A new countX × countZ grid, all clear; a cell whose byte is not 0 has
  // snow (at most countX × countZ bytes are read). Counts of 0 or less give
  // an empty grid.
  void InitSnowLayer(const std::vector<uint8_t>& snowData, int32_t snowCountX, int32_t snowCountZ);
  // Index x + z × countX; outside the grid nothing changes.
  void SetSnowState(int32_t index, bool state);
  void UpdatePhysicsNormals(float collideX, float collideZ, float normalX, float normalZ, float moveDirX,
                            float moveDirZ);
  void UpdatePlayerRoundCollider(float x, float z, float radius);
  void UpdateNavigatePath(int32_t id, std::vector<engine::Vector2> path);

  // The five drawings, in order.
  void OnDrawGizmos() const;

  const std::vector<bool>& SnowState() const { return m_SnowState; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<bool> m_SnowState;
  int32_t m_SnowCountX = 0;
  int32_t m_SnowCountZ = 0;
  float m_CollideX = 0.0f, m_CollideZ = 0.0f;
  float m_NormalX = 0.0f, m_NormalZ = 0.0f;
  float m_MoveDirX = 0.0f, m_MoveDirZ = 0.0f;
  float m_PlayerRoundX = 0.0f, m_PlayerRoundZ = 0.0f, m_PlayerRoundRadius = 0.0f;
  std::map<int32_t, std::vector<engine::Vector2>> m_NavigatePaths;
  int m_drawer = 0;
};

}  // namespace Lumora::GameFramework
