/*
 * Fits an orthographic camera to what the main camera sees on a horizontal plane and renders it
 * into a half-width texture that shaders read as _HotMap. Init measures size, height and aspect
 * once; OnEnable and OnDisable take and release the texture; OnRenderHandle rescales the view as
 * the main camera's height changes and gives the material the matching matrix.
 */
#include "render/scene/CreateHotMap.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ray.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

namespace {
engine::Ref<CreateHotMap>& Held() {
  static engine::Ref<CreateHotMap> instance;
  return instance;
}
}  // namespace

CreateHotMap* CreateHotMap::Instance() { return Held().Get(); }

void CreateHotMap::ResetStatics() { Held().Reset(); }

void CreateHotMap::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_mainCamera", m_mainCamera);
  s.Field("m_camera", m_camera);
}

engine::Vector3 CreateHotMap::PointOnPlane(const engine::Ray& ray, float plane) {
  float t = 0.0f;
  // For origin y 10, direction y -0.5 and plane -2, t is -12 / -0.5 = 24. A ray almost level with
  // the plane keeps t at 0 and gives its own origin.
  if (std::abs(ray.direction.y) > 1e-6f) t = (plane - ray.origin.y) / ray.direction.y;
  return ray.GetPoint(t);
}

float CreateHotMap::OrthoSizeAt(float size, float posY, float height) {
  // The size grows with the height above the plane: size 5, posY 12 and m_downHeight 2 give 5 at
  // height 10 and 10 at height 22.
  const float s = size * (height + m_downHeight) / posY;
  // Written so that a NaN (no height yet) also gives the floor.
  return s > 0.001f ? s : 0.001f;
}

bool CreateHotMap::Init() {
  if (m_scale > 0.0f) return true;
  engine::Camera* main = m_mainCamera.Get();
  if (!main) return false;
  if (!m_camera) m_camera = gameObject()->GetComponent<engine::Camera>();
  engine::Camera* camera = m_camera.Get();
  if (!camera) return false;
  const engine::Vector3 corner = PointOnPlane(main->ViewportPointToRay({1.0f, 1.0f, 0.0f}), -m_downHeight);
  const engine::Vector3 view = camera->worldToCameraMatrix().MultiplyPoint(corner);
  m_size = view.y;
  camera->SetOrthographicSize(view.y);
  m_posY = main->transform()->Position().y + m_downHeight;
  m_scale = view.y / view.x;
  return true;
}

void CreateHotMap::Awake() {
  if (!Instance()) Held() = this;
  gameObject()->SetActive(false);
}

void CreateHotMap::OnEnable() {
  if (!Init() || m_rt) return;
  engine::Camera* camera = m_camera.Get();
  const int width = static_cast<int>(std::ceil(static_cast<float>(engine::Screen::Width()) * 0.5f));
  const int height = static_cast<int>(std::ceil(m_scale * static_cast<float>(width)));
  engine::RenderTexture* rt =
      engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32);
  m_rt = rt;
  if (camera) camera->SetTargetRenderTexture(rt);
  engine::Shader::SetGlobalTexture("_HotMap", rt);
}

void CreateHotMap::OnDisable() {
  engine::RenderTexture* rt = m_rt.Get();
  if (!rt) return;
  // Only a target that is still this texture is cleared, and before the release, so the camera is
  // not left drawing into a texture that was given back.
  if (engine::Camera* camera = m_camera.Get(); camera && camera->targetRenderTexture() == rt) {
    camera->SetTargetRenderTexture(nullptr);
  }
  engine::RenderTexture::ReleaseTemporary(rt);
  m_rt.Reset();
}

void CreateHotMap::OnDestroy() {
  if (Instance() == this) Held().Reset();
}

void CreateHotMap::OnRenderHandle(engine::Material* mat) {
  engine::Camera* main = m_mainCamera.Get();
  engine::Camera* camera = m_camera.Get();
  if (!main || !camera) return;
  camera->SetOrthographicSize(OrthoSizeAt(m_size, m_posY, main->transform()->Position().y));
  // Read after the new size is set, so the projection includes it.
  if (mat) mat->SetMatrix("_HotmapMatrixVP", camera->projectionMatrix() * camera->worldToCameraMatrix());
}
