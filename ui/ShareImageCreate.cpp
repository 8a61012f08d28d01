#include "ui/ShareImageCreate.h"

#include <fstream>
#include <utility>

#include "engine/ImageConversion.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::GameFramework {

namespace {

engine::Ref<ShareImageCreate>& TheInstance() {
  static engine::Ref<ShareImageCreate> instance;
  return instance;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

void ShareImageCreate::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_camera", m_camera);
}

ShareImageCreate* ShareImageCreate::Instance() { return TheInstance().Get(); }

void ShareImageCreate::Awake() {
  if (!TheInstance()) TheInstance() = this;
}

void ShareImageCreate::OnDestroy() {
  CancelCapture();
  ReleaseTarget();
  if (TheInstance().Get() == this) TheInstance() = nullptr;
}

void ShareImageCreate::ReleaseTarget() {
  engine::RenderTexture* rt = m_rt.Get();
  if (!rt) return;
  if (engine::Camera* camera = m_camera.Get(); camera && camera->targetRenderTexture() == rt) {
    camera->SetTargetRenderTexture(nullptr);
  }
  engine::RenderTexture::ReleaseTemporary(rt);
  m_rt = nullptr;
}

void ShareImageCreate::Report(float result) {
  Callback callback = std::exchange(m_callback, nullptr);
  if (callback) callback(result);
}

void ShareImageCreate::Create(int sizeX, int sizeY, const std::string& path, Callback callback, bool transparent) {
  engine::Camera* camera = m_camera.Get();
  if (!camera) {
    if (callback) callback(0.0f);
    return;
  }
  // No picture has a side of 0 or less: fail like a missing camera, before
  // any request or target is touched.
  if (sizeX <= 0 || sizeY <= 0) {
    engine::Debug::LogError(fmt::format("ShareImageCreate: no picture of {} x {}", sizeX, sizeY));
    if (callback) callback(0.0f);
    return;
  }
  m_sizeX = sizeX;
  m_sizeY = sizeY;
  m_path = path;
  m_callback = std::move(callback);
  m_transparent = transparent;
  engine::RenderTexture* rt = m_rt.Get();
  if (!rt || rt->width() != sizeX || rt->height() != sizeY) {
    ReleaseTarget();
    rt = engine::RenderTexture::GetTemporary(sizeX, sizeY, 0, engine::RenderTextureFormat::ARGB32);
    m_rt = rt;
    camera->SetTargetRenderTexture(rt);
  }
  CancelCapture();
  m_capture = StartCoroutine(CaptureAtEndOfFrame());
}

void ShareImageCreate::CancelCapture() {
  StopCoroutine(m_capture);
  m_capture = {};
}

engine::Routine ShareImageCreate::CaptureAtEndOfFrame() {
  co_yield engine::WaitForEndOfFrame{};
  m_capture = {};
  Capture();
}

void ShareImageCreate::Capture() {
  engine::Camera* camera = m_camera.Get();
  engine::RenderTexture* rt = m_rt.Get();
  if (!camera || !rt) {
    engine::Debug::LogError("ShareImageCreate: the camera or its target is gone; no picture");
    Report(0.0f);
    return;
  }
  camera->Render();
  engine::RenderTexture* previous = engine::RenderTexture::active();
  engine::RenderTexture::SetActive(rt);
  engine::Texture2D* picture = engine::Texture2D::Create(
      m_sizeX, m_sizeY, m_transparent ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24, "ShareImage");
  picture->SetMipChain(false);
  engine::ImageConversion::ReadPixels(
      *picture, engine::Rect(0.0f, 0.0f, static_cast<float>(m_sizeX), static_cast<float>(m_sizeY)), 0, 0);
  picture->Apply();
  engine::RenderTexture::SetActive(previous);
  const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*picture);
  engine::Object::DestroyImmediate(picture);
  // A picture that cannot be written is a failure the script must hear of.
  if (png.empty() || !WriteFile(m_path, png)) {
    engine::Debug::LogError(fmt::format("ShareImageCreate: could not write the picture to {}", m_path));
    Report(0.0f);
    return;
  }
  Report(1.0f);
}

}  // namespace Lumora::GameFramework
