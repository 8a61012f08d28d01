/*
 * Scenes register and unregister through static calls that create the manager on demand, and every
 * change ends in Change. That runs the callback, prunes dead references and passes the last scene
 * in the list to UpdateLights, which switches the active scene and publishes its lights. Removing
 * the last scene therefore falls back to the one registered before it.
 */
#include "render/lights/TdRenderMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "render/lights/TdRenderScene.h"

namespace {
constexpr int kHighestTier = 3;
}

TdRenderMgr& TdRenderMgr::Ensure() {
  if (!s_handle) {
    engine::GameObject* object = engine::GameObject::Create("TdRenderMgr");
    s_handle = object->AddComponent<TdRenderMgr>();
  }
  return *s_handle.Get();
}

void TdRenderMgr::AddSceneLights(TdRenderScene* scene) {
  TdRenderMgr& mgr = Ensure();
  mgr.SceneList.emplace_back(scene);
  mgr.Change();
}

void TdRenderMgr::DeleteSceneLights(TdRenderScene* scene) {
  TdRenderMgr& mgr = Ensure();
  auto it = std::find_if(mgr.SceneList.begin(), mgr.SceneList.end(),
                         [scene](const engine::Ref<TdRenderScene>& r) { return r.Get() == scene; });
  if (it != mgr.SceneList.end()) mgr.SceneList.erase(it);
  mgr.Change();
}

// Keeps a single callback, replacing the previous one, and runs it at once through Change. Without
// a manager the callback is dropped, not kept for later.
void TdRenderMgr::GetSceneHandle(std::function<void(TdRenderMgr*)> mgrHandle) {
  TdRenderMgr* mgr = s_handle.Get();
  if (!mgr) return;
  mgr->OnSceneChange = std::move(mgrHandle);
  mgr->Change();
}

// Approximates the conversion with a power of 2.2: 0.5 becomes about 0.218. The w component passes
// through unchanged.
engine::Vector4 TdRenderMgr::gamma2linear(const engine::Vector4& v) {
  return engine::Vector4(std::pow(v.x, 2.2f), std::pow(v.y, 2.2f), std::pow(v.z, 2.2f), v.w);
}

void TdRenderMgr::ResetStatics() { s_handle.Reset(); }

void TdRenderMgr::OnEnable() {
  POINT_LIGHT_COUNT_NAME_ID = engine::Shader::PropertyToID(POINT_LIGHT_COUNT_NAME);
  POINT_LIGHT_POSITION_NAME_ID = engine::Shader::PropertyToID(POINT_LIGHT_POSITION_NAME);
  POINT_LIGHT_COLOR_NAME_ID = engine::Shader::PropertyToID(POINT_LIGHT_COLOR_NAME);
  positionList.assign(POINT_COUNT_MAX, engine::Vector4::Zero());
  colorList.assign(POINT_COUNT_MAX, engine::Vector4::Zero());
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void TdRenderMgr::OnDisable() {
  // With the list empty, Change publishes a count of 0 and forgets the last scene.
  SceneList.clear();
  Change();
}

void TdRenderMgr::Change() {
  // Runs before the pruning, so the callback may meet references in SceneList whose scene is gone.
  if (OnSceneChange) OnSceneChange(this);
  // Scenes destroyed without unregistering are passed over.
  std::erase_if(SceneList, [](const engine::Ref<TdRenderScene>& r) { return !r.Get(); });
  UpdateLights(SceneList.empty() ? nullptr : SceneList.back().Get());
}

void TdRenderMgr::UpdateLights(TdRenderScene* scene) {
  if (!scene) {
    engine::Shader::SetGlobalInt(POINT_LIGHT_COUNT_NAME, 0);
    // The last scene is left active when the list empties, since no other scene takes its place.
    if (TdRenderScene* last = lastScene.Get()) last->SetEnable(true);
    lastScene.Reset();
    return;
  }
  TdRenderScene* last = lastScene.Get();
  if (!last || last->ObjId != scene->ObjId) {
    // The old scene is turned off before the new one is turned on. With A current, registering B
    // deactivates A; unregistering B makes A current and active again.
    if (last) last->SetEnable(false);
    scene->SetEnable(true);
    lastScene = scene;
  }
  // Placed after the switch, so lower tiers still change the active scene and only skip the light
  // upload.
  if (engine::SystemInfo::Current().graphicsTier < kHighestTier) return;
  if (positionList.size() < POINT_COUNT_MAX) positionList.assign(POINT_COUNT_MAX, engine::Vector4::Zero());
  if (colorList.size() < POINT_COUNT_MAX) colorList.assign(POINT_COUNT_MAX, engine::Vector4::Zero());
  int n = 0;
  for (const auto& ref : scene->PointLight) {
    if (n >= POINT_COUNT_MAX) break;
    engine::Light* light = ref.Get();
    // Destroyed lights take no slot: with the second of three gone, the third moves into slot 1
    // and n is 2.
    if (!light) continue;
    const engine::Vector3 p = light->transform()->Position();
    const engine::Color& c = light->color();
    const float k = light->intensity();
    positionList[static_cast<size_t>(n)] = engine::Vector4(p.x, p.y, p.z, light->range());
    colorList[static_cast<size_t>(n)] = gamma2linear(engine::Vector4(c.r * k, c.g * k, c.b * k, c.a * k));
    ++n;
  }
  engine::Shader::SetGlobalInt(POINT_LIGHT_COUNT_NAME, n);
  // The whole arrays are sent; entries from n onward may hold values of an earlier update.
  engine::Shader::SetGlobalVectorArray(POINT_LIGHT_POSITION_NAME, positionList.data(), positionList.size());
  engine::Shader::SetGlobalVectorArray(POINT_LIGHT_COLOR_NAME, colorList.data(), colorList.size());
}
