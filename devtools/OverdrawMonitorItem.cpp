#include "devtools/OverdrawMonitorItem.h"

#include <cmath>
#include <span>

#include "assets/LoadModule.h"
#include "engine/GameObject.h"
#include "engine/render/DiagnosticShaders.h"
#include "render/postprocess/PostProcessManager.h"

namespace Lumora::GameFramework {
namespace {

engine::Shader* OverdrawShader() {
  LoadModule* loads = LoadModule::Instance();
  return loads ? loads->GetShader(engine::DiagnosticShaders::kOverdrawShader)
               : engine::Shader::Find(engine::DiagnosticShaders::kOverdrawShader);
}

engine::ComputeShader* ReductionShader() {
  LoadModule* loads = LoadModule::Instance();
  return loads ? loads->GetComputeShader(engine::DiagnosticShaders::kReductionShader) : nullptr;
}

}  // namespace

int OverdrawMonitorItem::BufferSizeXId() {
  static const int id = engine::Shader::PropertyToID("BufferSizeX");
  return id;
}

int OverdrawMonitorItem::OverdrawId() {
  static const int id = engine::Shader::PropertyToID("Overdraw");
  return id;
}

int OverdrawMonitorItem::OutputId() {
  static const int id = engine::Shader::PropertyToID("Output");
  return id;
}

OverdrawMonitorItem::OverdrawMonitorItem(engine::Camera* camera) : m_targetCamera(camera) {
  m_copyMode = camera && camera->gameObject() && camera->gameObject()->GetComponent<PostProcessManager>() != nullptr;
  m_shaderOverdraw = engine::Ref<engine::Shader>(OverdrawShader());
  m_shaderReduction = engine::Ref<engine::ComputeShader>(ReductionShader());
}

OverdrawMonitorItem::~OverdrawMonitorItem() {
  if (engine::ComputeBuffer* buffer = m_resultBuffer.Get()) buffer->Release();
  DestroyTexture();
}

std::string OverdrawMonitorItem::Name() const {
  engine::Camera* camera = m_targetCamera.Get();
  return camera && camera->gameObject() ? camera->gameObject()->Name() : std::string();
}

void OverdrawMonitorItem::ShowOverdraw(bool show) {
  engine::Camera* camera = m_targetCamera.Get();
  if (!camera) return;
  if (show) {
    camera->SetReplacementShader(m_shaderOverdraw.Get(), REPLACEMENT_TAG);
  } else {
    camera->ResetReplacementShader();
  }
}

void OverdrawMonitorItem::Resize(int width, int height) {
  m_width = width;
  m_height = height;
  m_xGroups = (width + GROUP_DIMENSION - 1) / GROUP_DIMENSION;
  m_yGroups = (height + GROUP_DIMENSION - 1) / GROUP_DIMENSION;
  const size_t n = static_cast<size_t>(m_xGroups) * static_cast<size_t>(m_yGroups);
  m_inputData.assign(n, 0.0f);
  m_resultData.assign(n, 0.0f);
  if (engine::ComputeBuffer* old = m_resultBuffer.Get()) old->Release();
  m_resultBuffer = engine::Ref<engine::ComputeBuffer>();
  DestroyTexture();
  // A camera without pixels in a dimension gets neither: it is not measured.
  if (n == 0) return;
  m_resultBuffer = engine::Ref<engine::ComputeBuffer>(engine::ComputeBuffer::Create(static_cast<int>(n), 4));
  engine::RenderTexture* texture = engine::RenderTexture::New(width, height, 24, engine::RenderTextureFormat::ARGB32);
  texture->SetEnableRandomWrite(true);
  texture->Create();
  m_targetTexture = engine::Ref<engine::RenderTexture>(texture);
}

void OverdrawMonitorItem::CalcOverdraw(engine::Camera* tempCamera) {
  engine::Camera* target = m_targetCamera.Get();
  if (!target) return;
  engine::Camera* camera = target;
  if (m_copyMode) {
    if (!tempCamera) return;
    tempCamera->CopyFrom(*target);
    camera = tempCamera;
  }
  const int w = static_cast<int>(static_cast<float>(camera->pixelWidth()) * SCALE);
  const int h = static_cast<int>(static_cast<float>(camera->pixelHeight()) * SCALE);
  if (w != m_width || h != m_height) Resize(w, h);
  if (w <= 0 || h <= 0) {
    m_fragmentsCount = 0;
    m_overdrawRatio = 0.0f;
    return;
  }
  engine::RenderTexture* texture = m_targetTexture.Get();
  if (!texture) return;

  const engine::Color background = camera->backgroundColor();
  engine::RenderTexture* oldTarget = camera->targetRenderTexture();
  const engine::CameraClearFlags clear = camera->clearFlags();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  camera->SetTargetRenderTexture(texture);
  camera->SetEnabled(false);
  camera->RenderWithShader(m_shaderOverdraw.Get(), REPLACEMENT_TAG);
  if (!m_copyMode) {
    camera->SetTargetRenderTexture(oldTarget);
    camera->SetClearFlags(clear);
    camera->SetBackgroundColor(background);
    camera->SetEnabled(true);
  }

  engine::ComputeShader* reduction = m_shaderReduction.Get();
  engine::ComputeBuffer* buffer = m_resultBuffer.Get();
  if (!reduction || !buffer) return;
  buffer->SetData(std::span<const float>(m_inputData));
  const int kernel = reduction->FindKernel("CSMain");
  if (kernel < 0) return;
  reduction->SetInt(engine::Shader::IDToProperty(BufferSizeXId()), m_xGroups);
  reduction->SetTexture(kernel, engine::Shader::IDToProperty(OverdrawId()), texture);
  reduction->SetBuffer(kernel, engine::Shader::IDToProperty(OutputId()), buffer);
  reduction->Dispatch(kernel, m_xGroups, m_yGroups, 1);
  buffer->GetData(std::span<float>(m_resultData));

  double sum = 0.0;
  for (const float v : m_resultData) sum += v;
  m_fragmentsCount = static_cast<int>(std::nearbyint(sum));  // halves to even
  m_overdrawRatio = static_cast<float>(sum / (static_cast<double>(m_width) * static_cast<double>(m_height)));
}

void OverdrawMonitorItem::Dispose() {
  ShowOverdraw(false);
  if (engine::ComputeBuffer* buffer = m_resultBuffer.Get()) buffer->Release();
  m_resultBuffer = engine::Ref<engine::ComputeBuffer>();
  m_resultData.clear();
}

void OverdrawMonitorItem::DestroyTexture() {
  if (engine::RenderTexture* texture = m_targetTexture.Get()) {
    texture->Release();
    engine::Object::DestroyImmediate(texture);
  }
  m_targetTexture = engine::Ref<engine::RenderTexture>();
}

}  // namespace Lumora::GameFramework
