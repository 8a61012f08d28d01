#include "engine/ui/Graphic.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// What a component threw, logged with the component, so that the caller goes on.
template <typename F>
void Guarded(const Component* owner, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Logger::Write(LogType::Exception,
                  fmt::format("{} on '{}' ({}): {}", owner->TypeName(), owner->gameObject()->Name(), what, e.what()),
                  {}, owner->gameObject()->Name());
  } catch (...) {
    Logger::Write(LogType::Exception,
                  fmt::format("{} on '{}' ({}): unknown exception", owner->TypeName(), owner->gameObject()->Name(),
                              what),
                  {}, owner->gameObject()->Name());
  }
}

}  // namespace

void Graphic::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("color", m_color);
  s.Field("raycastTarget", m_raycastTarget);
}

void Graphic::SetColor(const Color& color) {
  if (m_color == color) return;
  m_color = color;
  SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return AsRectTransform(transform()); }

Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->Parent()) {
    for (const auto& c : t->gameObject()->Components()) {
      auto* canvas = dynamic_cast<Canvas*>(c.get());
      if (canvas && !canvas->IsDestroying() && canvas->isActiveAndEnabled()) return canvas;
    }
  }
  return nullptr;
}

CanvasRenderer* Graphic::canvasRenderer() const {
  if (CanvasRenderer* r = m_canvasRenderer.Get(); r && !r->IsDestroying()) return r;
  GameObject* go = gameObject();
  CanvasRenderer* r = go->GetComponent<CanvasRenderer>();
  if (!r && !go->IsDestroying()) r = go->AddComponent<CanvasRenderer>();
  m_canvasRenderer = r;
  return r;
}

Texture2D* Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

Material* Graphic::material() const {
  if (Material* m = m_material.Get()) return m;
  return defaultMaterial();
}

void Graphic::SetMaterial(Material* material) {
  if (m_material.Get() == material) return;
  m_material = material;
  SetMaterialDirty();
}

void Graphic::StoreMaterial(Material* material) { m_material = material; }

Material* Graphic::assignedMaterial() const { return m_material.Get(); }

Material* Graphic::defaultMaterial() const { return Material::defaultUIMaterial(); }

Material* Graphic::materialForRendering() const {
  Material* current = material();
  for (const auto& c : gameObject()->Components()) {
    if (c->IsDestroying()) continue;
    auto* modifier = dynamic_cast<IMaterialModifier*>(c.get());
    if (!modifier) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && !b->isActiveAndEnabled()) continue;
    current = modifier->GetModifiedMaterial(current);
  }
  return current;
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
  // Past a group that ignores its parents, groups further up no longer
  // count, but filters and viewports do, up to a canvas that sorts itself.
  bool ignoreGroups = false;
  for (const Transform* t = transform(); t; t = t->Parent()) {
    bool sortsOnItsOwn = false;
    for (const auto& c : t->gameObject()->Components()) {
      if (c->IsDestroying()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) {
        sortsOnItsOwn = sortsOnItsOwn || canvas->overrideSorting();
      }
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->isActiveAndEnabled() && !ignoreGroups) {
        if (!group->blocksRaycasts) return false;
        ignoreGroups = group->ignoreParentGroups;
      }
      // A scroll view's content is hit only where its viewport shows it.
      if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()); scroll && scroll->isActiveAndEnabled()) {
        const RectTransform* view = scroll->viewRect();
        if (view && transform()->IsChildOf(view) &&
            !RectTransformUtility::RectangleContainsScreenPoint(view, screenPoint, eventCamera)) {
          return false;
        }
      }
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (!filter) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    if (sortsOnItsOwn) break;
  }
  return true;
}

void Graphic::PopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (rt && rt->rect().width >= 0.0f && rt->rect().height >= 0.0f) OnPopulateMesh(vh);
  // Effects in component order; the list is walked by reference so that one
  // removed meanwhile is skipped.
  std::vector<Ref<Component>> effects;
  for (const auto& c : gameObject()->Components()) {
    if (dynamic_cast<IMeshModifier*>(c.get())) effects.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : effects) {
    Component* c = ref.Get();
    if (!c || c->IsDestroying()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    auto* modifier = dynamic_cast<IMeshModifier*>(c);
    Guarded(c, "ModifyMesh", [&] { modifier->ModifyMesh(vh); });
  }
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color32 c = m_color;
  const UIVertex quad[4] = {{Vector3(r.XMin(), r.YMin(), 0.0f), c, Vector2(0.0f, 0.0f), {}},
                            {Vector3(r.XMin(), r.YMax(), 0.0f), c, Vector2(0.0f, 1.0f), {}},
                            {Vector3(r.XMax(), r.YMax(), 0.0f), c, Vector2(1.0f, 1.0f), {}},
                            {Vector3(r.XMax(), r.YMin(), 0.0f), c, Vector2(1.0f, 0.0f), {}}};
  vh.AddQuad(quad);
}

// --- dirty marks -----------------------------------------------------------------

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  if (!isActiveAndEnabled()) return;
  m_layoutDirty = true;
  QueueForRebuild();
  if (m_layoutCallbacks.empty()) return;
  // From the list as it was; one removed meanwhile is not called, and the
  // graphic itself may go in a callback.
  const auto callbacks = m_layoutCallbacks;
  const Ref<Graphic> self(this);
  for (const auto& [id, callback] : callbacks) {
    if (!self) return;
    const bool still = std::any_of(m_layoutCallbacks.begin(), m_layoutCallbacks.end(),
                                   [id = id](const auto& entry) { return entry.first == id; });
    if (!still || !callback) continue;
    Guarded(this, "layout-dirty callback", callback);
  }
}

void Graphic::SetVerticesDirty() {
  if (!isActiveAndEnabled()) return;
  m_vertsDirty = true;
  QueueForRebuild();
}

void Graphic::SetMaterialDirty() {
  if (!isActiveAndEnabled()) return;
  m_materialDirty = true;
  QueueForRebuild();
}

int Graphic::RegisterDirtyLayoutCallback(std::function<void()> callback) {
  const int id = m_nextCallbackId++;
  m_layoutCallbacks.emplace_back(id, std::move(callback));
  return id;
}

void Graphic::UnregisterDirtyLayoutCallback(int id) {
  std::erase_if(m_layoutCallbacks, [id](const auto& entry) { return entry.first == id; });
}

void Graphic::QueueForRebuild() {
  // A culled graphic keeps its marks and is queued again when shown.
  if (const CanvasRenderer* r = canvasRenderer(); r && r->cull()) return;
  CanvasUpdateRegistry::Queue(this);
}

void Graphic::OnCullingChanged() {
  const CanvasRenderer* r = canvasRenderer();
  if (r && !r->cull() && (m_layoutDirty || m_vertsDirty || m_materialDirty) && isActiveAndEnabled()) {
    CanvasUpdateRegistry::Queue(this);
  }
}

void Graphic::OnRectTransformDimensionsChange() {
  if (!isActiveAndEnabled()) return;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::Rebuild() {
  CanvasRenderer* r = canvasRenderer();
  if (!r || r->cull()) return;
  m_layoutDirty = false;
  if (m_vertsDirty) {
    m_vertsDirty = false;
    UpdateGeometry();
  }
  if (m_materialDirty) {
    m_materialDirty = false;
    UpdateMaterial();
  }
}

void Graphic::UpdateGeometry() {
  // One scratch list for every rebuild (main thread), so that its capacity is
  // kept; a rebuild started from inside another one gets a list of its own.
  static VertexHelper scratch;
  static bool inUse = false;
  VertexHelper own;
  const bool nested = inUse;
  VertexHelper& vh = nested ? own : scratch;
  inUse = true;
  struct Release {
    bool nested;
    VertexHelper& vh;
    ~Release() {
      vh.Clear();
      if (!nested) inUse = false;
    }
  } release{nested, vh};
  PopulateMesh(vh);
  if (CanvasRenderer* r = canvasRenderer()) r->SetMesh(vh);
}

void Graphic::UpdateMaterial() {
  if (CanvasRenderer* r = canvasRenderer()) r->SetMaterial(materialForRendering(), mainTexture());
}

void Graphic::OnEnable() {
  canvasRenderer();
  SetAllDirty();
}

void Graphic::OnDisable() {
  CanvasUpdateRegistry::Remove(this);
  // What was drawn goes; enabling again builds it anew.
  if (CanvasRenderer* r = m_canvasRenderer.Get()) r->Clear();
}

// --- mesh effects ------------------------------------------------------------------

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::OnEnable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace engine
