#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("color", m_color);
  s.Field("raycastTarget", m_raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  for (const Transform* t = transform(); t; t = t->Parent()) {
    for (const auto& c : t->gameObject()->Components()) {
      auto* canvas = dynamic_cast<Canvas*>(c.get());
      if (canvas && !canvas->IsDestroying() && canvas->isActiveAndEnabled()) return canvas;
    }
  }
  return nullptr;
}

Texture2D* Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

bool Graphic::Raycast(const Vector2& screenPoint) const {
  for (const Transform* t = transform(); t; t = t->Parent()) {
    bool sortsOnItsOwn = false;
    for (const auto& c : t->gameObject()->Components()) {
      if (c->IsDestroying()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) {
        sortsOnItsOwn = sortsOnItsOwn || canvas->overrideSorting();
      }
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get());
      if (!filter) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      if (!filter->IsRaycastLocationValid(screenPoint)) return false;
    }
    if (sortsOnItsOwn) break;
  }
  return true;
}

void Graphic::PopulateMesh(VertexHelper& vh) const {
  vh.Clear();
  OnPopulateMesh(vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color32 c = m_color;
  const UIVertex quad[4] = {{Vector3(r.XMin(), r.YMin(), 0.0f), c, Vector2(0.0f, 0.0f)},
                            {Vector3(r.XMin(), r.YMax(), 0.0f), c, Vector2(0.0f, 1.0f)},
                            {Vector3(r.XMax(), r.YMax(), 0.0f), c, Vector2(1.0f, 1.0f)},
                            {Vector3(r.XMax(), r.YMin(), 0.0f), c, Vector2(1.0f, 0.0f)}};
  vh.AddQuad(quad);
}

}  // namespace engine
