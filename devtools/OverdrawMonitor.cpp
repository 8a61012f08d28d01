#include "devtools/OverdrawMonitor.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/FileHelper.h"
#include "engine/GameObject.h"
#include "engine/ImageConversion.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Texture2D.h"
#include "engine/Time.h"
#include "engine/render/DiagnosticShaders.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::GameFramework {

const std::set<std::string, std::less<>> OverdrawMonitor::ms_skipCameras = {"OverdrawMonitor", "BlackBgCamera"};
bool OverdrawMonitor::m_enabled = false;
engine::Ref<OverdrawMonitor> OverdrawMonitor::m_instance;

OverdrawMonitor* OverdrawMonitor::Instance() {
  if (OverdrawMonitor* monitor = m_instance.Get()) return monitor;
  return Create();
}

OverdrawMonitor* OverdrawMonitor::Create() {
  OverdrawMonitor* monitor = m_instance.Get();
  if (!monitor) {
    engine::GameObject* go = engine::GameObject::Create("OverdrawMonitor");
    go->SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::SceneManager::DontDestroyOnLoad(go);
    monitor = go->AddComponent<OverdrawMonitor>();
    m_instance = engine::Ref<OverdrawMonitor>(monitor);
  }
  monitor->SetEnabled(true);
  return monitor;
}

void OverdrawMonitor::SetEnable(bool value) {
  m_enabled = value;
  OverdrawMonitor* monitor = Instance();
  monitor->SetShowOverdraw(value);
  monitor->CalcStatistics = value;
}

void OverdrawMonitor::SetShowOverdraw(bool show) {
  if (show == m_showOverdraw) return;
  m_showOverdraw = show;
  for (const auto& item : m_items) item->ShowOverdraw(show);
}

void OverdrawMonitor::OnEnable() {
  if (!m_tempCamera.Get()) {
    engine::Camera* camera = gameObject()->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    m_tempCamera = engine::Ref<engine::Camera>(camera);
  }
}

void OverdrawMonitor::OnDisable() {
  for (const auto& item : m_items) {
    if (engine::Camera* camera = item->targetCamera()) camera->ResetReplacementShader();
    item->Dispose();
  }
  m_items.clear();
  m_itemNames.clear();
}

void OverdrawMonitor::CollectCamera() {
  const std::vector<engine::Camera*>& all = engine::Camera::allCameras();
  if (m_cameras.size() < all.size()) m_cameras.resize(all.size());
  std::copy(all.begin(), all.end(), m_cameras.begin());
  const auto begin = m_cameras.begin(), end = m_cameras.begin() + static_cast<std::ptrdiff_t>(all.size());
  bool changed = false;
  for (size_t i = m_items.size(); i-- > 0;) {
    engine::Camera* camera = m_items[i]->targetCamera();
    if (!camera || std::find(begin, end, camera) == end) {
      m_items[i]->Dispose();
      m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
  }
  for (auto it = begin; it != end; ++it) {
    engine::Camera* camera = *it;
    if (!camera || !camera->gameObject() || ms_skipCameras.contains(camera->gameObject()->Name())) continue;
    const bool watched = std::any_of(m_items.begin(), m_items.end(),
                                     [camera](const auto& item) { return item->targetCamera() == camera; });
    if (watched) continue;
    auto item = std::make_unique<OverdrawMonitorItem>(camera);
    item->ShowOverdraw(m_showOverdraw);
    m_items.push_back(std::move(item));
    changed = true;
  }
  if (changed) {
    m_itemNames.clear();
    for (const auto& item : m_items) m_itemNames.push_back(item->Name());
  }
}

void OverdrawMonitor::LateUpdate() {
  CollectCamera();
  if (!engine::SystemInfo::Current().supportsComputeShaders) return;
  if (CalcStatistics) {
    for (const auto& item : m_items) item->CalcOverdraw(m_tempCamera.Get());
  } else if (PreviewIndex >= 0 && PreviewIndex < static_cast<int>(m_items.size())) {
    m_items[static_cast<size_t>(PreviewIndex)]->CalcOverdraw(m_tempCamera.Get());
  }
}

void OverdrawMonitor::CaptureCamera(const std::string& saveDir) {
  engine::Shader* shader = engine::Shader::Find(engine::DiagnosticShaders::kOverdrawShader);
  const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
  for (engine::Camera* camera : cameras) {
    const engine::Ref<engine::Camera> alive(camera);
    if (!camera || !camera->gameObject() || ms_skipCameras.contains(camera->gameObject()->Name())) continue;
    const int w = camera->pixelWidth(), h = camera->pixelHeight();
    // A camera without pixels has no picture to take.
    if (w <= 0 || h <= 0) continue;
    engine::RenderTexture* texture =
        engine::RenderTexture::GetTemporary(w, h, 24, engine::RenderTextureFormat::ARGB32);
    texture->SetEnableRandomWrite(true);
    const engine::Color background = camera->backgroundColor();
    engine::RenderTexture* oldTarget = camera->targetRenderTexture();
    const engine::CameraClearFlags clear = camera->clearFlags();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera->SetTargetRenderTexture(texture);
    camera->SetEnabled(false);
    camera->RenderWithShader(shader, OverdrawMonitorItem::REPLACEMENT_TAG);
    if (alive) {
      camera->SetTargetRenderTexture(oldTarget);
      camera->SetClearFlags(clear);
      camera->SetBackgroundColor(background);
      camera->SetEnabled(true);
    }

    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(texture);
    engine::Texture2D* picture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGB24);
    engine::ImageConversion::ReadPixels(*picture, engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)),
                                        0, 0);
    picture->Apply();
    const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*picture);
    engine::RenderTexture::SetActive(previous);
    const std::string name = alive ? FileHelper::SafeFileName(camera->gameObject()->Name()) : std::string();
    FileHelper::SaveBytesToFile(png, fmt::format("{0}/{1}_{2}.png", saveDir, name, engine::Time::FrameCount()));
    engine::Object::DestroyImmediate(picture);
    engine::RenderTexture::ReleaseTemporary(texture);
  }
}

}  // namespace Lumora::GameFramework
