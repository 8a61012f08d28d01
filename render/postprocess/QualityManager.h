// QualityManager: on a camera, the scripts' switch of a PreBlurOnce on its
// own object (added on first show) and the device's image-effect support.
// Blur parameters given here reach that PreBlurOnce, now or when it is added.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"

class PreBlurOnce;
class RapidBlurEffect;

class QualityManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "QualityManager"; }
  void Transfer(engine::Serializer& s) override;

  bool IsSupportIEffect() const { return isSupportEffect; }
  RapidBlurEffect* BlurEffect() const;
  void SetBlurEffect(RapidBlurEffect* effect);
  PreBlurOnce* preBlurOnce() const;

  void ShowBlurEffect();
  void HideBlurEffect();
  void SetBlurParams(int downSample, float blurSize);

 protected:
  void Awake() override;

 private:
  engine::Ref<RapidBlurEffect> m_rapidBlurEffect;
  engine::Ref<PreBlurOnce> m_preBlurOnce;
  bool isSupportEffect = false;
  std::optional<std::pair<int, float>> m_blurParams;
};
