// An authoring aid on a placed object: dropped onto the ground by a ray
// straight down, its coordinates floored to DecimalCount decimals, and kept
// on the ground while the tool drags it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class MapItemObject : public engine::Behaviour {
 public:
  // The ray's layers are 1 << (GroundLayerMask & 31): layer 27, "EditorGround"
  // in the packaged layer table, where ColliderGroup builds the ground.
  static inline int32_t GroundLayerMask = -5;
  static int GroundRayMask() { return static_cast<int>(1u << (static_cast<uint32_t>(GroundLayerMask) & 31u)); }

  std::string TypeName() const override { return "MapItemObject"; }
  void Transfer(engine::Serializer& s) override;

  // The position dropped onto the ground (y 0 when nothing is under it).
  engine::Vector3 FixPosition(const engine::Vector3& pos) const;
  void PutHere(const engine::Vector3& pos);

  bool InDrag() const { return m_inDrag; }
  void SetInDrag(bool inDrag) { m_inDrag = inDrag; }

  int32_t ID = 0;
  bool FixInGround = true;
  int32_t DecimalCount = 0;
  std::function<void(MapItemObject*)> onDestroy;
  std::function<void(MapItemObject*, const engine::Vector3&)> onPut;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool m_inDrag = false;
};

}  // namespace Lumora::GameFramework
