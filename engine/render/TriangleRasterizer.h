// TriangleRasterizer: draws triangles into a CPU colour buffer the way the
// UI shader does: the interpolated vertex colour times the main texture's
// texel (point sampled, coordinates clamped to the edge), blended over what
// is there by source alpha (colour: src-alpha, one-minus-src-alpha; alpha:
// one, one-minus-src-alpha, so the buffer keeps the coverage). Both windings
// draw; pixel centres are covered by the top-left rule, so two triangles
// sharing an edge paint each pixel once. Attributes are interpolated with
// perspective correction.
#pragma once

#include <cstdint>
#include <span>

#include "engine/Color.h"
#include "engine/Texture2D.h"

namespace engine {

class TriangleRasterizer {
 public:
  // A vertex in the buffer's pixels (origin bottom-left, pixel centres at
  // half steps), with 1/w of its clip position for perspective correction.
  struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float invW = 1.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;  // 0..1
    float u = 0.0f, v = 0.0f;
  };

  // pixels: width x height colours, bottom row first. Drawing is clipped to
  // the buffer and to the clip rectangle (the whole buffer until set).
  TriangleRasterizer(std::span<Color32> pixels, int width, int height);

  // Pixels x0 <= x < x1, y0 <= y < y1, kept inside the buffer.
  void SetClip(int x0, int y0, int x1, int y1);
  // The texture sampled by the next triangles; null samples opaque white.
  void SetTexture(const Texture2D* texture);

  void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

  // Pixels painted so far (a pixel painted twice counts twice).
  long long pixelsDrawn() const { return m_pixelsDrawn; }

 private:
  // The texel at (u, v) as 0..1 colour.
  void Sample(float u, float v, float out[4]) const;

  std::span<Color32> m_pixels;
  int m_width = 0;
  int m_height = 0;
  int m_clipX0 = 0, m_clipY0 = 0, m_clipX1 = 0, m_clipY1 = 0;
  // The texture as read: its uploaded bytes (what the screen shows), else its CPU bytes.
  const Texture2D* m_texture = nullptr;
  const uint8_t* m_texels = nullptr;
  int m_texWidth = 0;
  int m_texHeight = 0;
  TextureFormat m_texFormat = TextureFormat::RGBA32;
  long long m_pixelsDrawn = 0;
};

}  // namespace engine
