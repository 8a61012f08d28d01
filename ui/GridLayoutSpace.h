// GridLayoutSpace: keeps empty spacer objects ("Space-1", "Space-2", ...)
// among the children of a layout, each right before the active child at
// the position spaceIndexs names. It re-checks every `rate` frames (a rate
// of 0 counts as 1) and rearranges only when a child's active state or the
// count changed; enabling again rearranges at once. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

class GridLayoutSpace : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GridLayoutSpace"; }
  void Transfer(engine::Serializer& s) override;

  // Positions among the active children before which a spacer goes, ascending.
  std::vector<int> spaceIndexs;
  int rate = 5;
  engine::Ref<engine::Transform> root;
  int mIndex = 0;  // active non-spacer children at the last arrangement
  std::vector<engine::Ref<engine::Transform>> spaceTrans;
  std::unordered_map<int64_t, bool> activeMap;  // by object instance id

  // One check; force arranges even when nothing changed.
  void Rearrange(bool force);

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool IsSpacer(const engine::Transform* t) const;
  bool m_started = false;
};

}  // namespace Lumora::GameFramework
