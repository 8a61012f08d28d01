/*
 * Start collects the matching point lights below this object and registers with TdRenderMgr, which
 * then turns the object on or off through SetEnable. ObjId stays 0 for a scene without such
 * lights, and that scene is never registered.
 */
#include "render/lights/TdRenderScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "render/lights/TdRenderMgr.h"

void TdRenderScene::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("LightMask", LightMask);
}

void TdRenderScene::SetEnable(bool enable) {
  if (!destroyed) gameObject()->SetActive(enable);
}

void TdRenderScene::LogCount(const char* what) const {
  const engine::Transform* root = transform();
  while (root->Parent()) root = root->Parent();
  engine::Debug::LogFormat("TdRenderScene {} {}: {} point lights", what, root->gameObject()->Name(),
                           PointLight.size());
}

void TdRenderScene::Start() {
  if (engine::Scene* scene = gameObject()->scene()) SceneName = scene->Name();
  std::vector<engine::Light*> found;
  gameObject()->GetComponentsInChildren<engine::Light>(found);
  for (engine::Light* light : found) {
    // One shared bit is enough: a culling mask of 6 passes a LightMask of 4, but not one of 8.
    if (light->type() == engine::LightType::Point && (light->cullingMask() & LightMask) != 0) {
      PointLight.emplace_back(light);
    }
  }
  if (!PointLight.empty()) {
    // Set before registering, because the manager compares ObjId to detect a change of scene.
    ObjId = gameObject()->InstanceId();
    TdRenderMgr::AddSceneLights(this);
  }
  LogCount("started");
}

void TdRenderScene::OnDestroy() {
  // Set first, as unregistering can lead the manager back to SetEnable on this object, which must
  // then do nothing.
  destroyed = true;
  if (ObjId != 0) TdRenderMgr::DeleteSceneLights(this);
  LogCount("destroyed");
}
