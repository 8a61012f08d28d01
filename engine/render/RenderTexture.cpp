#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/Texture2D.h"
#include "engine/render/ShaderPassFunctions.h"

namespace engine {

static_assert(sizeof(Color32) == 4, "a pixel is four bytes, r first");

namespace {

struct PoolState {
  std::vector<Ref<RenderTexture>> free;
  std::vector<Ref<RenderTexture>> lent;
  long long borrowed = 0;
  long long returned = 0;
  std::set<RenderTextureFormat> unsupported;
  Ref<RenderTexture> active;
  std::vector<BlitRecord> blits;
  long long screenWrites = 0;
};

PoolState& State() {
  static PoolState state;
  return state;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture("RenderTexture"),
      m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_depth(depth),
      m_format(format),
      m_readWrite(readWrite) {}

RenderTexture* RenderTexture::New(int width, int height, int depth, RenderTextureFormat format,
                                  RenderTextureReadWrite readWrite) {
  return Asset::Create<RenderTexture>(width, height, depth, format, readWrite);
}

std::vector<Color32>& RenderTexture::Pixels() const {
  const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
  if (m_pixels.size() != count) m_pixels.assign(count, Color32(0, 0, 0, 0));
  return m_pixels;
}

Color32 RenderTexture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color32& color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = color;
}

void RenderTexture::Fill(const Color32& color) {
  auto& pixels = Pixels();
  size_t i = 0;
#ifdef __SSE2__
  // A camera clears whole targets every render: four pixels a store.
  std::uint32_t word = 0;
  std::memcpy(&word, &color, sizeof(word));
  const __m128i four = _mm_set1_epi32(static_cast<int>(word));
  auto* bytes = reinterpret_cast<unsigned char*>(pixels.data());
  for (; i + 4 <= pixels.size(); i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i * 4), four);
#endif
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(i), pixels.end(), color);
}

bool RenderTexture::Create() {
  m_created = true;
  return true;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite) {
  PoolState& s = State();
  std::erase_if(s.free, [](const Ref<RenderTexture>& t) { return !t; });
  RenderTexture* found = nullptr;
  for (auto it = s.free.begin(); it != s.free.end(); ++it) {
    RenderTexture* t = it->Get();
    if (t->m_width == std::max(width, 1) && t->m_height == std::max(height, 1) && t->m_depth == depth &&
        t->m_format == format && t->m_readWrite == readWrite) {
      found = t;
      s.free.erase(it);
      break;
    }
  }
  if (!found) {
    found = New(width, height, depth, format, readWrite);
    found->m_temporary = true;
  }
  found->Create();
  found->m_lent = true;
  s.lent.push_back(found);
  ++s.borrowed;
  return found;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!texture || !texture->m_temporary || !texture->m_lent) return;
  PoolState& s = State();
  texture->m_lent = false;
  std::erase(s.lent, Ref<RenderTexture>(texture));
  s.free.push_back(texture);
  ++s.returned;
}

int RenderTexture::TemporaryLeakCount() {
  PoolState& s = State();
  std::erase_if(s.lent, [](const Ref<RenderTexture>& t) { return !t; });
  return static_cast<int>(s.lent.size());
}

long long RenderTexture::TemporaryBorrowTotal() { return State().borrowed; }
long long RenderTexture::TemporaryReturnTotal() { return State().returned; }

bool RenderTexture::SupportsRenderTextureFormat(RenderTextureFormat format) {
  return !State().unsupported.contains(format);
}

void RenderTexture::SetFormatSupported(RenderTextureFormat format, bool supported) {
  if (supported) {
    State().unsupported.erase(format);
  } else {
    State().unsupported.insert(format);
  }
}

RenderTexture* RenderTexture::active() { return State().active.Get(); }
void RenderTexture::SetActive(RenderTexture* texture) { State().active = texture; }

void RenderTexture::ResetState() { State() = PoolState{}; }

namespace {

void Record(RenderTexture* source, Texture2D* sourceTexture, RenderTexture* destination, Material* material,
            int pass) {
  PoolState& s = State();
  BlitRecord record;
  record.source = source;
  record.sourceTexture = sourceTexture;
  record.destination = destination;
  record.toScreen = destination == nullptr;
  if (material) record.material = material->Snapshot();
  record.pass = pass;
  if (record.toScreen) ++s.screenWrites;
  s.blits.push_back(std::move(record));
  s.active = destination;
}

// Nearest texel of a source w x h for destination texel (x, y) of dw x dh.
int Scaled(int i, int from, int to) { return from == to ? i : static_cast<int>(static_cast<long long>(i) * from / to); }

}  // namespace

void Blits::Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
  Record(source, nullptr, destination, material, pass);
  if (!destination) return;
  if (material) {
    ShaderPassFunctions::Run(material, pass, source, destination);
    return;
  }
  if (!source || source == destination || !source->HoldsPixels()) return;
  const int w = destination->width(), h = destination->height();
  const int sw = source->width(), sh = source->height();
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  // Nearest texels on the raw buffers: a call per pixel is far too slow for
  // full-screen targets every frame.
  const std::span<Color32> from = source->PixelBuffer();
  const std::span<Color32> to = destination->PixelBuffer();
  if (sw == w && sh == h) {
    std::copy(from.begin(), from.end(), to.begin());
    return;
  }
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) columns[static_cast<size_t>(x)] = std::min(Scaled(x, sw, w), sw - 1);
  for (int y = 0; y < h; ++y) {
    const Color32* row = from.data() + static_cast<size_t>(std::min(Scaled(y, sh, h), sh - 1)) * static_cast<size_t>(sw);
    Color32* out = to.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) out[x] = row[columns[static_cast<size_t>(x)]];
  }
}

void Blits::Blit(Texture2D* source, RenderTexture* destination, Material* material, int pass) {
  if (material) material->SetTexture("_MainTex", source);
  Record(nullptr, source, destination, material, pass);
  if (!destination) return;
  if (material) {
    ShaderPassFunctions::Run(material, pass, nullptr, destination);
    return;
  }
  if (!source) return;
  const int w = destination->width(), h = destination->height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      destination->SetPixel(x, y,
                            Color32(source->GetPixel(Scaled(x, source->width(), w), Scaled(y, source->height(), h))));
    }
  }
}

const std::vector<BlitRecord>& Blits::Records() { return State().blits; }
long long Blits::ScreenWriteTotal() { return State().screenWrites; }
void Blits::BeginFrame() { State().blits.clear(); }

}  // namespace engine
