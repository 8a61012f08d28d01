/*
 * Turns tree records into quad instances. Each template prefab is measured once per key into
 * m_datas; a rebuild then decides for each record whether the zoom and the visible area let it
 * show, works out where its quad goes, and hands it to the one batch group that all keys share.
 * Init has to run before anything is built, because OnBuildItemBatch uses that group without a
 * null check.
 */
#include "worldmap/core/MapInstancingTree.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/render/BuiltinMeshes.h"
#include "worldmap/core/MapHelper.h"

namespace Lumora::GameFramework {
namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to exactly 360 once
// 360 is added; the last test turns that into 0 and keeps the range half open.
float Degrees360(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

}  // namespace

void MapInstancingTree::Init(IInstancingItemManager* layer) {
  MapInstancingBase::Init(layer);
  // The group starts without a material; the first usable template supplies it in OnAddItemData.
  m_batchGroup = std::make_unique<BatchGroup>(engine::BuiltinMeshes::Get("Quad.fbx"), nullptr);
}

void MapInstancingTree::OnAddItemData(uint8_t key, engine::GameObject* prefab) {
  auto* renderer = prefab->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!renderer) return;
  const engine::Sprite* sprite = renderer->sprite();
  // A sprite cut to fewer than four points has no rectangle to draw.
  if (!sprite || sprite->uv().size() < 4) return;
  if (m_batchGroup) m_batchGroup->SetMaterial(renderer->sharedMaterial());
  const float ppu = sprite->pixelsPerUnit();
  const auto uv = sprite->uvPoints();
  const engine::Transform* t = prefab->transform();
  SpriteData data;
  data.size = engine::Vector2(sprite->rect().width / ppu, sprite->rect().height / ppu);
  data.pivot = engine::Vector2(sprite->pivot().x / ppu, sprite->pivot().y / ppu);
  // Point 2 serves as the lower left corner, point 3 gives the right edge and point 0 the top.
  // With uv[2] (0.25, 0.5), uv[3].x 0.5 and uv[0].y 0.75 the result is (0.25, 0.25, 0.25, 0.5).
  data.offset = engine::Vector4(uv[3].x - uv[2].x, uv[0].y - uv[2].y, uv[2].x, uv[2].y);
  data.position = t->LocalPosition();
  const engine::Vector3 euler = t->LocalEulerAngles();
  data.rotate = engine::Vector3(Degrees360(euler.x), Degrees360(euler.y), Degrees360(euler.z));
  data.scale = t->LocalScale();
  data.rotation = engine::Quaternion::Euler(data.rotate);
  m_datas[key] = data;
}

// Once a fade-out has begun, the tree is still drawn until more than m_fadeTime has passed since
// fade.z. Zooming back below the hide scale meanwhile turns it into a fade-in, and the flag tests
// keep a running fade from being restarted.
bool MapInstancingTree::UpdateFade(const MapItemData& item, engine::Vector4& fade, float now) {
  if (fade.x < 0.5f) {
    if (m_scale >= item.hideScale) FadeOut(fade, now);
    return true;
  }
  if (m_scale >= item.hideScale) return !(now - fade.z > m_fadeTime);
  if (fade.y < 0.5f) FadeIn(fade, now);
  return true;
}

void MapInstancingTree::OnBuildItemBatch(const ChunkData& chunk, const MapItemData& item, engine::Vector4& fade,
                                         float now) {
  if (m_enableFade) {
    if (!UpdateFade(item, fade, now)) return;
  } else if (m_scale >= item.hideScale) {
    return;
  }
  // Trees bred past the chunk's low edges keep negative cells in their bytes.
  const float cx = static_cast<float>(chunk.x + static_cast<int8_t>(item.x)) + MapHelper::DecimalToFloat(item.dx);
  const float cz = static_cast<float>(chunk.z + static_cast<int8_t>(item.z)) + MapHelper::DecimalToFloat(item.dz);
  // Tested after the fade, so the fade state of a tree outside the view still moves on.
  if (!m_layer->IsGridVisible(cx, cz)) return;
  auto it = m_datas.find(item.key);
  if (it == m_datas.end()) return;
  const SpriteData& d = it->second;
  // The cap limits only the size; hiding compares the uncapped m_scale. With m_scale 3, m_maxScale
  // 2 and item.scale 1.5 the tree is drawn at 3 but hidden as for zoom 3.
  const float s = std::min(m_scale, m_maxScale) * item.scale;
  const engine::Quaternion& r = d.rotation;
  const engine::Vector3 anchor(cx + d.position.x + m_position.x, d.position.y + m_position.y,
                               cz + d.position.z + m_position.z);
  // Keeps the sprite's pivot, not the quad's centre, on the anchor.
  const engine::Vector3 centre = r * engine::Vector3((d.size.x / 2.0f - d.pivot.x) * d.scale.x * s,
                                                     (d.size.y / 2.0f - d.pivot.y) * d.scale.y * s, 0.0f);
  m_batchGroup->AddItem(anchor + centre, r,
                        engine::Vector3(d.size.x * d.scale.x * s, d.size.y * d.scale.y * s, d.scale.z * s), d.offset,
                        fade);
}

void MapInstancingTree::OnClearBatch() {
  if (m_batchGroup) m_batchGroup->Clear();
}

void MapInstancingTree::OnDrawBatch() {
  if (m_batchGroup) m_batchGroup->Draw();
}

}  // namespace Lumora::GameFramework
