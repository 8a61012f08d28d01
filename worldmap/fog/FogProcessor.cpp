/*
 * Keeps a square fog mask, 255 where a chunk is fogged and 0 where it is clear, in one of two
 * ways. The texture processor writes single chunks into pixel memory as SetChunkMask is called,
 * and Apply uploads them. The compute processor keeps a pointer to the caller's packed chunk bits
 * and rebuilds the whole mask on each Apply through a kernel whose body is ExpandFog. Both need
 * Init first, and Apply does nothing after Dispose.
 */
#include "worldmap/fog/FogProcessor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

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

// Fills one chunk's square of texels, 0 when dissolved and 255 otherwise. The change stays in the
// pixel data until Apply.
void FogTextureProcessor::SetChunkMask(int32_t cx, int32_t cz, bool dissolve) {
  engine::Texture2D* mask = m_mask.Get();
  const int32_t g = m_gridPreLine;
  if (!mask || g <= 0) return;
  // One row of a chunk's texels, kept between calls and copied into each row of the square.
  if (m_colors.size() != static_cast<size_t>(g)) m_colors.resize(static_cast<size_t>(g));
  std::fill(m_colors.begin(), m_colors.end(), dissolve ? uint8_t{0} : uint8_t{255});
  const int32_t w = mask->width(), h = mask->height();
  const int32_t x0 = cx * g, z0 = cz * g;
  if (x0 < 0 || z0 < 0 || x0 >= w || z0 >= h) return;
  // Clips a chunk that crosses the right edge: with width 10, grid 4 and cx 2, x0 is 8 and only 2
  // texels are written.
  const int32_t run = std::min(g, w - x0);
  std::span<uint8_t> data = mask->GetPixelData();
  for (int32_t z = z0; z < std::min(z0 + g, h); ++z) {
    std::memcpy(data.data() + static_cast<size_t>(x0) + static_cast<size_t>(z) * static_cast<size_t>(w),
                m_colors.data(), static_cast<size_t>(run));
  }
}

// --- FogComputeShaderProcessor -----------------------------------------------------------

namespace {

// The fog kernel for every thread of a dispatch at once: bindings and
// integers looked up once, each chunk's run of texels written at a time.
// Each thread would write texel id (255 where its chunk's 4 bits are all
// set, else 0); threads past the mask (whole groups reach beyond its last
// columns and rows) write nothing, and every z slice writes the same.
void ExpandFog(const engine::ComputeKernelContext& c, std::array<int, 3> threads) {
  engine::RenderTexture* out = c.GetTexture("OutMask");
  if (!out) return;
  const engine::ComputeBuffer* in = c.GetBuffer("InData");
  const int g = c.GetInt("FogGridLine"), line = c.GetInt("BufferSizeX");
  const int width = out->width();
  const int w = std::min(threads[0], width), h = std::min(threads[1], out->height());
  if (w <= 0 || h <= 0) return;
  const std::span<engine::Color32> pixels = out->PixelBuffer();
  const std::span<const uint8_t> bytes = in ? in->bytes() : std::span<const uint8_t>();
  const size_t words = bytes.size() / sizeof(uint32_t);  // a word past the end reads 0
  // Without input or with unusable sizes the mask is still written, entirely clear.
  const bool expands = in && g > 0 && line > 0;
  const engine::Color32 fogged(255, 0, 0, 255), clear(0, 0, 0, 255);
  for (int y = 0; y < h; ++y) {
    engine::Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    const int cz = expands ? y / g : 0;
    if (!expands || cz >= line) {
      std::fill(row, row + w, clear);
      continue;
    }
    if (y > 0 && (y - 1) / g == cz) {  // a later texel row of the same chunks
      // The row above is complete and identical. With g = 4, row 4 is expanded and rows 5 to 7 are
      // copies.
      std::memcpy(row, row - width, static_cast<size_t>(w) * sizeof(engine::Color32));
      continue;
    }
    // The chunks of the row that the grid line holds; texels past them read 0.
    const int chunks = static_cast<int>(std::min<int64_t>(line, (static_cast<int64_t>(w) + g - 1) / g));
    const size_t rowChunk = static_cast<size_t>(cz) * static_cast<size_t>(line);
    int x = 0;
    for (int cx = 0; cx < chunks; ++cx) {
      const int end = static_cast<int>(std::min<int64_t>(w, static_cast<int64_t>(x) + g));
      // Chunks are numbered row by row, eight to a 32-bit word. Chunk 13 lies in word 1 at shift 4
      // × 5 = 20, bits 20 to 23; a partial value such as 7 counts as clear.
      const size_t k = static_cast<size_t>(cx) + rowChunk;
      uint32_t word = 0;
      // Copying the bytes avoids relying on the span being aligned for 32-bit reads.
      if (k / 8 < words) std::memcpy(&word, bytes.data() + (k / 8) * sizeof(uint32_t), sizeof(word));
      std::fill(row + x, row + end, ((word >> (4 * (k % 8))) & 15u) == 15u ? fogged : clear);
      x = end;
    }
    std::fill(row + x, row + w, clear);
  }
}

}  // namespace

void FogComputeShaderProcessor::RegisterKernel() {
  // Registration is shared by all processors, so later Inits find the kernel and leave it alone.
  if (engine::ComputeShader::HasRegisteredKernel(kShaderPath, kKernel)) return;
  // The 8 × 8 × 1 group size must match the division by 8 in Apply's Dispatch.
  engine::ComputeShader::RegisterKernelRange(kShaderPath, kKernel, {8, 8, 1}, ExpandFog);
}

void FogComputeShaderProcessor::Init(int32_t width, int32_t gridPreLine, const std::vector<uint32_t>& datas) {
  RegisterKernel();
  // Only the address is kept: the caller's vector must outlive the use of this processor, and its
  // later edits show at the next Apply.
  m_datas = &datas;
  m_gridPreLine = gridPreLine;
  m_width = width;
  engine::ComputeShader* shader = nullptr;
  // A loadShader callback, when set, takes precedence over the load module. If neither yields a
  // shader, the mask is still created but Apply leaves it untouched.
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
  // One 4-byte element per word, and at least one so that empty data does not request a
  // zero-length buffer.
  m_computeBuffer = engine::Ref<engine::ComputeBuffer>(
      engine::ComputeBuffer::Create(std::max<int>(1, static_cast<int>(datas.size())), 4));
  auto* mask = engine::RenderTexture::New(width, width, 0, engine::RenderTextureFormat::R8,
                                          engine::RenderTextureReadWrite::Linear);
  // The kernel writes to this texture directly, which needs random write access.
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
  // Clearing the references makes a second Dispose harmless and stops Apply at its checks.
  m_mask = engine::Ref<engine::RenderTexture>();
  m_computeBuffer = engine::Ref<engine::ComputeBuffer>();
}

void FogComputeShaderProcessor::Apply() {
  engine::ComputeShader* shader = m_computeShader.Get();
  engine::RenderTexture* mask = m_mask.Get();
  engine::ComputeBuffer* buffer = m_computeBuffer.Get();
  if (!shader || m_kernel < 0 || !mask || !buffer || !m_datas || m_gridPreLine <= 0) return;
  // Chunks per line, which the kernel uses as its row stride: width 512 with grid 4 gives 128. The
  // data must be packed with the same stride.
  shader->SetInt("BufferSizeX", m_width / m_gridPreLine);
  // Uploads the current words before the dispatch that reads them.
  buffer->SetData(std::span<const uint32_t>(*m_datas));
  shader->SetBuffer(m_kernel, "InData", buffer);
  shader->SetTexture(m_kernel, "OutMask", mask);
  // Rounds up to whole groups so the last texels are covered: a mask 20 wide takes 3 groups, 24
  // threads, and the kernel skips the 4 beyond the edge.
  shader->Dispatch(m_kernel, (mask->width() + 7) / 8, (mask->height() + 7) / 8, 1);
}

}  // namespace Lumora::GameFramework
