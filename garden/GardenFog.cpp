/*
 * Keeps a fog texture in step with the garden's felled trees and opened areas. Init sizes the
 * texture from the fog plane and fills it with fog, and InitData then only takes fog away, so it
 * relies on that full start. Later changes write texels directly and set m_dirty, which Update
 * turns into a single DoApply and Smooth. Area previews save the texels they clear, and real
 * changes made meanwhile are recorded on the side, so that ending a preview does not bring back
 * fog that has really gone.
 */
#include "garden/GardenFog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ImageConversion.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderPassFunctions.h"
#include "garden/GardenConfig.h"
#include "garden/GardenMaskItemType.h"

namespace Lumora::GameFramework {
namespace {

// A radius past this smooths no differently on any garden texture; it bounds the work.
constexpr int kMaxSmoothRadius = 64;

// The pass's input texel: the source render texture, else the plain
// texture the blit bound as "_MainTex"; clamped at the edges.
engine::Color32 SourceTexel(engine::Material& material, engine::RenderTexture* source, int x, int y) {
  if (source) return source->GetPixel(x, y);
  engine::Texture2D* texture = material.GetTexture("_MainTex");
  if (!texture) return engine::Color32(0, 0, 0, 0);
  // Lets MeanBlue ask for neighbours past the border: x = -1 reads column 0, so edge texels count
  // more than once in the mean.
  x = std::clamp(x, 0, texture->width() - 1);
  y = std::clamp(y, 0, texture->height() - 1);
  if (texture->format() != engine::TextureFormat::RGBA32) return engine::Color32(texture->GetPixel(x, y));
  // Four bytes a texel, row by row: in a texture 10 wide, texel (3, 2) starts at (2 * 10 + 3) * 4
  // = 92.
  const uint8_t* p = texture->GetRawTextureData().data() +
                     (static_cast<size_t>(y) * static_cast<size_t>(texture->width()) + static_cast<size_t>(x)) * 4;
  return engine::Color32(p[0], p[1], p[2], p[3]);
}

void AlphaToColour(engine::Material& material, engine::RenderTexture* source, engine::RenderTexture& target) {
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      // Copies the fog value into blue, the channel MeanBlue averages, and keeps it in alpha as
      // well.
      const uint8_t a = SourceTexel(material, source, x, y).a;
      target.SetPixel(x, y, engine::Color32(a, a, a, a));
    }
  }
}

void MeanBlue(engine::Material& material, engine::RenderTexture* source, engine::RenderTexture& target) {
  // A radius of 1.4 rounds to 1 and gives a 3 by 3 window of 9 texels; 0 averages the texel alone.
  // At the upper limit the sum is at most 129 * 129 * 255 = 4243455, which an int holds.
  const int r = std::clamp(static_cast<int>(std::lround(material.GetFloat("_Radius"))), 0, kMaxSmoothRadius);
  const int count = (2 * r + 1) * (2 * r + 1);
  const int w = target.width(), h = target.height();
  std::vector<engine::Color32> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) sum += SourceTexel(material, source, x + dx, y + dy).b;
      }
      // Adding half the count rounds to nearest: a sum of 1150 over 9 texels gives 1154 / 9 = 128,
      // where plain division would give 127.
      const auto mean = static_cast<uint8_t>((sum + count / 2) / count);
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          engine::Color32(mean, mean, mean, SourceTexel(material, source, x, y).a);
    }
  }
  // Written after reading: the source may be the target.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) target.SetPixel(x, y, out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
  }
}

}  // namespace

// Has to run before the first Smooth that should have an effect, because Smooth returns early
// while the passes it needs are not registered.
void GardenFog::RegisterSmoothPasses() {
  engine::ShaderPassFunctions::Register(kSmoothShader, 0, AlphaToColour);
  engine::ShaderPassFunctions::Register(kSmoothShader, 1, MeanBlue);
}

void GardenFog::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("InSide", InSide);
  s.Field("InSideUnlock", InSideUnlock);
  s.Field("SmoothMaterial", SmoothMaterial);
  s.Field("SmoothRadius", SmoothRadius);
  s.Field("SmoothCount", SmoothCount);
}

void GardenFog::OnDestroy() {
  // Only the fog texture is created here, so only it is destroyed; the mask texture passed to Init
  // is left alone.
  if (engine::Texture2D* texture = m_textureFog.Get()) engine::Object::Destroy(texture);
  m_textureFog = nullptr;
}

// --- set-up ---------------------------------------------------------------------

void GardenFog::Init(GardenConfig& config, engine::Texture2D* maskTexture) {
  // Kept as a plain pointer, so the configuration must outlive the fog's use of it. Its sizes are
  // copied, and a later change to them needs another Init.
  m_config = &config;
  m_mapWidth = config.MapWidth;
  m_treeFogSize = config.TreeFogSize;
  m_textureMask = maskTexture;
  engine::GameObject* inside = InSide.Get();
  m_rendererInside = inside ? inside->GetComponent<engine::MeshRenderer>() : nullptr;
  m_block.Clear();
  // Without a plane the map alone, at no offset.
  int width = std::max(m_mapWidth, 1), height = width;
  engine::Vector3 offset;
  if (inside) {
    const engine::Vector3 scale = inside->transform()->LocalScale();
    // Rounded up so that a partly covered cell still gets a texel: a scale of 60.5 makes 61. The
    // lower bound of 1 keeps the texture from having no size.
    width = std::max(static_cast<int>(std::ceil(scale.x)), 1);
    height = std::max(static_cast<int>(std::ceil(scale.z)), 1);
    offset = inside->transform()->LocalPosition();
  }
  // Init may run again; the previous texture is released before the reference to it is
  // overwritten.
  if (engine::Texture2D* old = m_textureFog.Get()) engine::Object::Destroy(old);
  m_textureFog = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, "garden_fog");
  if (engine::MeshRenderer* renderer = m_rendererInside.Get()) {
    renderer->GetPropertyBlock(m_block);
    m_block.SetTexture("_MainTex", m_textureFog.Get());
    renderer->SetPropertyBlock(m_block);
  }
  // The plane's offset becomes the texel of cell (0, 0): a local x of -4.5 floors to -5 and gives
  // 5, so cell 0 sits in column 5.
  m_area = engine::RectInt(std::abs(static_cast<int>(std::floor(offset.x))),
                           std::abs(static_cast<int>(std::floor(offset.z))), width, std::min(width, height));
  // Needs the new texture and m_area, which Smooth uses for its render targets, so it comes after
  // both.
  Reset();
  SetVisible(false);
}

void GardenFog::Reset() {
  m_isPreviewMode = false;
  // Open previews are dropped without being restored, since the fill below overwrites their texels
  // anyway.
  m_cachePreviewTextureData.clear();
  m_cachePreviewModeModifyRealTextureData.clear();
  m_dirty = false;
  engine::Texture2D* texture = m_textureFog.Get();
  if (!texture) return;
  std::span<uint8_t> bytes = texture->GetPixelData();
  std::fill(bytes.begin(), bytes.end(), uint8_t{255});
  // Applied here rather than through DoApply, so the apply count and the explore start time stay
  // as they were.
  texture->Apply();
  Smooth();
}

void GardenFog::SetVisible(bool visible) {
  if (engine::GameObject* inside = InSide.Get()) inside->SetActive(visible);
  // The two objects are opposites: one is shown exactly while the other is hidden.
  if (engine::GameObject* unlock = InSideUnlock.Get()) unlock->SetActive(!visible);
}

// --- texels ---------------------------------------------------------------------

int64_t GardenFog::TexelOffset(int32_t cx, int32_t cz) const {
  const engine::Texture2D* texture = m_textureFog.Get();
  if (!texture) return -1;
  // With an area offset of (5, 5) and a texture 70 wide, cell (2, 3) is texel (7, 8), at byte (7 +
  // 8 * 70) * 4 = 2268. Dividing the result by 4 gives the texel index that keys the preview maps.
  const int64_t tx = static_cast<int64_t>(cx) + m_area.x;
  const int64_t tz = static_cast<int64_t>(cz) + m_area.y;
  if (tx < 0 || tz < 0 || tx >= texture->width() || tz >= texture->height()) return -1;
  return (tx + tz * texture->width()) * 4;
}

uint8_t* GardenFog::Texel(int64_t offset) {
  engine::Texture2D* texture = m_textureFog.Get();
  // Only a negative offset is refused; the upper bound is up to the caller, who gets the offset
  // from TexelOffset, GetSize or a saved index.
  return texture && offset >= 0 ? texture->GetPixelData().data() + offset : nullptr;
}

const uint8_t* GardenFog::CellTexel(int32_t x, int32_t z) const {
  const int64_t offset = TexelOffset(x, z);
  // An offset of 0 or more already proves that the texture exists, so it is not tested again.
  return offset < 0 ? nullptr : m_textureFog.Get()->GetRawTextureData().data() + offset;
}

void GardenFog::RecordRealChange(int64_t texelIndex, const uint8_t* texel) {
  // Outside a preview there is nothing to restore later, so nothing is stored. Inside one, the
  // last real value of a texel wins over earlier ones.
  if (m_isPreviewMode) {
    m_cachePreviewModeModifyRealTextureData[texelIndex] = engine::Color32(texel[0], texel[1], texel[2], texel[3]);
  }
}

void GardenFog::GetSize(int32_t x, int32_t z, int32_t w, int32_t h, int32_t& xMin, int32_t& zMin, int32_t& xMax,
                        int32_t& zMax) const {
  // Clamps to the map in cells, shifts by the plane's offset, then clamps to the fog area. With a
  // map of 50 and an offset of 5, x = -1 and w = 3 give cells 0 to 2 and so texels 5 to 7, the end
  // excluded. A rectangle wholly outside ends with its maximum at or below its minimum, which
  // makes the callers' loops run zero times. The sums are 64-bit so that x + w cannot overflow.
  const int64_t mx = m_mapWidth;
  int64_t x0 = std::max<int64_t>(x, 0), z0 = std::max<int64_t>(z, 0);
  int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, mx);
  int64_t z1 = std::min<int64_t>(static_cast<int64_t>(z) + h, mx);
  x0 = std::min<int64_t>(x0 + m_area.x, m_area.width);
  z0 = std::min<int64_t>(z0 + m_area.y, m_area.height);
  x1 = std::min<int64_t>(x1 + m_area.x, m_area.width);
  z1 = std::min<int64_t>(z1 + m_area.y, m_area.height);
  xMin = static_cast<int32_t>(x0);
  zMin = static_cast<int32_t>(z0);
  xMax = static_cast<int32_t>(x1);
  zMax = static_cast<int32_t>(z1);
}

void GardenFog::SquareOf(int32_t x, int32_t z, int32_t& xMin, int32_t& zMin, int32_t& xMax, int32_t& zMax) const {
  const int32_t s = m_treeFogSize;
  // Centres the square on the cell: size 3 at x = 10 covers 9, 10 and 11. An even size reaches one
  // further to the low side: size 4 covers 8 to 11.
  GetSize(x - s / 2, z - s / 2, s, s, xMin, zMin, xMax, zMax);
}

bool GardenFog::HasFog(int32_t x, int32_t z) const {
  const engine::Texture2D* texture = m_textureFog.Get();
  // Without a texture the garden counts as fogged.
  if (!texture) return true;
  int32_t xMin = 0, zMin = 0, xMax = 0, zMax = 0;
  SquareOf(x, z, xMin, zMin, xMax, zMax);
  const uint8_t* bytes = texture->GetRawTextureData().data();
  for (int32_t tx = xMin; tx < xMax; ++tx) {
    for (int32_t tz = zMin; tz < zMax; ++tz) {
      // One clear texel in the square is enough to answer false; a square with no texels answers
      // true. The index needs no check because GetSize keeps it within the fog area, which is no
      // larger than the texture.
      if (bytes[(static_cast<size_t>(tx) + static_cast<size_t>(tz) * static_cast<size_t>(texture->width())) * 4 + 3] == 0) {
        return false;
      }
    }
  }
  return true;
}

// --- changes --------------------------------------------------------------------

void GardenFog::InitData() {
  SetVisible(true);
  const engine::Texture2D* mask = m_textureMask.Get();
  const int bpp = mask ? engine::BytesPerPixel(mask->format()) : 0;
  for (int32_t z = 0; z < m_mapWidth; ++z) {
    for (int32_t x = 0; x < m_mapWidth; ++x) {
      bool treeGone = false;
      // The mask's second byte is read below, so formats with fewer than 2 bytes a texel are
      // passed over and their trees count as standing.
      if (m_config && m_config->IsLayoutTree(x, z) && mask && bpp >= 2) {
        const size_t at = (static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(mask->width())) *
                              static_cast<size_t>(bpp) + 1;
        const auto& bytes = mask->GetRawTextureData();
        // The layout says a tree was here and the mask no longer does, so the tree has been
        // felled. A position past the mask's data counts as still standing.
        treeGone = at < bytes.size() && bytes[at] != static_cast<uint8_t>(GardenMaskItemType::Tree);
      }
      if (treeGone) {
        // Lifts the tree's whole square and its fog group, not just this cell. A cell that is
        // neither a felled tree nor free of layout fog keeps the fog it had.
        ClearTreeFog(x, z, true);
      } else if (m_config && !m_config->IsLayoutFog(x, z)) {
        if (uint8_t* texel = Texel(TexelOffset(x, z))) std::fill(texel, texel + 4, uint8_t{0});
      }
    }
  }
  // ClearTreeFog may have marked the fog dirty; without this, Update would apply the same texels
  // again on the next frame.
  m_dirty = false;
  DoApply();
}

void GardenFog::ClearTreeFog(int32_t x, int32_t z, bool clearAll) {
  // The tree's fog group goes first and does not depend on the texel square, which may cover other
  // cells.
  if (m_config) RemoveRelatedFogs(m_config->GetFogData(x, z));
  engine::Texture2D* texture = m_textureFog.Get();
  if (!texture) return;
  int32_t xMin = 0, zMin = 0, xMax = 0, zMax = 0;
  SquareOf(x, z, xMin, zMin, xMax, zMax);
  for (int32_t tx = xMin; tx < xMax; ++tx) {
    for (int32_t tz = zMin; tz < zMax; ++tz) {
      const int64_t index = static_cast<int64_t>(tx) + static_cast<int64_t>(tz) * texture->width();
      uint8_t* texel = Texel(index * 4);
      // With clearAll the colour goes to 0 at once; otherwise only alpha does, and the colour
      // follows when Smooth rewrites it from alpha.
      if (clearAll) {
        if (texel[0] != 0 || texel[1] != 0 || texel[2] != 0 || texel[3] != 0) m_dirty = true;
        std::fill(texel, texel + 4, uint8_t{0});
      } else {
        if (texel[3] != 0) m_dirty = true;
        texel[3] = 0;
      }
      // Recorded even if the texel was already clear: a preview may have cleared it, and without
      // the record ending that preview would put the fog back.
      RecordRealChange(index, texel);
    }
  }
}

void GardenFog::RemoveRelatedFogs(const std::vector<uint16_t>* cellIds) {
  if (!cellIds || m_mapWidth <= 0) return;
  for (uint16_t id : *cellIds) {
    // Splits a cell id back into its coordinates: with a map width of 50, id 107 is x = 7, z = 2.
    const int64_t offset = TexelOffset(id % m_mapWidth, id / m_mapWidth);
    uint8_t* texel = Texel(offset);
    if (!texel) continue;
    if (texel[3] != 0) m_dirty = true;
    texel[3] = 0;
    RecordRealChange(offset / 4, texel);
  }
}

void GardenFog::ClearAreaFog(uint16_t key) {
  if (m_config) RemoveRelatedFogs(m_config->GetAreasFogData(key));
}

void GardenFog::ShowOrHideAreaFog(uint16_t key, bool isShow) {
  if (!isShow) {
    // Switched on even for a key without cells. The matching show call switches it off again,
    // because its final test runs for unknown keys too.
    m_isPreviewMode = true;
    const std::vector<uint16_t>* cells = m_config ? m_config->GetAreasFogData(key) : nullptr;
    // A second hide of an open preview stops here; saving again would store the cleared alpha as
    // the state to restore.
    if (!cells || m_cachePreviewTextureData.contains(key) || m_mapWidth <= 0) return;
    std::map<int64_t, PreviewBeforeInfo>& before = m_cachePreviewTextureData[key];
    for (uint16_t id : *cells) {
      const int64_t offset = TexelOffset(id % m_mapWidth, id / m_mapWidth);
      uint8_t* texel = Texel(offset);
      if (!texel) continue;
      // A cell listed twice keeps what it held before the preview.
      before.try_emplace(offset / 4, PreviewBeforeInfo{texel[3], engine::Color32(texel[0], texel[1], texel[2], 0)});
      if (texel[3] != 0) m_dirty = true;
      // Deliberately not passed to RecordRealChange: this clearing is temporary and must not
      // override the saved value on restore.
      texel[3] = 0;
    }
    return;
  }
  if (auto area = m_cachePreviewTextureData.find(key); area != m_cachePreviewTextureData.end()) {
    for (const auto& [index, info] : area->second) {
      uint8_t* texel = Texel(index * 4);
      if (!texel) continue;
      engine::Color32 value(info.Color.r, info.Color.g, info.Color.b, info.A);
      // A real change made during the preview takes the place of the saved texel, so a tree felled
      // meanwhile stays clear of fog.
      if (auto real = m_cachePreviewModeModifyRealTextureData.find(index);
          real != m_cachePreviewModeModifyRealTextureData.end()) {
        value = real->second;
        m_cachePreviewModeModifyRealTextureData.erase(real);
      }
      if (texel[3] != value.a) m_dirty = true;
      texel[0] = value.r;
      texel[1] = value.g;
      texel[2] = value.b;
      texel[3] = value.a;
    }
    m_cachePreviewTextureData.erase(area);
  }
  if (m_cachePreviewTextureData.empty()) {
    m_isPreviewMode = false;
    // Real changes matter only to open previews.
    m_cachePreviewModeModifyRealTextureData.clear();
  }
}

// --- applying -------------------------------------------------------------------

void GardenFog::Update() {
  if (!m_dirty) return;
  // Changes made since the last frame are folded into one apply, however many texels they touched.
  m_dirty = false;
  DoApply();
}

void GardenFog::DoApply() {
  engine::Texture2D* texture = m_textureFog.Get();
  if (!texture) return;
  ++m_applyCount;
  texture->Apply();
  Smooth();
  // Stamps the plane with the shader time of this apply, so each apply restarts
  // "_ExploreStartTime".
  const float now = engine::Shader::GetGlobalVector("_Time").y;
  if (engine::MeshRenderer* renderer = m_rendererInside.Get()) {
    // The block is fetched again before writing, so "_MainTex" from Init and other properties of
    // the renderer survive.
    renderer->GetPropertyBlock(m_block);
    m_block.SetFloat("_ExploreStartTime", now);
    renderer->SetPropertyBlock(m_block);
  }
}

void GardenFog::Smooth() {
  engine::Texture2D* texture = m_textureFog.Get();
  if (!texture) return;
  engine::Material* material = SmoothMaterial.Get();
  // Only passes that run here write pixels: reading back anything else would clear the fog.
  engine::Shader* shader = material ? material->shader() : nullptr;
  // The averaging pass is required only when SmoothCount asks for it; with 0, pass 0 alone is
  // enough and the colour is the unsmoothed alpha.
  if (!shader || !engine::ShaderPassFunctions::Has(shader->Name(), 0) ||
      (SmoothCount > 0 && !engine::ShaderPassFunctions::Has(shader->Name(), 1))) {
    return;
  }
  material->SetFloat("_Radius", SmoothRadius);
  const int w = m_area.width, h = m_area.height;
  engine::RenderTexture* a = engine::RenderTexture::GetTemporary(w, h, 0);
  engine::RenderTexture* b = engine::RenderTexture::GetTemporary(w, h, 0);
  a->SetFilterMode(engine::FilterMode::Bilinear);
  b->SetFilterMode(engine::FilterMode::Bilinear);
  engine::RenderTexture* previous = engine::RenderTexture::active();
  // The source is the fog texture itself, so repeated smoothing does not pile up: pass 0 starts
  // again from alpha, not from the last smoothed colour.
  engine::Blits::Blit(texture, a, material, 0);
  for (int32_t i = 0; i < SmoothCount; ++i) {
    engine::Blits::Blit(a, b, material, 1);
    // After the swap, a holds the newest result again, also when the loop runs zero times. Two
    // rounds at radius 1 let a texel influence others up to 2 away.
    std::swap(a, b);
  }
  // ReadPixels copies from the active render texture, so a must be made active first.
  engine::RenderTexture::SetActive(a);
  engine::ImageConversion::ReadPixels(*texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  texture->Apply();
  // Put back before the release, so that a released temporary does not stay active. The swaps may
  // have exchanged a and b, but both are released either way.
  engine::RenderTexture::SetActive(previous);
  engine::RenderTexture::ReleaseTemporary(a);
  engine::RenderTexture::ReleaseTemporary(b);
}

}  // namespace Lumora::GameFramework
