// The fog of war of the world map: owns the fog mask (through a fog
// processor made once), keeps it current from the fog events, hands it to
// its fog materials, and plays a dissolve effect where fog disappears and a
// restore effect where it comes back (the fog covering the cell a delay
// later). Effects are pooled instance handles, collected only for cells in
// view; delayed refreshes and effect releases are delayed calls on the
// fog's own object, cancelled when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/ResourceObject.h"
#include "core/ObjectPool.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "worldmap/fog/FogProcessor.h"
#include "worldmap/world/WorldDataHelper.h"

namespace Lumora::GameFramework {

class WorldFog : public engine::Behaviour {
 public:
  WorldFog();
  ~WorldFog() override;
  std::string TypeName() const override { return "WorldFog"; }
  void Transfer(engine::Serializer& s) override;

  std::string DissolveEffect;
  float DissolveTime = 0.5f;
  std::string RestoreEffect;
  float RestoreTime = 0.5f;
  float RestoreDelayTime = 0.5f;
  engine::Ref<engine::Transform> FogSelect;
  engine::Ref<engine::Material> FogMaterial;
  bool UseComputeShader = true;

  // A copy of FogMaterial (made on first use), which receives the mask as "_MaskTex".
  engine::Material* MaskMaterial();
  // On every onFogInit.
  void Init();
  void SelectFog(int32_t x, int32_t z);
  void ClearSelectFog();

  FogProcessor* Processor() const { return m_processor.get(); }
  FogMask Mask() const { return m_maskTexture; }
  // The effect instances shown and not yet released.
  const std::vector<ResourceObject*>& LiveEffects() const { return m_liveEffects; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnUpdateFog(int32_t cx, int32_t cz, bool dissolve, FogUpdateFlag flag, bool checkMask);
  void RefreshChunk(int32_t cx, int32_t cz);
  void ShowEffect(int32_t x, int32_t z, bool dissolve);
  void ShowCollectedEffects();
  void ReleaseEffect(ResourceObject* handle);
  int32_t MapWidth() const;

  engine::Ref<engine::Material> m_maskMaterial;
  std::unique_ptr<FogProcessor> m_processor;
  std::unique_ptr<ObjectPool<ResourceObject>> m_effectPool;
  std::vector<ResourceObject*> m_liveEffects;
  std::set<int32_t> m_dissolveEffectPositions;
  std::set<int32_t> m_restoreEffectPositions;
  std::set<int32_t> m_tempEffects;
  FogMask m_maskTexture;
  bool m_dirty = false;
  int m_initListener = -1;
  int m_updateListener = -1;
};

}  // namespace Lumora::GameFramework
