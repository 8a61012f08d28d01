/*
 * Fog events become mask texels and pooled effects here. Awake subscribes to onFogInit; each Init
 * then subscribes to onFogUpdate, writes every chunk through the processor and hands the resulting
 * mask to the materials. Update events rewrite single chunks and may queue effect positions, while
 * LateUpdate applies changed chunks once a frame and then plays the queued effects. Listeners and
 * delayed calls capture this, so OnDestroy has to unhook them before the object goes.
 */
#include "worldmap/fog/WorldFog.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/SystemInfo.h"
#include "engine/TweenPackage.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

namespace {

bool Has(FogUpdateFlag flag, FogUpdateFlag bit) {
  return (static_cast<int32_t>(flag) & static_cast<int32_t>(bit)) != 0;
}

}  // namespace

WorldFog::WorldFog() = default;

// After OnDestroy the list is already empty, so no handle is freed twice; this loop matters only
// when the object goes without that call.
WorldFog::~WorldFog() {
  for (ResourceObject* handle : m_liveEffects) {
    handle->Unload();
    delete handle;
  }
  m_liveEffects.clear();
}

void WorldFog::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("DissolveEffect", DissolveEffect);
  s.Field("DissolveTime", DissolveTime);
  s.Field("RestoreEffect", RestoreEffect);
  s.Field("RestoreTime", RestoreTime);
  s.Field("RestoreDelayTime", RestoreDelayTime);
  s.Field("FogSelect", FogSelect);
  s.Field("FogMaterial", FogMaterial);
  s.Field("UseComputeShader", UseComputeShader);
}

// While FogMaterial is unset this returns null, and a later call tries the copy again.
engine::Material* WorldFog::MaskMaterial() {
  if (!m_maskMaterial.Get()) {
    if (engine::Material* source = FogMaterial.Get()) {
      m_maskMaterial = engine::Ref<engine::Material>(engine::Material::Create(*source));
    }
  }
  return m_maskMaterial.Get();
}

void WorldFog::Awake() {
  MaskMaterial();
  // An id of -1 means not registered, so a second Awake adds no second listener.
  if (m_initListener < 0) m_initListener = WorldDataDefine::onFogInit.AddListener([this] { Init(); });
}

// The live controller's setting wins; the width in the world data serves while no controller or
// setting exists.
int32_t WorldFog::MapWidth() const {
  if (WorldMapController* c = WorldMapController::Instance; c && c->Setting()) return c->Setting()->width;
  return WorldDataHelper::Data.MapWidth;
}

void WorldFog::Init() {
  // onFogInit can fire repeatedly; dropping the old listener first keeps one update from being
  // handled twice.
  if (m_updateListener >= 0) WorldDataDefine::onFogUpdate.RemoveListener(m_updateListener);
  m_updateListener = -1;
  const WorldData& data = WorldDataHelper::Data;
  FogMask mask;
  if (WorldDataHelper::IsNeedFog()) {
    m_updateListener = WorldDataDefine::onFogUpdate.AddListener(
        [this](int32_t cx, int32_t cz, bool dissolve, FogUpdateFlag flag, bool checkMask) {
          OnUpdateFog(cx, cz, dissolve, flag, checkMask);
        });
    // Later Inits reuse the processor and its pool, so width and chunk size are taken from the
    // first Init that needs fog.
    if (!m_processor) {
      if (UseComputeShader && engine::SystemInfo::Current().supportsComputeShaders) {
        m_processor = std::make_unique<FogComputeShaderProcessor>();
      } else {
        m_processor = std::make_unique<FogTextureProcessor>();
      }
      // The processor refers to the FogMasks vector itself, so that vector must outlive it.
      m_processor->Init(MapWidth(), data.FogGridPreLine, WorldDataHelper::Data.FogMasks);
      m_effectPool = std::make_unique<ObjectPool<ResourceObject>>(nullptr, [](ResourceObject& r) { r.Unload(); });
    }
    // This fills the texture processor's mask; for the compute processor SetChunkMask does nothing
    // and the Apply below expands the whole state.
    for (int32_t cz = 0; cz < data.FogLineCount; ++cz) {
      for (int32_t cx = 0; cx < data.FogLineCount; ++cx) RefreshChunk(cx, cz);
    }
    m_processor->Apply();
    // RefreshChunk raised the flag for every chunk, and Apply has just covered them all.
    m_dirty = false;
    mask = m_processor->MaskTexture();
  } else if (engine::Material* fog = FogMaterial.Get()) {
    // Without fog, the mask already set on FogMaterial is used; its render texture is asked for
    // only when it has no image texture.
    mask.texture = fog->GetTexture("_MaskTex");
    mask.renderTexture = mask.texture ? nullptr : fog->GetRenderTexture("_MaskTex");
  }
  m_maskTexture = mask;
  if (engine::Material* m = MaskMaterial()) {
    m->SetTexture("_MaskTex", mask.texture);
    m->SetRenderTexture("_MaskTex", mask.renderTexture);
  }
  if (engine::Transform* select = FogSelect.Get()) {
    if (auto* renderer = select->gameObject()->GetComponent<engine::MeshRenderer>()) {
      if (engine::Material* m = renderer->material()) {
        m->SetMainTexture(mask.texture);
        m->SetRenderTexture("_MainTex", mask.renderTexture);
      }
    }
  }
}

// Reads the current fog at the chunk's first cell instead of trusting the event, so a delayed
// refresh writes the state of the moment it runs. With 10 cells a chunk, chunk (3, 2) is looked up
// at cell (30, 20).
void WorldFog::RefreshChunk(int32_t cx, int32_t cz) {
  if (!m_processor) return;
  m_dirty = true;
  const int32_t g = WorldDataHelper::Data.FogGridPreLine;
  m_processor->SetChunkMask(cx, cz, !WorldDataHelper::HasFog(cx * g, cz * g));
}

void WorldFog::OnUpdateFog(int32_t cx, int32_t cz, bool dissolve, FogUpdateFlag flag, bool checkMask) {
  const int32_t g = WorldDataHelper::Data.FogGridPreLine;
  const int32_t x = cx * g, z = cz * g;
  const bool effect = Has(flag, FogUpdateFlag::Effect);
  if (effect) {
    WorldMapController* c = WorldMapController::Instance;
    if (c && c->InCameraArea(x, z)) {
      // With checkMask the effect waits for LateUpdate, where it is checked against the final fog;
      // otherwise it plays at once.
      if (checkMask) {
        // Packs the cell into one number that ShowCollectedEffects unpacks with the same width: at
        // width 100, cell (20, 30) gives 3020, then 3020 % 100 = 20 and 3020 / 100 = 30.
        const int32_t id = x + z * MapWidth();
        (dissolve ? m_dissolveEffectPositions : m_restoreEffectPositions).insert(id);
      } else {
        ShowEffect(x, z, dissolve);
      }
    }
  }
  if (Has(flag, FogUpdateFlag::Mask)) {
    // The test is on the flag, not on whether an effect was shown, so a restore out of camera view
    // is delayed as well.
    if (dissolve || !effect) {
      RefreshChunk(cx, cz);
    } else {
      // The restore effect plays before the fog covers the cell again.
      engine::TweenPackage::DelayedCall(gameObject(), RestoreDelayTime, [this, cx, cz] { RefreshChunk(cx, cz); });
    }
  }
}

void WorldFog::LateUpdate() {
  // However many chunks changed during the frame, the mask is applied once.
  if (m_dirty && m_processor) {
    m_processor->Apply();
    m_dirty = false;
  }
  ShowCollectedEffects();
}

void WorldFog::ShowCollectedEffects() {
  if (!m_dissolveEffectPositions.empty() && !m_restoreEffectPositions.empty()) {
    // Fog that left and came back within the frame shows nothing.
    m_tempEffects.clear();
    // set_intersection needs both inputs sorted, which std::set guarantees. The result goes to a
    // third set because erasing from the inputs while they are walked would break the iterators.
    std::set_intersection(m_dissolveEffectPositions.begin(), m_dissolveEffectPositions.end(),
                          m_restoreEffectPositions.begin(), m_restoreEffectPositions.end(),
                          std::inserter(m_tempEffects, m_tempEffects.end()));
    for (int32_t id : m_tempEffects) {
      m_dissolveEffectPositions.erase(id);
      m_restoreEffectPositions.erase(id);
    }
  }
  const int32_t width = MapWidth();
  // A width of 0 would divide by zero below, so the queued positions are dropped.
  if (width <= 0) {
    m_dissolveEffectPositions.clear();
    m_restoreEffectPositions.clear();
    return;
  }
  for (int32_t id : m_dissolveEffectPositions) {
    const int32_t x = id % width, z = id / width;
    // An effect plays only if the fog still agrees with it at the end of the frame.
    if (!WorldDataHelper::HasFog(x, z)) ShowEffect(x, z, true);
  }
  for (int32_t id : m_restoreEffectPositions) {
    const int32_t x = id % width, z = id / width;
    if (WorldDataHelper::HasFog(x, z)) ShowEffect(x, z, false);
  }
  m_dissolveEffectPositions.clear();
  m_restoreEffectPositions.clear();
}

void WorldFog::ShowEffect(int32_t x, int32_t z, bool dissolve) {
  const std::string& path = dissolve ? DissolveEffect : RestoreEffect;
  const float time = dissolve ? DissolveTime : RestoreTime;
  if (path.empty() || !m_effectPool) return;
  ResourceObject* handle = m_effectPool->Get();
  // The handle is listed before its release is scheduled, so both ReleaseEffect and the teardown
  // can find it.
  m_liveEffects.push_back(handle);
  handle->Load(path, transform(), nullptr, false, LoadPriority::NORMAL);
  handle->SetLocalPosition(static_cast<float>(x), 0.0f, static_cast<float>(z));
  engine::TweenPackage::DelayedCall(gameObject(), time, [this, handle] { ReleaseEffect(handle); });
}

void WorldFog::ReleaseEffect(ResourceObject* handle) {
  auto it = std::find(m_liveEffects.begin(), m_liveEffects.end(), handle);
  // A handle no longer listed has been dealt with already and must not enter the pool again.
  if (it == m_liveEffects.end()) return;
  m_liveEffects.erase(it);
  m_effectPool->Release(handle);
}

void WorldFog::SelectFog(int32_t x, int32_t z) {
  engine::Transform* select = FogSelect.Get();
  if (!select) return;
  select->gameObject()->SetActive(true);
  // Only x and z follow the cell; the marker keeps its own height.
  const engine::Vector3 p = select->LocalPosition();
  select->SetLocalPosition(engine::Vector3(static_cast<float>(x), p.y, static_cast<float>(z)));
}

void WorldFog::ClearSelectFog() {
  if (engine::Transform* select = FogSelect.Get()) select->gameObject()->SetActive(false);
}

void WorldFog::OnDestroy() {
  if (m_initListener >= 0) WorldDataDefine::onFogInit.RemoveListener(m_initListener);
  if (m_updateListener >= 0) WorldDataDefine::onFogUpdate.RemoveListener(m_updateListener);
  m_initListener = -1;
  m_updateListener = -1;
  if (m_processor) m_processor->Dispose();
  // Pending calls hold this and raw handles, so they are cancelled before the handles are deleted.
  engine::TweenPackage::Cancel(gameObject());
  // The effects whose release was cancelled go back now.
  for (ResourceObject* handle : m_liveEffects) {
    handle->Unload();
    delete handle;
  }
  m_liveEffects.clear();
  if (m_effectPool) m_effectPool->Clear(true);
}

}  // namespace Lumora::GameFramework
