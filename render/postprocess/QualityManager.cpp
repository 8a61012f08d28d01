/*
 * Creates the PreBlurOnce on the first show and afterwards only enables or disables it. The
 * support flag is read once in Awake and merely reported; ShowBlurEffect does not consult it.
 */
#include "render/postprocess/QualityManager.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/SystemInfo.h"
#include "render/postprocess/PreBlurOnce.h"
#include "render/postprocess/RapidBlurEffect.h"

void QualityManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_rapidBlurEffect", m_rapidBlurEffect);
}

RapidBlurEffect* QualityManager::BlurEffect() const { return m_rapidBlurEffect.Get(); }
void QualityManager::SetBlurEffect(RapidBlurEffect* effect) { m_rapidBlurEffect = effect; }
PreBlurOnce* QualityManager::preBlurOnce() const { return m_preBlurOnce.Get(); }

void QualityManager::Awake() { isSupportEffect = engine::SystemInfo::Current().supportsImageEffects; }

void QualityManager::ShowBlurEffect() {
  if (!m_preBlurOnce) {
    PreBlurOnce* blur = gameObject()->AddComponent<PreBlurOnce>();
    // Parameters set before the component existed are applied now, ahead of its first picture,
    // which is built only when its camera renders.
    if (m_blurParams) blur->SetBlurParams(m_blurParams->first, m_blurParams->second);
    m_preBlurOnce = blur;
  }
  m_preBlurOnce->SetEnabled(true);
}

void QualityManager::HideBlurEffect() {
  if (PreBlurOnce* blur = m_preBlurOnce.Get()) blur->SetEnabled(false);
}

void QualityManager::SetBlurParams(int downSample, float blurSize) {
  // Stored even when a blur exists, so a component added later gets the latest pair.
  m_blurParams = std::make_pair(downSample, blurSize);
  if (PreBlurOnce* blur = m_preBlurOnce.Get()) blur->SetBlurParams(downSample, blurSize);
}
