/*
 * Draws one grid cell of the sprite as a single quad and tests clicks by colour. SetColorIndex
 * turns the index into the control's colour, OnPopulateMesh writes that colour into the vertices
 * along with the cell's UVs, and IsRaycastLocationValid compares the same colour with the template
 * pixel under the pointer. Awake assigns the material made from sourceMat, and the switches need
 * an assigned material before they can be called.
 */
#include "ui/PuzzleImageEx.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

namespace {

int AtLeastOne(int v) { return v < 1 ? 1 : v; }

}  // namespace

void PuzzleImageEx::Transfer(engine::Serializer& s) {
  ImageEx::Transfer(s);
  s.Field("sourceMat", sourceMat);
  s.Field("uvExpandPixels", uvExpandPixels);
  // The mode travels as an int, and a value read outside 0..2 is dropped, leaving puzzleMode as it
  // was instead of casting to an undeclared mode.
  int mode = static_cast<int>(puzzleMode);
  s.Field("puzzleMode", mode);
  if (s.IsReading() && mode >= 0 && mode <= 2) puzzleMode = static_cast<PuzzleMode>(mode);
  s.Field("colNum", colNum);
  s.Field("totalCount", totalCount);
  s.Field("m_colorIndex", m_colorIndex);
}

void PuzzleImageEx::Awake() {
  ImageEx::Awake();
  // The switches below throw when no material is assigned, so a control without sourceMat stops
  // here, and SetMaterial must come before them.
  if (!sourceMat) return;
  SetMaterial(engine::Material::Create(*sourceMat));
  SetEnableShadow(puzzleMode == PuzzleMode::Game);
  SetOulineEnable(puzzleMode == PuzzleMode::Icon);
}

// Spreads the indices over 0..765 and fills red, then green, then blue. With 9 cells the step is
// 85: index 1 gives v = 0 and black, index 5 gives 340 and (255, 85, 0), index 9 gives 680 and
// (255, 255, 170). Above 765 cells the step is 0 and the codes no longer differ.
engine::Color32 PuzzleImageEx::ColorCode(int colorIndex, int totalCount) {
  const double step = std::floor(765.0 / static_cast<double>(AtLeastOne(totalCount)));
  const double v = static_cast<double>(colorIndex - 1) * step;
  const double red = std::min(v, 255.0);
  double green = 0.0, blue = 0.0;
  if (v > 510.0) {
    green = 255.0;
    blue = v - 510.0;
  } else {
    green = v < 255.0 ? 0.0 : v - 255.0;
  }
  // An index outside 1..totalCount can push a channel out of 0..255. Going through long long makes
  // it wrap instead of being an undefined conversion: -85 becomes 171.
  auto low8 = [](double c) { return static_cast<uint8_t>(static_cast<long long>(c) & 0xFF); };
  return engine::Color32(low8(red), low8(green), low8(blue), 255);
}

void PuzzleImageEx::SetColorIndex(int colorIndex, int count) {
  totalCount = count;
  m_colorIndex = colorIndex;
  engine::Image::SetColor(engine::Color(ColorCode(colorIndex, count)));
}

// Tests the assigned material but returns the one used for rendering, which is also the one the
// hit test reads.
engine::Material* PuzzleImageEx::SwitchMaterial() const {
  if (!assignedMaterial()) throw std::runtime_error("PuzzleImageEx: the control has no material to switch");
  return materialForRendering();
}

void PuzzleImageEx::SetEnableShadow(bool value) { SwitchMaterial()->SetFloat("_EnableShadow", value ? 1.0f : 0.0f); }

// Also overwrites the width, so a width of one's own must be set after enabling the outline.
void PuzzleImageEx::SetOulineEnable(bool value) {
  engine::Material* m = SwitchMaterial();
  m->SetFloat("_EnableOutline", value ? 1.0f : 0.0f);
  m->SetFloat("_OutlineWidth", value ? 5.0f : 0.0f);
}

void PuzzleImageEx::SetOulineWidth(float value) { SwitchMaterial()->SetFloat("_OutlineWidth", value); }

// A material without the property is left alone, but a control without a material still throws,
// because SwitchMaterial runs first.
void PuzzleImageEx::SetFlashProgress(float value) {
  engine::Material* m = SwitchMaterial();
  value = std::clamp(value, 0.0f, 1.0f);
  if (m->HasProperty("_FlashProgress")) m->SetFloat("_FlashProgress", value);
}

void PuzzleImageEx::SetGray(bool value) { SwitchMaterial()->SetFloat("_IsGray", value ? 1.0f : 0.0f); }

void PuzzleImageEx::OnPopulateMesh(engine::VertexHelper& vh) {
  engine::Sprite* sp = activeSprite();
  if (puzzleMode == PuzzleMode::Default || !sp) {
    ImageEx::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  const engine::Color32 color = this->color();
  const int cols = AtLeastOne(colNum);
  const int total = AtLeastOne(totalCount);
  // Divides in double so that ceil sees the remainder: 10 cells in 3 columns give 3.33 and so 4
  // rows, where an integer division would give 3.
  const int rows = AtLeastOne(static_cast<int>(std::ceil(static_cast<double>(total) / cols)));
  const int col = (m_colorIndex - 1) % cols;
  const int row = (m_colorIndex - 1) / cols;
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  const float fc = static_cast<float>(cols), fr = static_cast<float>(rows);
  const float uL = clamp01(static_cast<float>(col) / fc), uR = clamp01(static_cast<float>(col + 1) / fc);
  // Rows count from the top while V grows upwards, hence the 1 minus. In a 3 by 3 grid index 5 is
  // column 1, row 1, and covers 1/3 to 2/3 both ways.
  const float vB = clamp01(1.0f - static_cast<float>(row + 1) / fr), vT = clamp01(1.0f - static_cast<float>(row) / fr);

  const engine::Vector4 outer = sp->outerUV();
  const float x0 = outer.x, y0 = outer.y, x1 = outer.z, y1 = outer.w;
  const float sw = sp->rect().width, sh = sp->rect().height;
  // The UV length of one sprite pixel; the lower bound on the size avoids a division by zero for
  // an empty sprite rectangle.
  const float du = (x1 - x0) / std::max(sw, 0.0001f), dv = (y1 - y0) / std::max(sh, 0.0001f);
  const float e = uvExpandPixels;

  const engine::Vector4 d = GetDrawingDimensions(false);
  const float W = d.z - d.x, H = d.w - d.y;
  float left = 0, right = 0, bottom = 0, top = 0, cw = 0, ch = 0;
  if (puzzleMode == PuzzleMode::Game) {
    // With W = 300 and 3 columns, column 1 has cw = 100 and right = d.x + 200, so left is d.x +
    // 100.
    cw = W / fc;
    ch = H / fr;
    right = d.x + W * uR;
    left = right - cw;
    bottom = d.y + H * vB;
    top = bottom + ch;
  } else {
    // The cell's width over its height, compared with the control's to find the side that limits.
    // A square cell in a 200 by 100 control is limited by the height: it becomes 100 by 100,
    // centred with 50 free on each side.
    const float a = (sw / fc) / std::max(sh / fr, 0.0001f);
    if (W / std::max(H, 0.0001f) <= a) {
      cw = W;
      ch = W / std::max(a, 0.0001f);
    } else {
      ch = H;
      cw = H * a;
    }
    const float cx = (d.x + d.z) / 2.0f, cy = (d.y + d.w) / 2.0f;
    left = cx - cw / 2.0f;
    right = cx + cw / 2.0f;
    bottom = cy - ch / 2.0f;
    top = cy + ch / 2.0f;
  }
  // Control units per sprite pixel, so that e * px moves an edge by the same e pixels as e * du
  // moves its UV. Changing one without the other would stretch the picture.
  const float px = cw / std::max(sw / fc, 0.0001f), py = ch / std::max(sh / fr, 0.0001f);

  // Each edge grows by e cells unless its UV would leave the sprite: then the UV stops at the sprite's edge.
  auto lowEdge = [e](float uv, float limit, float& pos, float cell) {
    if (uv < limit) return limit;
    pos -= e * cell;
    return uv;
  };
  auto highEdge = [e](float uv, float limit, float& pos, float cell) {
    if (uv > limit) return limit;
    pos += e * cell;
    return uv;
  };
  // For a 300 pixel wide sprite with UVs 0..1, 3 columns and e = 40, column 1 starts at 0.333 -
  // 0.133 = 0.2 and its left edge moves out by 40 * px. Column 0 would start below 0, so its UV
  // stays 0 and the edge does not move.
  const float uvL = lowEdge(x0 + (x1 - x0) * uL - e * du, x0, left, px);
  const float uvR = highEdge(x0 + (x1 - x0) * uR + e * du, x1, right, px);
  const float uvB = lowEdge(y0 + (y1 - y0) * vB - e * dv, y0, bottom, py);
  const float uvT = highEdge(y0 + (y1 - y0) * vT + e * dv, y1, top, py);
  vh.AddVert(engine::Vector3(left, bottom, 0.0f), color, engine::Vector2(uvL, uvB));
  vh.AddVert(engine::Vector3(left, top, 0.0f), color, engine::Vector2(uvL, uvT));
  vh.AddVert(engine::Vector3(right, top, 0.0f), color, engine::Vector2(uvR, uvT));
  vh.AddVert(engine::Vector3(right, bottom, 0.0f), color, engine::Vector2(uvR, uvB));
  // Vertices run bottom left, top left, top right, bottom right; both triangles share the diagonal
  // 0-2 and turn the same way. The indices count from 0, which relies on the Clear above.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

bool PuzzleImageEx::IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const {
  engine::Sprite* sp = sprite();
  if (!sp || !sp->texture()) return false;
  try {
    engine::Texture2D* sourceTemplate = sourceMat ? sourceMat->GetTexture("_TemplateTex") : nullptr;
    // Without a readable template on the source material there is no colour to compare, so ImageEx
    // decides instead.
    if (!sourceTemplate || !sourceTemplate->isReadable()) return ImageEx::IsRaycastLocationValid(screenPoint, eventCamera);
    const engine::RectTransform* rt = rectTransform();
    engine::Vector2 local;
    if (!rt || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) {
      return false;
    }
    const engine::Rect r = rt->rect();
    const engine::Vector2 pivot = rt->pivot();
    // The local point is measured from the pivot, so adding the pivot gives 0..1 across the
    // rectangle: width 200, pivot 0.5 and local x -50 give 0.25. A rectangle without width uses
    // the pivot alone instead of dividing by zero.
    const float u = std::clamp(r.width != 0.0f ? local.x / r.width + pivot.x : pivot.x, 0.0f, 1.0f);
    const float v = std::clamp(r.height != 0.0f ? local.y / r.height + pivot.y : pivot.y, 0.0f, 1.0f);
    const engine::Color c = color();
    const engine::Material* m = materialForRendering();
    engine::Texture2D* tex = m && m->HasProperty("_TemplateTex") ? m->GetTexture("_TemplateTex") : nullptr;
    if (!tex) return ImageEx::IsRaycastLocationValid(screenPoint, eventCamera);
    if (!tex->isReadable()) return false;
    const engine::Color t = tex->GetPixelBilinear(u, v);
    if (!m->HasProperty("_ComparisonThreshold")) return ImageEx::IsRaycastLocationValid(screenPoint, eventCamera);
    const float th = m->GetFloat("_ComparisonThreshold");
    // Each colour channel must lie within the threshold; alpha is not compared. With 9 cells
    // neighbouring codes differ by 85 of 255 in one channel, so a threshold of 1/3 or more would
    // let a piece take its neighbour's pixels too.
    return std::abs(c.r - t.r) <= th && std::abs(c.g - t.g) <= th && std::abs(c.b - t.b) <= th;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Lumora::GameFramework
