// AvatarInstancingData and AvatarInstancingDataJob: the instancing blocks of
// the instanced sprite avatars, with each instance's strip ("_Offset") and
// timing ("_Frame") vectors beside its matrix.
#pragma once

#include <array>

#include "engine/Vector.h"
#include "render/quality/InstancingData.h"
#include "render/quality/InstancingDataJob.h"

namespace Lumora::GameFramework {

class AvatarInstancingData : public InstancingData {
 public:
  void FillItem(int index, InstancingObject& item) override;
  void Draw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
            int layer) override;

  std::array<engine::Vector4, kMaxCount> offsets{};
  std::array<engine::Vector4, kMaxCount> frames{};
};

class AvatarInstancingDataJob : public InstancingDataJob {
 public:
  void FillItem(int index, InstancingObject& item) override;
  void PreDraw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block, int count,
               int layer) override;

  std::array<engine::Vector4, kMaxCount> offsets{};
  std::array<engine::Vector4, kMaxCount> frames{};
};

}  // namespace Lumora::GameFramework
