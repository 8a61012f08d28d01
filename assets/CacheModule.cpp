#include "assets/CacheModule.h"

#include <algorithm>
#include <limits>

#include "assets/CacheConfig.h"
#include "assets/LoadModule.h"
#include "assets/config/QualityLevelState.h"
#include "core/ConfigData.h"
#include "core/DebugData.h"
#include "core/Helper.h"
#include "core/NativeHelper.h"
#include "core/RegisteredModule.h"
#include "core/TimerModule.h"
#include "engine/Mathf.h"

namespace Lumora::GameFramework {

namespace {

TimerModule::TimerHandler MemoryCheckKey(CacheModule* module) {
  return TimerModule::TimerHandler::Keyed(module, 0, {});
}

}  // namespace

CacheModule::CacheModule()
    // The first notification is always handled.
    : m_lastLowMemoryTime(-std::numeric_limits<float>::infinity()) {
  m_qualityListener = QualityLevelState::onSettingLevelChanged.AddListener([this] { OnQualityChanged(); });
}

CacheModule::~CacheModule() { QualityLevelState::onSettingLevelChanged.RemoveListener(m_qualityListener); }

void CacheModule::UnInit() {
  ModuleBase<CacheModule>::UnInit();
  RemoveMemoryCheck();
  m_onClearHandler.Clear();
}

void CacheModule::StartGame() {
  m_assetCacheTime = ConfigData::Instance().AssetCacheTime;
  LoadConfig();
}

void CacheModule::Update(float) {
  if (m_indexClear <= 0) return;
  --m_indexClear;
  if (m_indexClear < static_cast<int>(m_managers.size())) {
    m_managers[static_cast<size_t>(m_indexClear)]->ClearRatio(m_clearRatio);
  }
}

void CacheModule::AddManager(ICacheObjectManager* manager) {
  manager->SetTimeClearEnable(m_enableTimeClear);
  auto at = std::upper_bound(m_managers.begin(), m_managers.end(), manager,
                             [](const ICacheObjectManager* a, const ICacheObjectManager* b) {
                               return static_cast<int>(a->GetPriority()) < static_cast<int>(b->GetPriority());
                             });
  m_managers.insert(at, manager);
}

void CacheModule::RemoveManager(ICacheObjectManager* manager) { std::erase(m_managers, manager); }

void CacheModule::SetEnableTimeClear(bool enable) {
  m_enableTimeClear = enable;
  for (ICacheObjectManager* manager : m_managers) manager->SetTimeClearEnable(enable);
}

void CacheModule::ClearCacheRatio(float ratio) {
  m_clearRatio = ratio;
  m_indexClear = static_cast<int>(m_managers.size());
  m_onClearHandler.Invoke(ratio);
  DebugData::Instance().ClearRatio = engine::Mathf::RoundToInt(ratio * 100.0f);
}

void CacheModule::SetAssetCacheTime(int seconds) {
  m_assetCacheTime = seconds;
  for (ICacheObjectManager* manager : m_managers) manager->SetCacheTime(seconds);
}

void CacheModule::OnLowMemory() {
  if (!Helper::IsTimeUp(m_lastLowMemoryTime, 1.0f)) return;
  if (raiseLowMemoryEvent) raiseLowMemoryEvent();
  ClearCacheRatio(1.0f);
}

void CacheModule::LoadConfig() {
  LoadModule* loads = FindRegisteredModule<LoadModule>();
  bool answered = false;
  if (loads) {
    loads->LoadAssetImmediate<engine::DataAsset>(CacheConfig::kAssetPath, [this, &answered](engine::DataAsset* asset) {
      answered = true;
      if (!asset) {
        OnConfigLoaded(nullptr);
        return;
      }
      const CacheConfig config = CacheConfig::FromData(asset->data());
      OnConfigLoaded(&config);
    });
  }
  // Without a configuration the build's cache time holds and no check runs.
  if (!answered) OnConfigLoaded(nullptr);
}

void CacheModule::OnConfigLoaded(const CacheConfig* config) {
  RemoveMemoryCheck();
  m_enableCache = config && config->Enabled;
  const CacheConfig::Data* row = m_enableCache ? config->GetData(config->GetLevel()) : nullptr;
  if (!row) {
    SetAssetCacheTime(ConfigData::Instance().AssetCacheTime);
    return;
  }
  SetAssetCacheTime(row->AssetCacheTime);
  const float max = static_cast<float>(Helper::M2B(row->MaxMemory()));
  m_ratioRangeMin = row->RatioRange.x;
  m_memoryRangeMin = static_cast<int64_t>(row->MemoryRange.x * max);
  m_memoryRangeMax = static_cast<int64_t>(row->MemoryRange.y * max);
  // Equal bounds need no slope: every use at or above them releases everything.
  m_factor = m_memoryRangeMax > m_memoryRangeMin ? (row->RatioRange.y - row->RatioRange.x) /
                                                       static_cast<float>(m_memoryRangeMax - m_memoryRangeMin)
                                                 : 0.0f;
  if (TimerModule* timer = FindRegisteredModule<TimerModule>()) {
    timer->AddClock(TimerModule::TimerHandler::Keyed(this, 0, [this] { OnMemoryCheck(); }),
                    static_cast<float>(row->MemoryCheckStep), 0);
    m_memoryCheckRunning = true;
  }
}

void CacheModule::OnQualityChanged() {
  // A disabled configuration is not read again.
  if (m_enableCache) LoadConfig();
}

void CacheModule::OnMemoryCheck() {
  if (!m_enableTimeClear) return;
  const int64_t use = NativeHelper::GetUsageMemory();
  DebugData::Instance().SetUsageMemory(static_cast<int>(Helper::B2M(use)));
  if (use < m_memoryRangeMin) return;
  const float ratio =
      use >= m_memoryRangeMax ? 1.0f : m_factor * static_cast<float>(use - m_memoryRangeMin) + m_ratioRangeMin;
  ClearCacheRatio(ratio);
  ++DebugData::Instance().ClearCount;
}

void CacheModule::RemoveMemoryCheck() {
  if (!m_memoryCheckRunning) return;
  m_memoryCheckRunning = false;
  if (TimerModule* timer = FindRegisteredModule<TimerModule>()) timer->Remove(MemoryCheckKey(this));
}

}  // namespace Lumora::GameFramework
