/*
 * Prepares the hot-map material each frame, fades the marked scene materials to match and blits
 * the source into the target. Enabling obtains the material and switches the hot-map object on;
 * disabling destroys the material and restores the marked ones. Without a material the frame step
 * returns first, so neither the fade nor the blit happens.
 */
#include "render/postprocess/effects/TdHotmap.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/scene/CreateHotMap.h"
#include "render/scene/MaterialMark.h"

namespace {
constexpr const char* kPlane = "HotmapPlane";
constexpr const char* kGrounds[] = {"Ground_1", "Ground_2"};
}  // namespace

void TdHotmap::Init() {
  Title = "Hotmap";
  Propertys = {"m_lerp", "m_brightness"};
  checkSupport();
}

const std::vector<PostProcessField>& TdHotmap::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("m_lerp", &TdHotmap::m_lerp),
      PostProcessField::Of("m_brightness", &TdHotmap::m_brightness),
  };
  return kFields;
}

float TdHotmap::GroundAlpha(float lerp) {
  // Clamped before cubing, so the ground is gone from a lerp of 0.5 upwards: 0 gives 1, 0.25 gives
  // 0.5 cubed = 0.125, 0.5 gives 0.
  const float a = std::max(1.0f - 2.0f * lerp, 0.0f);
  return a * a * a;
}

void TdHotmap::checkSupport() { PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable); }

void TdHotmap::DoEnable(PostProcessHandle* handle) {
  para = handle;
  checkSupport();
  if (CreateHotMap* hotMap = CreateHotMap::Instance()) hotMap->gameObject()->SetActive(true);
}

void TdHotmap::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
  // These values sit in the marked materials, not in m_curMat, so destroying the effect's material
  // does not undo them.
  MaterialMark::SetMatFloat(kPlane, "_Lerp", 0.0f);
  for (const char* ground : kGrounds) MaterialMark::SetMatFloat(ground, "_Alpha", 1.0f);
  if (CreateHotMap* hotMap = CreateHotMap::Instance(); hotMap && engine::Application::IsPlaying()) {
    hotMap->gameObject()->SetActive(false);
  }
}

void TdHotmap::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                              engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  if (CreateHotMap* hotMap = CreateHotMap::Instance()) hotMap->OnRenderHandle(material);
  if (PostProcessHandle* handle = para.Get()) {
    if (engine::Camera* camera = handle->MainCamera()) {
      // The inverse of projection times view takes clip space back to world space; the order of
      // the product matters.
      material->SetMatrix("_MainCameraMatrix_I_VP",
                          (camera->projectionMatrix() * camera->worldToCameraMatrix()).Inverse());
    }
  }
  material->SetFloat("_Brightness", m_brightness);
  MaterialMark::SetMatFloat(kPlane, "_Lerp", m_lerp);
  const float a = GroundAlpha(m_lerp);
  for (const char* ground : kGrounds) MaterialMark::SetMatFloat(ground, "_Alpha", a);
  engine::Blits::Blit(source, target, material, 0);
  ++count;
}
