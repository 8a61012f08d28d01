#include "engine/render/DiagnosticShaders.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/Color.h"
#include "engine/ComputeBuffer.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ReplacementDraws.h"

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4, "a pixel is four bytes, r first");

// Adds add[i] to byte i of the row, saturating; add holds a count at each
// pixel's red and 0 elsewhere.
void SaturatingAddRow(Color32* row, const std::uint8_t* add, int pixels) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(row);
  const size_t n = static_cast<size_t>(pixels) * 4;
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 16 <= n; i += 16) {
    auto* at = reinterpret_cast<__m128i*>(bytes + i);
    const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), counts));
  }
#endif
  for (; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(std::min(255, bytes[i] + add[i]));
}

// Every draw adds 1 to the red of its pixels, saturating at 255. Increments
// commute, so the draws are counted per pixel first and each pixel is
// written once: min(255, red + count) is what the draws one by one leave.
// With a clear, each band of rows the same draws cover is one row made once
// and copied.
void DrawOverdraw(RenderTexture& target, std::span<const PixelRect> draws, const Color32* clearColor) {
  const int width = target.width(), height = target.height();
  struct Edge {
    int y, x0, x1, delta;
  };
  std::vector<Edge> edges;
  edges.reserve(draws.size() * 2);
  for (const PixelRect& pixels : draws) {
    const int x0 = std::max(0, pixels.xMin), x1 = std::min(width, pixels.xMax);
    const int y0 = std::max(0, pixels.yMin), y1 = std::min(height, pixels.yMax);
    if (x0 >= x1 || y0 >= y1) continue;
    edges.push_back({y0, x0, x1, 1});
    edges.push_back({y1, x0, x1, -1});
  }
  if (edges.empty() && !clearColor) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y < b.y; });
  const std::span<Color32> buffer = target.PixelBuffer();
  const size_t rowPixels = static_cast<size_t>(width);
  const auto row = [&](int y) { return buffer.data() + static_cast<size_t>(y) * rowPixels; };
  std::vector<Color32> cleared, band;
  const auto copyRows = [&](int from, int to, const std::vector<Color32>& source) {
    for (int y = from; y < to; ++y) std::copy(source.begin(), source.end(), row(y));
  };
  if (clearColor) {
    cleared.assign(rowPixels, *clearColor);
    copyRows(0, edges.empty() ? height : edges.front().y, cleared);
  }
  // Coverage changes of the current band at each column, and its counts as
  // bytes laid out like a row of pixels.
  std::vector<int> changes(rowPixels + 1, 0);
  std::vector<std::uint8_t> add(rowPixels * 4, 0);
  for (size_t i = 0; i < edges.size();) {
    const int y = edges[i].y;
    for (; i < edges.size() && edges[i].y == y; ++i) {
      changes[static_cast<size_t>(edges[i].x0)] += edges[i].delta;
      changes[static_cast<size_t>(edges[i].x1)] -= edges[i].delta;
    }
    if (i == edges.size()) {
      if (clearColor) copyRows(y, height, cleared);
      break;
    }
    const int yEnd = edges[i].y;
    int covering = 0, xLo = width, xHi = 0;
    for (int x = 0; x < width; ++x) {
      covering += changes[static_cast<size_t>(x)];
      add[static_cast<size_t>(x) * 4] = static_cast<std::uint8_t>(std::min(covering, 255));
      if (covering > 0) {
        xLo = std::min(xLo, x);
        xHi = x + 1;
      }
    }
    if (clearColor) {
      band = cleared;
      if (xLo < xHi) SaturatingAddRow(band.data() + xLo, add.data() + static_cast<size_t>(xLo) * 4, xHi - xLo);
      copyRows(y, yEnd, band);
    } else if (xLo < xHi) {
      for (int r = y; r < yEnd; ++r) SaturatingAddRow(row(r) + xLo, add.data() + static_cast<size_t>(xLo) * 4, xHi - xLo);
    }
  }
}

// Sum of red over pixels [x0, x1) of a row.
unsigned SumRed(const Color32* row, int x0, int x1) {
  unsigned sum = 0;
  for (int x = x0; x < x1; ++x) sum += row[x].r;
  return sum;
}

// The kernel for a whole dispatch: tiles threads[0] x threads[1], each
// written once (the z threads would write the same sums again), in the
// order single threads would write them.
void ReduceTiles(const ComputeKernelContext& context, std::array<int, 3> threads) {
  constexpr int side = DiagnosticShaders::kTileSide;
  RenderTexture* texture = context.GetTexture("Overdraw");
  ComputeBuffer* output = context.GetBuffer("Output");
  if (!texture || !output) return;
  const int columns = context.GetInt("BufferSizeX");
  const std::span<Color32> pixels = texture->PixelBuffer();
  const int width = texture->width(), height = texture->height();
  const int tilesX = threads[0];
  // Tiles starting inside the texture; those past its right edge sum to 0.
  const int inside = std::min(tilesX, (width + side - 1) / side);
  std::vector<unsigned> sums(static_cast<size_t>(tilesX), 0);
  for (int ty = 0; ty < threads[1]; ++ty) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = ty * side, y1 = std::min(height, y0 + side);
    if (y0 < y1) {
      const Color32* first = pixels.data() + static_cast<size_t>(y0) * static_cast<size_t>(width);
      const size_t stride = static_cast<size_t>(width);
      const int rows = y1 - y0;
      for (int tx = 0; tx < inside; ++tx) {
        const int x0 = tx * side, x1 = std::min(width, x0 + side);
        unsigned sum = 0;
#ifdef __SSE2__
        if (x1 - x0 == side) {
          // Red alone of eight pixels, summed a row at a time by psadbw.
          const __m128i red = _mm_set1_epi32(0xff);
          const __m128i zero = _mm_setzero_si128();
          __m128i total = zero;
          for (int r = 0; r < rows; ++r) {
            const auto* at = reinterpret_cast<const __m128i*>(first + static_cast<size_t>(r) * stride + x0);
            const __m128i a = _mm_and_si128(_mm_loadu_si128(at), red);
            const __m128i b = _mm_and_si128(_mm_loadu_si128(at + 1), red);
            total = _mm_add_epi64(total, _mm_add_epi64(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
          }
          sum = static_cast<unsigned>(_mm_cvtsi128_si32(total)) +
                static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
        } else
#endif
        {
          for (int r = 0; r < rows; ++r) sum += SumRed(first + static_cast<size_t>(r) * stride, x0, x1);
        }
        sums[static_cast<size_t>(tx)] = sum;
      }
    }
    for (int tx = 0; tx < tilesX; ++tx) {
      output->Set<float>(static_cast<size_t>(ty) * static_cast<size_t>(columns) + static_cast<size_t>(tx),
                         static_cast<float>(sums[static_cast<size_t>(tx)]));
    }
  }
}

}  // namespace

void DiagnosticShaders::Register() {
  ReplacementDraws::RegisterBatch(kOverdrawShader, DrawOverdraw);
  // One thread to a group: a tile is summed by one CPU pass, where the GPU
  // kernel reduces it across its 8 x 8 threads.
  ComputeShader::RegisterKernelRange(kReductionShader, kReductionKernel, {1, 1, 1}, ReduceTiles);
}

}  // namespace engine
