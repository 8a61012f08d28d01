// The CPU triangle fill: pixel centres on shared edges painted once,
// both windings, blending by source alpha, point-sampled textures, clipping
// and vertices that cannot be drawn.
#include "engine/render/TriangleRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Texture2D.h"

namespace {

using engine::Color32;
using Vertex = engine::TriangleRasterizer::Vertex;

Vertex V(float x, float y, float r = 1, float g = 1, float b = 1, float a = 1, float u = 0, float v = 0) {
  Vertex out;
  out.x = x, out.y = y, out.r = r, out.g = g, out.b = b, out.a = a, out.u = u, out.v = v;
  return out;
}

class TriangleRasterizerTest : public testing_support::EngineTest {
 protected:
  static constexpr int kW = 8, kH = 6;
  std::vector<Color32> m_pixels = std::vector<Color32>(kW * kH, Color32(0, 0, 255, 255));
  Color32 At(int x, int y) const { return m_pixels[static_cast<size_t>(y * kW + x)]; }
};

TEST_F(TriangleRasterizerTest, AQuadBlendsEveryCoveredPixelOnceInEitherWinding) {
  for (bool clockwise : {false, true}) {
    m_pixels.assign(kW * kH, Color32(0, 0, 255, 255));
    engine::TriangleRasterizer raster(m_pixels, kW, kH);
    // Half-transparent red over pixels 2..5 x 1..3; the diagonal crosses pixel centres.
    const Vertex a = V(2, 1, 1, 0, 0, 0.5f), b = V(2, 4, 1, 0, 0, 0.5f), c = V(6, 4, 1, 0, 0, 0.5f),
                 d = V(6, 1, 1, 0, 0, 0.5f);
    if (clockwise) {
      raster.DrawTriangle(a, b, c);
      raster.DrawTriangle(c, d, a);
    } else {
      raster.DrawTriangle(a, c, b);
      raster.DrawTriangle(c, a, d);
    }
    EXPECT_EQ(raster.pixelsDrawn(), 4 * 3);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
        EXPECT_EQ(At(x, y), inside ? Color32(128, 0, 128, 255) : Color32(0, 0, 255, 255)) << x << "," << y;
      }
    }
  }
}

TEST_F(TriangleRasterizerTest, ColoursInterpolateAndTexelsMultiply) {
  // 2 x 2 texture: bottom row red, green; top row white, half-transparent white.
  auto* texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32);
  texture->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
  texture->SetPixel(1, 0, engine::Color(0, 1, 0, 1));
  texture->SetPixel(0, 1, engine::Color(1, 1, 1, 1));
  texture->SetPixel(1, 1, engine::Color(1, 1, 1, 0));
  texture->Apply();
  m_pixels.assign(kW * kH, Color32(0, 0, 0, 0));
  engine::TriangleRasterizer raster(m_pixels, kW, kH);
  raster.SetTexture(texture);
  // Over the whole buffer, UVs 0..1.
  const Vertex a = V(0, 0, 1, 1, 1, 1, 0, 0), b = V(0, 6, 1, 1, 1, 1, 0, 1), c = V(8, 6, 1, 1, 1, 1, 1, 1),
               d = V(8, 0, 1, 1, 1, 1, 1, 0);
  raster.DrawTriangle(a, b, c);
  raster.DrawTriangle(c, d, a);
  EXPECT_EQ(At(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(6, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(1, 4), Color32(255, 255, 255, 255));
  EXPECT_EQ(At(6, 4), Color32(0, 0, 0, 0));  // a transparent texel leaves the pixel

  // Without a texture the vertex colours blend across the triangle.
  m_pixels.assign(kW * kH, Color32(0, 0, 0, 255));
  raster.SetTexture(nullptr);
  raster.DrawTriangle(V(0, 0, 0, 0, 0), V(0, 6, 0, 0, 0), V(8, 0, 1, 0, 0));
  raster.DrawTriangle(V(8, 0, 1, 0, 0), V(0, 6, 0, 0, 0), V(8, 6, 1, 0, 0));
  EXPECT_EQ(At(0, 3).r, 16);   // x = 0.5 of 8
  EXPECT_EQ(At(4, 3).r, 143);  // x = 4.5
  EXPECT_EQ(At(7, 3).r, 239);
}

TEST_F(TriangleRasterizerTest, DrawingStaysInsideTheClipAndSkipsBrokenVertices) {
  engine::TriangleRasterizer raster(m_pixels, kW, kH);
  raster.SetClip(1, 1, 4, 100);
  // Far larger than the buffer.
  raster.DrawTriangle(V(-1e6f, -1e6f, 1, 0, 0), V(-1e6f, 1e6f, 1, 0, 0), V(1e6f, 0, 1, 0, 0));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1;
      EXPECT_EQ(At(x, y), inside ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255)) << x << "," << y;
    }
  }
  const std::vector<Color32> before = m_pixels;
  raster.SetClip(0, 0, kW, kH);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  raster.DrawTriangle(V(nan, 0, 0, 1, 0), V(0, 6, 0, 1, 0), V(8, 0, 0, 1, 0));
  raster.DrawTriangle(V(0, 0, 0, 1, 0), V(4, 3, 0, 1, 0), V(8, 6, 0, 1, 0));  // no area
  EXPECT_EQ(m_pixels, before);
  // A buffer smaller than its stated size draws nothing.
  std::vector<Color32> small(4);
  engine::TriangleRasterizer tooSmall(small, kW, kH);
  tooSmall.DrawTriangle(V(0, 0), V(0, 6), V(8, 0));
  EXPECT_EQ(tooSmall.pixelsDrawn(), 0);
}

}  // namespace
