#include "engine/render/DiagnosticShaders.h"

#include <algorithm>
#include <span>

#include "engine/Color.h"
#include "engine/ComputeBuffer.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ReplacementDraws.h"

namespace engine {

void DiagnosticShaders::Register() {
  ReplacementDraws::Register(kOverdrawShader, [](RenderTexture& target, const PixelRect& pixels) {
    const std::span<Color32> buffer = target.PixelBuffer();
    const int width = target.width();
    const int x0 = std::max(0, pixels.xMin), x1 = std::min(width, pixels.xMax);
    const int y0 = std::max(0, pixels.yMin), y1 = std::min(target.height(), pixels.yMax);
    for (int y = y0; y < y1; ++y) {
      Color32* row = buffer.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      for (int x = x0; x < x1; ++x) {
        if (row[x].r < 255) ++row[x].r;
      }
    }
  });
  // Registered with one thread to a group: one CPU call sums a whole tile,
  // where the GPU kernel reduces it across its 8 x 8 threads.
  ComputeShader::RegisterKernel(
      kReductionShader, kReductionKernel, {1, 1, 1}, [](const ComputeKernelContext& context, std::array<int, 3> id) {
        RenderTexture* texture = context.GetTexture("Overdraw");
        ComputeBuffer* output = context.GetBuffer("Output");
        if (!texture || !output) return;
        const int columns = context.GetInt("BufferSizeX");
        const std::span<Color32> pixels = texture->PixelBuffer();
        const int width = texture->width();
        const int x0 = id[0] * kTileSide, y0 = id[1] * kTileSide;
        const int x1 = std::min(width, x0 + kTileSide), y1 = std::min(texture->height(), y0 + kTileSide);
        unsigned sum = 0;
        for (int y = y0; y < y1; ++y) {
          const Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
          for (int x = x0; x < x1; ++x) sum += row[x].r;
        }
        output->Set<float>(static_cast<size_t>(id[1]) * static_cast<size_t>(columns) + static_cast<size_t>(id[0]),
                           static_cast<float>(sum));
      });
}

}  // namespace engine
