/*
 * Paints a block of grid cells into a texture, one texel per cell, and writes short labels into a
 * second texture with text_scale pixels per cell side. InitAreas sets the origin, size and value
 * array, and has to run before SetArea, which drops cells outside the block. SetArea only stores
 * values and labels; RefreshAreas turns them into pixels in both textures. The font and the label
 * texture are made when the first label arrives.
 */
#include "garden/pathfinding/AreaMask.h"

#include <sstream>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace {

// Splits the string at whitespace into rows, top row first, and turns each character into a bit: 1
// for '1', 0 for anything else.
AreaMask::Glyph Parse(const char* rows) {
  AreaMask::Glyph glyph;
  std::istringstream in(rows);
  std::string row;
  while (in >> row) {
    std::vector<int> bits;
    for (char c : row) bits.push_back(c == '1' ? 1 : 0);
    glyph.push_back(std::move(bits));
  }
  return glyph;
}

// Measures the first row only, so the rows of a glyph must be equally long.
int Width(const AreaMask::Glyph& g) { return g.empty() ? 0 : static_cast<int>(g.front().size()); }

}  // namespace

void AreaMask::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TargetRenderer", TargetRenderer);
  s.Field("color_default", color_default);
  s.Field("text_scale", text_scale);
  s.Field("color1", color1);
  s.Field("color2", color2);
}

void AreaMask::InitCharMap() {
  // The font is parsed once and then kept. It has no lower-case letters; drawing and measuring
  // skip characters that are missing here.
  if (!CharMap.empty()) return;
  static const std::pair<char, const char*> font[] = {
      {' ', "000 000 000 000 000"},
      {'.', "0 0 0 0 1"},
      {'0', "111 101 101 101 111"},
      {'1', "010 010 010 010 010"},
      {'2', "111 001 111 100 111"},
      {'3', "111 001 111 001 111"},
      {'4', "0010 0110 1111 0010 0010"},
      {'5', "111 100 111 001 111"},
      {'6', "111 100 111 101 111"},
      {'7', "111 001 010 010 010"},
      {'8', "111 101 111 101 111"},
      {'9', "111 101 111 001 111"},
      {'A', "010 101 111 101 101"},
      {'B', "110 101 110 101 110"},
      {'C', "011 100 100 100 011"},
      {'D', "110 101 101 101 110"},
      {'E', "111 100 111 100 111"},
      {'F', "111 100 111 100 100"},
      {'G', "010 100 111 101 010"},
      {'H', "101 101 111 101 101"},
      {'I', "111 010 010 010 111"},
      {'J', "111 010 010 110 010"},
      {'K', "100 101 110 110 101"},
      {'L', "100 100 100 100 111"},
      {'M', "01010 10101 10101 10101 10001"},
      {'N', "101 101 111 111 101"},
      {'O', "010 101 101 101 010"},
      {'P', "110 101 110 100 100"},
      {'Q', "010 101 101 111 011"},
      {'R', "110 101 110 110 101"},
      {'S', "011 100 010 001 110"},
      {'T', "111 010 010 010 010"},
      {'U', "101 101 101 101 010"},
      {'V', "101 101 101 010 010"},
      {'W', "10001 10101 10101 10101 01010"},
      {'X', "101 101 010 101 101"},
      {'Y', "101 101 010 010 010"},
      {'Z', "111 001 010 100 111"},
  };
  for (const auto& [c, rows] : font) CharMap.emplace(c, Parse(rows));
}

void AreaMask::InitAreas(int x, int z, int width, int height) {
  if (mColorMap.empty()) {
    // emplace keeps the first colour given for a value. The index is filled only while empty, so
    // later changes to colorMap do not reach it.
    for (const ColorData& d : colorMap) mColorMap.emplace(d.value, d.color);
  }
  engine::Transform* t = transform();
  t->SetLocalPosition(engine::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
  t->SetLocalScale(engine::Vector3(static_cast<float>(width), 1.0f, static_cast<float>(height)));
  initX = x;
  initZ = z;
  // Negative sizes become 0 so that the product below cannot turn into a huge unsigned count.
  mRow = std::max(height, 0);
  mCol = std::max(width, 0);
  mScale = 1;
  mDatas.assign(static_cast<size_t>(mRow) * static_cast<size_t>(mCol), 0);
  engine::MeshRenderer* renderer = TargetRenderer.Get();
  engine::Material* material = renderer ? renderer->material() : nullptr;
  // The cell array is ready by now, so values can be stored and read even without a renderer or
  // material.
  if (!material) return;
  // The previous texture was created by this component, so it is released before its reference is
  // overwritten.
  if (engine::Texture2D* old = m_texture.Get()) engine::Object::Destroy(old);
  auto* texture = engine::Texture2D::Create(mCol, mRow, engine::TextureFormat::RGB24, "AreaMask");
  m_texture = engine::Ref<engine::Texture2D>(texture);
  material->SetTexture(ID_MainTex, texture);
}

// Takes grid coordinates, with rows along z and columns along x, and makes them relative to the
// block's origin. With initX 10, initZ 5 and mCol 4, row 6 and column 12 become r 1, c 2 and index
// 2 + 1 * 4 = 6.
void AreaMask::SetArea(int row, int col, int value, const std::string& text) {
  const int r = row - initZ;
  const int c = col - initX;
  if (r < 0 || c < 0 || r >= mRow || c >= mCol) return;
  mDatas[static_cast<size_t>(c + r * mCol)] = value;
  // The overload taking only a text expects coordinates already relative to the block, hence r and
  // c. An empty text leaves a stored label as it is.
  if (!text.empty()) SetArea(r, c, text);
}

void AreaMask::SetArea(int row, int col, const std::string& text) {
  if (row < 0 || col < 0 || row >= mRow || col >= mCol) return;
  // An empty mTexts marks that no label has been set yet; the font, the label array and the
  // texture are set up together at this point.
  if (mTexts.empty()) {
    InitCharMap();
    mTexts.assign(static_cast<size_t>(mRow) * static_cast<size_t>(mCol), std::string());
    engine::MeshRenderer* renderer = TargetRenderer.Get();
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (material) {
      if (engine::Texture2D* old = text_texture.Get()) engine::Object::Destroy(old);
      auto* texture = engine::Texture2D::Create(text_scale * mCol, text_scale * mRow, engine::TextureFormat::RGBA32,
                                                "AreaMaskText");
      text_texture = engine::Ref<engine::Texture2D>(texture);
      material->SetTexture(ID_MainTex2, texture);
    }
  }
  mTexts[static_cast<size_t>(col + row * mCol)] = text;
}

// Cells outside the block read as 0, the same value as a cleared cell.
int AreaMask::GetValue(int row, int col) const {
  if (row < 0 || col < 0 || row >= mRow || col >= mCol) return 0;
  return mDatas[static_cast<size_t>(col + row * mCol)];
}

void AreaMask::ClearDatas() {
  std::fill(mDatas.begin(), mDatas.end(), 0);
  ClearTexts();
}

void AreaMask::ClearTexts() {
  // The strings are emptied but the array keeps its size, so the next label does not set up the
  // texture again, and the next refresh paints over the old labels.
  for (std::string& t : mTexts) t.clear();
}

// Replaces all values and labels with the value 1 at each tree, x being the column and y the row,
// and repaints at once. The result counts the list as given, including duplicates and trees
// outside the block.
int AreaMask::SetTrees(const std::vector<engine::Vector2Int>& trees) {
  ClearDatas();
  for (const engine::Vector2Int& tree : trees) SetArea(tree.y, tree.x, 1, std::string());
  RefreshAreas();
  return static_cast<int>(trees.size());
}

// Expects channels from 0 to 1 and cuts off the fraction: 0.5 gives 127. Alpha is set to 255
// whatever the input.
engine::Color32 AreaMask::GetColor24(const engine::Color& c) {
  return engine::Color32(static_cast<uint8_t>(c.r * 255.0f), static_cast<uint8_t>(c.g * 255.0f),
                         static_cast<uint8_t>(c.b * 255.0f), 255);
}

void AreaMask::RefreshAreas() {
  engine::Texture2D* texture = m_texture.Get();
  if (texture) {
    std::span<uint8_t> raw = texture->GetPixelData();
    const int th = texture->height();
    const int tw = texture->width();
    for (int i = 0; i < th; ++i) {
      for (int j = 0; j < tw; ++j) {
        // Values without an entry in the colour index, 0 included if it has none, are painted in
        // color_default.
        const auto it = mColorMap.find(GetValue(i / mScale, j / mScale));
        const engine::Color32 c = GetColor24(it != mColorMap.end() ? it->second : color_default);
        // RGB24 stores three bytes per pixel, row after row, hence the factor 3; the label texture
        // is RGBA32 and uses 4.
        const size_t at = (static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(tw)) * 3;
        raw[at] = c.r;
        raw[at + 1] = c.g;
        raw[at + 2] = c.b;
      }
    }
    texture->Apply(false);
  }
  RefreshTexts();
}

void AreaMask::RefreshTexts() {
  // No label has ever been set, so there is nothing to draw or to erase.
  if (mTexts.empty()) return;
  engine::Texture2D* texture = text_texture.Get();
  if (!texture) return;
  std::span<uint8_t> raw = texture->GetPixelData();
  for (int i = 0; i < mRow; ++i) {
    // Cells without a label are visited too, since DrawText fills their background and so wipes
    // what stood there.
    for (int j = 0; j < mCol; ++j) DrawText(raw, i / mScale, j / mScale);
  }
  texture->Apply(false);
}

void AreaMask::DrawText(std::span<uint8_t> raw, int row, int col) {
  const int s = text_scale;
  const int w = s * mCol;
  const size_t size = raw.size();
  auto put = [&](int px, int py, const engine::Color& c) {
    const size_t at = (static_cast<size_t>(px) + static_cast<size_t>(py) * static_cast<size_t>(w)) * 4;
    // Nothing is written until this test passes; a pixel takes four bytes, so the last of them, at
    // + 3, must lie inside the buffer as well.
    if (px < 0 || py < 0 || at + 3 >= size) return;
    raw[at] = static_cast<uint8_t>(c.r * 255.0f);
    raw[at + 1] = static_cast<uint8_t>(c.g * 255.0f);
    raw[at + 2] = static_cast<uint8_t>(c.b * 255.0f);
    raw[at + 3] = static_cast<uint8_t>(c.a * 255.0f);
  };
  // The cell's square is filled with the background first, which must come before the glyphs and
  // also removes a previous label.
  for (int py = row * s; py < row * s + s; ++py) {
    for (int px = col * s; px < col * s + s; ++px) put(px, py, color1);
  }
  if (row < 0 || col < 0 || row >= mRow || col >= mCol) return;
  const std::string& text = mTexts[static_cast<size_t>(col + row * mCol)];
  if (text.empty()) return;
  int pen = GetOffsetX(text);
  const int penRow = row * s + GetOffsetY(text);
  for (char ch : text) {
    const auto it = CharMap.find(ch);
    // An unknown character is dropped without moving the pen, so it leaves no gap. A space has a
    // blank glyph and does advance.
    if (it == CharMap.end()) continue;
    const Glyph& glyph = it->second;
    const int gw = Width(glyph);
    const int gh = static_cast<int>(glyph.size());
    // Stops at the first glyph that would reach the cell's right edge; the rest of the label is
    // cut off instead of running into the next cell.
    if (pen + gw >= s) break;
    // Glyph rows are stored top first while py counts up from penRow, so the walk starts at the
    // last row and puts it at the lowest py.
    for (int k = gh - 1; k >= 0; --k) {
      const int py = penRow + (gh - 1 - k);
      for (int j = 0; j < gw; ++j) {
        if (glyph[static_cast<size_t>(k)][static_cast<size_t>(j)]) put(col * s + pen + j, py, color2);
      }
    }
    // One blank column separates neighbouring glyphs.
    pen += gw + 1;
  }
}

// Adds up the widths of the known glyphs until the cell is full and halves the space left over.
// With text_scale 16, "12" measures 3 + 3 = 6 and starts at (16 - 6) / 2 + 1 = 6; DrawText then
// puts the second digit at 10.
int AreaMask::GetOffsetX(const std::string& text) const {
  const int s = text_scale;
  int sum = 0;
  for (char ch : text) {
    const auto it = CharMap.find(ch);
    if (it == CharMap.end()) continue;
    const int gw = Width(it->second);
    if (sum + gw >= s) break;
    sum += gw;
  }
  return (s - sum) / 2 + 1;
}

// The 5 is the height shared by all glyphs in the font, so a taller glyph would need a change
// here. With text_scale 16 the offset is 5.
int AreaMask::GetOffsetY(const std::string&) const { return (text_scale - 5) / 2; }

void AreaMask::SetActive(bool isActive) {
  if (engine::GameObject* go = gameObject()) go->SetActive(isActive);
}

// Both textures were created by this component, so it destroys them along with itself.
void AreaMask::OnDestroy() {
  if (engine::Texture2D* t = m_texture.Get()) engine::Object::Destroy(t);
  if (engine::Texture2D* t = text_texture.Get()) engine::Object::Destroy(t);
}
