#include "worldmap/fog/FogProcessor.h"

#include <algorithm>
#include <cstring>

#include "assets/LoadModule.h"

namespace Lumora::GameFramework {

// --- FogTextureProcessor -------------------------------------------------------------

void FogTextureProcessor::Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& /*datas*/) {
  m_gridPreLine = gridPreLine;
  auto* mask = engine::Texture2D::Create(width, width, engine::TextureFormat::R8, "fog_mask");
  mask->SetMipChain(false);
  m_mask = engine::Ref<engine::Texture2D>(mask);
}

void FogTextureProcessor::Dispose() {
  if (engine::Texture2D* mask = m_mask.Get()) engine::Object::Destroy(mask);
  m_mask = engine::Ref<engine::Texture2D>();
}

void FogTextureProcessor::Apply() {
  if (engine::Texture2D* mask = m_mask.Get()) mask->Apply(false);
}

void FogTextureProcessor::SetChunkMask(int32_t cx, int32_t cz, bool dissolve) {
  engine::Texture2D* mask = m_mask.Get();
  const int32_t g = m_gridPreLine;
  if (!mask || g <= 0) return;
  if (m_colors.size() != static_cast<size_t>(g)) m_colors.resize(static_cast<size_t>(g));
  std::fill(m_colors.begin(), m_colors.end(), dissolve ? uint8_t{0} : uint8_t{255});
  const int32_t w = mask->width(), h = mask->height();
  const int32_t x0 = cx * g, z0 = cz * g;
  if (x0 < 0 || z0 < 0 || x0 >= w || z0 >= h) return;
  const int32_t run = std::min(g, w - x0);
  std::span<uint8_t> data = mask->GetPixelData();
  for (int32_t z = z0; z < std::min(z0 + g, h); ++z) {
    std::memcpy(data.data() + static_cast<size_t>(x0) + static_cast<size_t>(z) * static_cast<size_t>(w),
                m_colors.data(), static_cast<size_t>(run));
  }
}

// --- FogComputeShaderProcessor -----------------------------------------------------------

void FogComputeShaderProcessor::RegisterKernel() {
  if (engine::ComputeShader::HasRegisteredKernel(kShaderPath, kKernel)) return;
  engine::ComputeShader::RegisterKernel(
      kShaderPath, kKernel, {8, 8, 1}, [](const engine::ComputeKernelContext& c, std::array<int, 3> id) {
        engine::RenderTexture* out = c.GetTexture("OutMask");
        // Whole groups cover the mask's last columns and rows: texels past it are skipped.
        if (!out || id[0] >= out->width() || id[1] >= out->height()) return;
        const engine::ComputeBuffer* in = c.GetBuffer("InData");
        const int g = c.GetInt("FogGridLine"), line = c.GetInt("BufferSizeX");
        uint8_t value = 0;
        if (in && g > 0 && line > 0) {
          const int cx = id[0] / g, cz = id[1] / g;
          if (cx < line && cz < line) {
            const auto k = static_cast<size_t>(cx) + static_cast<size_t>(cz) * static_cast<size_t>(line);
            const uint32_t word = in->Get<uint32_t>(k / 8);
            value = ((word >> (4 * (k % 8))) & 15u) == 15u ? 255 : 0;
          }
        }
        out->SetPixel(id[0], id[1], engine::Color32(value, 0, 0, 255));
      });
}

void FogComputeShaderProcessor::Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& datas) {
  RegisterKernel();
  m_datas = &datas;
  m_gridPreLine = gridPreLine;
  m_width = width;
  engine::ComputeShader* shader = nullptr;
  if (loadShader) {
    shader = loadShader(kShaderPath);
  } else if (LoadModule* loader = LoadModule::Instance()) {
    shader = loader->GetComputeShader(kShaderPath);
  }
  m_computeShader = engine::Ref<engine::ComputeShader>(shader);
  if (shader) {
    shader->SetInt("FogGridLine", gridPreLine);
    m_kernel = shader->FindKernel(kKernel);
  }
  m_computeBuffer = engine::Ref<engine::ComputeBuffer>(
      engine::ComputeBuffer::Create(std::max<int>(1, static_cast<int>(datas.size())), 4));
  auto* mask = engine::RenderTexture::New(width, width, 0, engine::RenderTextureFormat::R8,
                                          engine::RenderTextureReadWrite::Linear);
  mask->SetEnableRandomWrite(true);
  mask->SetUseMipMap(false);
  mask->SetAutoGenerateMips(false);
  mask->SetName("fog_mask");
  mask->Create();
  m_mask = engine::Ref<engine::RenderTexture>(mask);
}

void FogComputeShaderProcessor::Dispose() {
  if (engine::RenderTexture* mask = m_mask.Get()) {
    mask->Release();
    engine::Object::Destroy(mask);
  }
  if (engine::ComputeBuffer* buffer = m_computeBuffer.Get()) {
    buffer->Release();
    engine::Object::Destroy(buffer);
  }
  m_mask = engine::Ref<engine::RenderTexture>();
  m_computeBuffer = engine::Ref<engine::ComputeBuffer>();
}

void FogComputeShaderProcessor::Apply() {
  engine::ComputeShader* shader = m_computeShader.Get();
  engine::RenderTexture* mask = m_mask.Get();
  engine::ComputeBuffer* buffer = m_computeBuffer.Get();
  if (!shader || m_kernel < 0 || !mask || !buffer || !m_datas || m_gridPreLine <= 0) return;
  shader->SetInt("BufferSizeX", m_width / m_gridPreLine);
  buffer->SetData(std::span<const uint32_t>(*m_datas));
  shader->SetBuffer(m_kernel, "InData", buffer);
  shader->SetTexture(m_kernel, "OutMask", mask);
  shader->Dispatch(m_kernel, (mask->width() + 7) / 8, (mask->height() + 7) / 8, 1);
}

}  // namespace Lumora::GameFramework
