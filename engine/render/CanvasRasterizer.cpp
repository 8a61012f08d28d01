/*
 * Draws a camera's UI on the CPU. DrawCanvases picks the root canvases that DrawnBy accepts,
 * Collect flattens each one's hierarchy into DrawItems, and a sort turns these into the paint
 * order. Each item's vertices are then projected into target pixels and its triangles handed to
 * one TriangleRasterizer, which writes into the target's pixel buffer. Later items are drawn after
 * earlier ones, so both sorts must keep ties in the order found.
 */
#include "engine/render/CanvasRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TriangleRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {
namespace {

struct DrawItem {
  int sortingOrder = 0;
  int sequence = 0;  // hierarchy order over every canvas drawn
  CanvasRenderer* renderer = nullptr;
};

// Nested canvases are refused here because Collect reaches them through their root; accepting them
// too would draw their renderers twice. The layer is tested as a bit: layer 5 needs bit 32 in the
// culling mask. Only the root's layer counts, since Collect doesn't test layers again.
bool DrawnBy(const Canvas& canvas, const Camera& camera) {
  if (!canvas.isActiveAndEnabled() || !canvas.isRootCanvas()) return false;
  const RenderMode mode = canvas.renderMode();
  if (mode == RenderMode::ScreenSpaceOverlay || canvas.worldCamera() != &camera) return false;
  const GameObject* go = canvas.gameObject();
  return go && (camera.cullingMask() & (1 << go->layer())) != 0;
}

// The canvas's renderers in hierarchy order, each with the sorting order of
// the canvas it draws in.
void Collect(Canvas& root, std::vector<DrawItem>& items, int& sequence) {
  struct Entry {
    Transform* transform;
    int sortingOrder;
  };
  std::vector<Entry> stack{{root.transform(), root.EffectiveSortingOrder()}};
  while (!stack.empty()) {
    const Entry entry = stack.back();
    stack.pop_back();
    GameObject* go = entry.transform->gameObject();
    // Skipping here leaves out the whole subtree, because the children are only pushed further
    // down.
    if (!go || !go->activeInHierarchy() || go->IsDestroying()) continue;
    int order = entry.sortingOrder;
    // A disabled nested canvas changes nothing: its subtree keeps the order inherited from above.
    if (const auto* nested = go->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled()) {
      order = nested->EffectiveSortingOrder();
    }
    // A culled or empty renderer adds no item, but its children are still visited.
    if (auto* renderer = go->GetComponent<CanvasRenderer>(); renderer && !renderer->cull() &&
                                                               !renderer->indices().empty()) {
      items.push_back({order, sequence++, renderer});
    }
    const auto& children = entry.transform->Children();
    // Pushed last to first, so the first child is popped first and the walk goes parent, first
    // child with its whole subtree, then second child.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, order});
  }
}

}  // namespace

int CanvasRasterizer::DrawCanvases(Camera& camera, RenderTexture& target) {
  if (target.format() == RenderTextureFormat::Depth) return 0;
  std::vector<Canvas*> roots;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    if (canvas && DrawnBy(*canvas, camera)) roots.push_back(canvas);
  }
  if (roots.empty()) return 0;
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::vector<DrawItem> items;
  int sequence = 0;
  for (Canvas* root : roots) Collect(*root, items, sequence);
  // Sorts across roots, so a nested canvas can leave its root's block: with root A at 0 holding a
  // nested canvas at 5, and root B at 3, the paint order is A, B, then the nested one. Equal
  // orders keep the root order and hierarchy order from above.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.sortingOrder < b.sortingOrder; });

  const int width = target.width(), height = target.height();
  TriangleRasterizer raster(target.PixelBuffer(), width, height);
  // The camera's viewport rectangle on the target.
  const Rect& view = camera.rect();
  const float vx = view.x * static_cast<float>(width), vy = view.y * static_cast<float>(height);
  const float vw = view.width * static_cast<float>(width), vh = view.height * static_cast<float>(height);
  // Rounded outwards so that partly covered edge pixels stay inside: on a 101 pixel wide target, x
  // 0.25 and width 0.5 span 25.25 to 75.75 and clip to 25 up to 76.
  raster.SetClip(static_cast<int>(std::floor(vx)), static_cast<int>(std::floor(vy)),
                 static_cast<int>(std::ceil(vx + vw)), static_cast<int>(std::ceil(vy + vh)));
  const Matrix4x4 worldToClip = camera.projectionMatrix() * camera.worldToCameraMatrix();

  // Both arrays are shared by all items and resized for each, which reuses their memory.
  std::vector<TriangleRasterizer::Vertex> projected;
  std::vector<unsigned char> visible;  // in front of the eye, per vertex
  int drawn = 0;
  for (const DrawItem& item : items) {
    CanvasRenderer& renderer = *item.renderer;
    const std::vector<UIVertex>& vertices = renderer.vertices();
    const std::vector<int>& indices = renderer.indices();
    const Matrix4x4 toClip = worldToClip * renderer.transform()->LocalToWorldMatrix();
    projected.resize(vertices.size());
    visible.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const UIVertex& v = vertices[i];
      const Vector4 clip = toClip * Vector4(v.position.x, v.position.y, v.position.z, 1.0f);
      TriangleRasterizer::Vertex& p = projected[i];
      // A point behind the eye has no place on the target: its triangles are left out.
      visible[i] = clip.w > 1e-6f ? 1 : 0;
      const float invW = visible[i] ? 1.0f / clip.w : 0.0f;
      // Maps -1..1 after the divide onto the viewport: clip.x 1 with w 2 gives 0.5, then 0.75 of
      // the viewport's width.
      p.x = vx + (clip.x * invW * 0.5f + 0.5f) * vw;
      p.y = vy + (clip.y * invW * 0.5f + 0.5f) * vh;
      p.invW = invW;
      constexpr float k = 1.0f / 255.0f;
      p.r = v.color.r * k, p.g = v.color.g * k, p.b = v.color.b * k, p.a = v.color.a * k;
      p.u = v.uv0.x, p.v = v.uv0.y;
    }
    Texture2D* texture = renderer.GetTexture();
    raster.SetTexture(texture ? texture : Texture2D::whiteTexture());
    const size_t count = vertices.size();
    // Whole triples only; one or two leftover indices are ignored. A triple with an index outside
    // the vertices is skipped alone, and the rest of the mesh still draws.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
      if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
          static_cast<size_t>(c) >= count) {
        continue;
      }
      if (!visible[static_cast<size_t>(a)] || !visible[static_cast<size_t>(b)] || !visible[static_cast<size_t>(c)]) {
        continue;
      }
      raster.DrawTriangle(projected[static_cast<size_t>(a)], projected[static_cast<size_t>(b)],
                          projected[static_cast<size_t>(c)]);
    }
    // Counts the renderer even when all its triangles were skipped.
    ++drawn;
  }
  return drawn;
}

}  // namespace engine
