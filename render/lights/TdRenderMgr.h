// Scene point lights for shaders: the one manager keeps the registered
// scenes in order, treats the last as current (activating it and
// deactivating the one before), and writes up to three of its point lights
// into "_POINT_LIGHT_COUNT", "_POINT_LIGHT_POSITION" and "_POINT_LIGHT_COLOR"
// on devices of the highest graphics tier.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

class TdRenderScene;

class TdRenderMgr : public engine::Behaviour {
 public:
  static constexpr int POINT_COUNT_MAX = 3;
  static constexpr const char* POINT_LIGHT_COUNT_NAME = "_POINT_LIGHT_COUNT";
  static constexpr const char* POINT_LIGHT_POSITION_NAME = "_POINT_LIGHT_POSITION";
  static constexpr const char* POINT_LIGHT_COLOR_NAME = "_POINT_LIGHT_COLOR";

  std::string TypeName() const override { return "TdRenderMgr"; }

  int POINT_LIGHT_COUNT_NAME_ID = 0;
  int POINT_LIGHT_POSITION_NAME_ID = 0;
  int POINT_LIGHT_COLOR_NAME_ID = 0;
  std::vector<engine::Ref<TdRenderScene>> SceneList;
  std::function<void(TdRenderMgr*)> OnSceneChange;
  engine::Ref<TdRenderScene> lastScene;
  std::vector<engine::Vector4> positionList;
  std::vector<engine::Vector4> colorList;

  static TdRenderMgr* handle() { return s_handle.Get(); }
  static void AddSceneLights(TdRenderScene* scene);
  static void DeleteSceneLights(TdRenderScene* scene);
  static void GetSceneHandle(std::function<void(TdRenderMgr*)> mgrHandle);
  static engine::Vector4 gamma2linear(const engine::Vector4& v);
  static void ResetStatics();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static TdRenderMgr& Ensure();
  void Change();
  void UpdateLights(TdRenderScene* scene);

  static inline engine::Ref<TdRenderMgr> s_handle;
};
