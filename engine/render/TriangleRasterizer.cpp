/*
 * Scan-converts one triangle at a time with edge functions. The constructor and SetClip fix the
 * pixel range, SetTexture picks the bytes to sample, and DrawTriangle walks the clipped bounding
 * box, testing pixel centres against three EdgeFn values that double as interpolation weights.
 * Pixels that pass are shaded, multiplied by Sample's texel and blended straight into the caller's
 * buffer, so overlapping triangles must come back to front. Clip and texture stay in force until
 * set again.
 */
#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// One edge of a triangle. Its endpoints are kept in a fixed order whichever
// way the triangle runs along it, so the two triangles sharing an edge
// compute the same products and a pixel centre on it is decided once.
struct EdgeFn {
  float ax = 0.0f, ay = 0.0f, dx = 0.0f, dy = 0.0f;
  float sign = 1.0f;
  bool topLeft = false;

  EdgeFn(const TriangleRasterizer::Vertex& from, const TriangleRasterizer::Vertex& to) {
    // Counter-clockwise with y up: edges running down, or left along a row, own their pixels.
    topLeft = to.y < from.y || (to.y == from.y && to.x < from.x);
    // Endpoints are ordered by x, then y; sign undoes the swap so that inside stays positive. The
    // edge (4,0) to (0,4) is stored from (0,4) with dx 4, dy -4 and sign -1.
    const bool swap = to.x < from.x || (to.x == from.x && to.y < from.y);
    const auto& p = swap ? to : from;
    const auto& q = swap ? from : to;
    ax = p.x;
    ay = p.y;
    dx = q.x - p.x;
    dy = q.y - p.y;
    sign = swap ? -1.0f : 1.0f;
  }
};

// NaN fails the first comparison and becomes 0.
inline float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Adding 0.5 rounds to nearest: 0.5 gives 128, and 1 gives 255.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

inline bool Finite(const TriangleRasterizer::Vertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.invW);
}

}  // namespace

TriangleRasterizer::TriangleRasterizer(std::span<Color32> pixels, int width, int height)
    : m_pixels(pixels), m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
  // A span too small for the stated size makes the buffer 0 x 0; the clip is then empty and
  // DrawTriangle returns at once.
  if (m_pixels.size() < static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) m_width = m_height = 0;
  SetClip(0, 0, m_width, m_height);
}

// The upper bounds are clamped against the lower ones, so an inverted rectangle becomes empty: x
// from 80 to 20 in a 100-wide buffer gives 80 to 80.
void TriangleRasterizer::SetClip(int x0, int y0, int x1, int y1) {
  m_clipX0 = std::clamp(x0, 0, m_width);
  m_clipY0 = std::clamp(y0, 0, m_height);
  m_clipX1 = std::clamp(x1, m_clipX0, m_width);
  m_clipY1 = std::clamp(y1, m_clipY0, m_height);
}

void TriangleRasterizer::SetTexture(const Texture2D* texture) {
  m_texture = texture;
  m_texels = nullptr;
  if (!texture) return;
  m_texWidth = texture->width();
  m_texHeight = texture->height();
  m_texFormat = texture->format();
  const size_t size = static_cast<size_t>(m_texWidth) * static_cast<size_t>(m_texHeight) *
                      static_cast<size_t>(BytesPerPixel(m_texFormat));
  // The pointer is borrowed, not a copy: the texture and its bytes must stay in place while
  // triangles are drawn with it.
  if (texture->uploadedData().size() == size) {
    m_texels = texture->uploadedData().data();
  } else if (texture->GetRawTextureData().size() == size) {
    m_texels = texture->GetRawTextureData().data();
  } else {
    m_texture = nullptr;  // bytes that do not fit the size: drawn as white
  }
}

void TriangleRasterizer::Sample(float u, float v, float out[4]) const {
  // With a width of 4, u = 0.5 gives texel 2, and u = 1 gives 4, which is held to the last texel,
  // 3.
  const float fu = u * static_cast<float>(m_texWidth);
  const float fv = v * static_cast<float>(m_texHeight);
  // NaN and coordinates below 0 land on the first texel.
  const int x = fu > 0.0f ? (fu < static_cast<float>(m_texWidth) ? static_cast<int>(fu) : m_texWidth - 1) : 0;
  const int y = fv > 0.0f ? (fv < static_cast<float>(m_texHeight) ? static_cast<int>(fv) : m_texHeight - 1) : 0;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(m_texWidth) + static_cast<size_t>(x);
  constexpr float k = 1.0f / 255.0f;
  switch (m_texFormat) {
    case TextureFormat::RGBA32: {
      const uint8_t* t = m_texels + index * 4;
      out[0] = t[0] * k, out[1] = t[1] * k, out[2] = t[2] * k, out[3] = t[3] * k;
      return;
    }
    case TextureFormat::RGB24: {
      const uint8_t* t = m_texels + index * 3;
      out[0] = t[0] * k, out[1] = t[1] * k, out[2] = t[2] * k, out[3] = 1.0f;
      return;
    }
    // White colour lets the vertex colour through unchanged; the texel scales only alpha.
    case TextureFormat::Alpha8:
      out[0] = out[1] = out[2] = 1.0f, out[3] = m_texels[index] * k;
      return;
    case TextureFormat::R8:
      out[0] = m_texels[index] * k, out[1] = out[2] = 0.0f, out[3] = 1.0f;
      return;
    default: {
      const Color c = m_texture->GetPixel(x, y);
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return;
    }
  }
}

void TriangleRasterizer::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  if (m_clipX0 >= m_clipX1 || m_clipY0 >= m_clipY1) return;
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  const Vertex* v0 = &a;
  const Vertex* v1 = &b;
  const Vertex* v2 = &c;
  // Twice the signed area, positive when counter-clockwise: (0,0), (4,0), (0,4) gives 16.
  float area = (v1->x - v0->x) * (v2->y - v0->y) - (v1->y - v0->y) * (v2->x - v0->x);
  if (!(area != 0.0f) || !std::isfinite(area)) return;  // no area: covers no pixel centre
  // Swapping two corners makes a clockwise triangle counter-clockwise, which the edge signs and
  // the top-left rule rely on.
  if (area < 0.0f) {
    std::swap(v1, v2);
    area = -area;
  }
  // Pixels whose centres (i + 0.5) may lie inside, within the clip.
  const float minX = std::min({v0->x, v1->x, v2->x}), maxX = std::max({v0->x, v1->x, v2->x});
  const float minY = std::min({v0->y, v1->y, v2->y}), maxY = std::max({v0->y, v1->y, v2->y});
  // First pixel whose centre is at or beyond lo: 2.5 gives 2, 2.6 gives 3. Bounds are compared as
  // floats first, because converting a float outside int's range is undefined.
  const auto lowPixel = [](float lo, int clipLo, int clipHi) {
    const float f = std::ceil(lo - 0.5f);
    return f <= static_cast<float>(clipLo) ? clipLo : (f >= static_cast<float>(clipHi) ? clipHi : static_cast<int>(f));
  };
  // One past the last pixel whose centre is at or before hi: 2.5 gives 3, 2.4 gives 2.
  const auto highPixel = [](float hi, int clipLo, int clipHi) {  // exclusive
    const float f = std::floor(hi - 0.5f) + 1.0f;
    return f <= static_cast<float>(clipLo) ? clipLo : (f >= static_cast<float>(clipHi) ? clipHi : static_cast<int>(f));
  };
  const int x0 = lowPixel(minX, m_clipX0, m_clipX1), x1 = highPixel(maxX, m_clipX0, m_clipX1);
  const int y0 = lowPixel(minY, m_clipY0, m_clipY1), y1 = highPixel(maxY, m_clipY0, m_clipY1);
  if (x0 >= x1 || y0 >= y1) return;

  // e0 gives v0's weight, e1 v1's, e2 v2's.
  const EdgeFn e0(*v1, *v2), e1(*v2, *v0), e2(*v0, *v1);
  const float invArea = 1.0f / area;
  // Attributes over w, for perspective-correct interpolation.
  const Vertex* vs[3] = {v0, v1, v2};
  float attr[3][7];
  for (int i = 0; i < 3; ++i) {
    const Vertex& v = *vs[i];
    const float q = v.invW;
    attr[i][0] = v.r * q, attr[i][1] = v.g * q, attr[i][2] = v.b * q, attr[i][3] = v.a * q;
    attr[i][4] = v.u * q, attr[i][5] = v.v * q, attr[i][6] = q;
  }
  const bool textured = m_texture != nullptr;
  for (int y = y0; y < y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // These terms depend only on y, so they are computed once per row.
    const float row0 = e0.dx * (py - e0.ay), row1 = e1.dx * (py - e1.ay), row2 = e2.dx * (py - e2.ay);
    Color32* line = m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    for (int x = x0; x < x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // The three values add up to area, apart from rounding. In the triangle (0,0), (4,0), (0,4)
      // the centre (0.5, 0.5) gives 12, 2 and 2, hence weights 0.75, 0.125 and 0.125.
      const float w0 = e0.sign * (row0 - e0.dy * (px - e0.ax));
      const float w1 = e1.sign * (row1 - e1.dy * (px - e1.ax));
      const float w2 = e2.sign * (row2 - e2.dy * (px - e2.ax));
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      // A centre exactly on an edge counts only for the triangle that has it as a top or left
      // edge.
      if ((w0 == 0.0f && !e0.topLeft) || (w1 == 0.0f && !e1.topLeft) || (w2 == 0.0f && !e2.topLeft)) continue;
      const float l0 = w0 * invArea, l1 = w1 * invArea, l2 = w2 * invArea;
      float s[7];
      for (int k = 0; k < 7; ++k) s[k] = l0 * attr[0][k] + l1 * attr[1][k] + l2 * attr[2][k];
      // Dividing by the interpolated 1/w undoes the earlier multiplication. Halfway between u = 0
      // at 1/w 1 and u = 1 at 1/w 0.5, this gives 0.25 / 0.75, a third rather than a half.
      const float inv = s[6] != 0.0f ? 1.0f / s[6] : 0.0f;
      float r = s[0] * inv, g = s[1] * inv, bl = s[2] * inv, al = s[3] * inv;
      if (textured) {
        float t[4];
        Sample(s[4] * inv, s[5] * inv, t);
        r *= t[0], g *= t[1], bl *= t[2], al *= t[3];
      }
      const float sa = Clamp01(al);
      // Fully transparent pixels are neither written nor counted in m_pixelsDrawn.
      if (sa <= 0.0f) continue;
      const float keep = 1.0f - sa;
      constexpr float k = 1.0f / 255.0f;
      Color32& d = line[x];
      // Half-transparent white over black gives 128. Colour above 1 is clamped only after
      // blending.
      d.r = ToByte(r * sa + d.r * k * keep);
      d.g = ToByte(g * sa + d.g * k * keep);
      d.b = ToByte(bl * sa + d.b * k * keep);
      d.a = ToByte(sa + d.a * k * keep);
      ++m_pixelsDrawn;
    }
  }
}

}  // namespace engine
