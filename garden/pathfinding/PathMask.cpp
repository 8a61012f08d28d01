/*
 * Paints a path manager's walk and space grids into a texture. Link stores the manager and runs
 * Init, which sizes the texture and takes a share of the grids; SetItem then writes the pixels and
 * does nothing until both exist. Unlink drops only the manager pointer, so painting goes on from
 * the grids already held.
 */
#include "garden/pathfinding/PathMask.h"

#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "garden/pathfinding/PathManager.h"

namespace {

void Put(std::span<uint8_t> raw, size_t at, const engine::Color& c) {
  // The cast drops the fraction, so 0.5 gives 127; channels must lie in 0 to 1 to fit a byte.
  raw[at] = static_cast<uint8_t>(c.r * 255.0f);
  raw[at + 1] = static_cast<uint8_t>(c.g * 255.0f);
  raw[at + 2] = static_cast<uint8_t>(c.b * 255.0f);
}

}  // namespace

void PathMask::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TargetRenderer", TargetRenderer);
  s.Field("mScale", mScale);
  s.Field("color_walk", color_walk);
  s.Field("color_nowalk", color_nowalk);
  s.Field("color_space", color_space);
  s.Field("color_gap", color_gap);
}

void PathMask::Init(int x, int z, int width, int height) {
  engine::Transform* t = transform();
  t->SetLocalPosition(engine::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
  t->SetLocalScale(engine::Vector3(static_cast<float>(width), 1.0f, static_cast<float>(height)));
  if (!pathMgr) return;
  mRow = pathMgr->mRow * mScale;
  mCol = pathMgr->mCol * mScale;
  mGrid = pathMgr->GridData();
  engine::MeshRenderer* renderer = TargetRenderer.Get();
  engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
  // The sizes and grids are already the new ones here, while an earlier texture stays in place.
  if (!material) return;
  if (engine::Texture2D* old = m_texture.Get()) engine::Object::Destroy(old);
  auto* texture = engine::Texture2D::Create(mCol, mRow, engine::TextureFormat::RGB24, "PathMask");
  m_texture = engine::Ref<engine::Texture2D>(texture);
  material->SetTexture(ID_MainTex, texture);
}

void PathMask::Link(PathManager& mgr) {
  pathMgr = &mgr;
  Init(mgr.initX, mgr.initZ, mgr.mWidth, mgr.mHeight);
}

void PathMask::Unlink(const PathManager& mgr) {
  // A late call from an earlier manager must not cut the link to the current one.
  if (pathMgr == &mgr) pathMgr = nullptr;
}

void PathMask::SetItem(int x, int z, int w, int h) {
  engine::Texture2D* texture = m_texture.Get();
  if (!texture || !mGrid || mScale < 1) return;
  std::span<uint8_t> raw = texture->GetPixelData();
  const int tw = texture->width();
  const int th = texture->height();
  for (int i = z; i < z + h; ++i) {
    for (int c = x; c < x + w; ++c) {
      // The texture's size and mRow/mCol can differ after an Init that found no material, so both
      // bound the write.
      if (i < 0 || c < 0 || i >= th || c >= tw || i >= mRow || c >= mCol) continue;
      // With mScale 2, pixels 6 and 7 both fall in cell 3.
      const int row = i / mScale;
      const int col = c / mScale;
      const engine::Color* colour = &color_nowalk;
      if (!mGrid->IsOverBorder(row, col)) {
        if (mGrid->Walk(row, col)) {
          colour = &color_walk;
        } else if (mGrid->Space(row, col) != 0) {
          colour = &color_space;
        }
      }
      // Three bytes a pixel, row by row: c 3, i 2, tw 10 gives byte 69.
      Put(raw, (static_cast<size_t>(c) + static_cast<size_t>(i) * static_cast<size_t>(tw)) * 3, *colour);
    }
  }
  texture->Apply(false);
}

void PathMask::SetVisible(bool visible) {
  if (engine::MeshRenderer* renderer = TargetRenderer.Get()) renderer->SetEnabled(visible);
}

void PathMask::OnDestroy() {
  if (engine::Texture2D* texture = m_texture.Get()) engine::Object::Destroy(texture);
  m_texture = engine::Ref<engine::Texture2D>();
}
