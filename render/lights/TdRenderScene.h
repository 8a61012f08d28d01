// A scene's root that collects its point lights (those whose culling mask
// meets LightMask) on its first frame and registers them with TdRenderMgr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Light.h"

class TdRenderScene : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TdRenderScene"; }
  void Transfer(engine::Serializer& s) override;

  int LightMask = 0;
  std::vector<engine::Ref<engine::Light>> PointLight;
  int64_t ObjId = 0;
  std::string SceneName;
  bool destroyed = false;

  void SetEnable(bool enable);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void LogCount(const char* what) const;
};
