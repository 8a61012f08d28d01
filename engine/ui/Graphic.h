// Graphic: the base of everything a canvas shows (images, texts). It has a
// colour and a material, takes part in pointer raycasts while raycastTarget
// is set, and fills a vertex list in its rectangle's space when asked.
//
// Rebuilds are marked, not made: a change marks the vertices, the material
// or the layout dirty, and the canvas update pass before drawing rebuilds
// each marked graphic once into its canvas renderer (vertices: the mesh
// with the mesh effects on the object applied in component order; material:
// the material for rendering and the main texture). Marks are taken only
// while the graphic is active and enabled; enabling marks everything. A
// culled renderer keeps its marks until it is shown again. Marking the
// layout dirty also calls the layout-dirty callbacks at once.
//
// Derived types that override OnEnable or OnDisable call the base.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class CanvasRenderer;
class Graphic;
class Material;
class Texture2D;

// Components that narrow where a graphic at or below them can be hit; the
// event camera is the one the pointer is seen through (null for overlays).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

// Components beside a graphic that change its vertices after it built them.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Components beside a graphic that change the material it is drawn with.
class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

class Graphic : public UIBehaviour, public IRectTransformDimensionsListener {
 public:
  std::string TypeName() const override { return "Graphic"; }
  void Transfer(Serializer& s) override;

  const Color& color() const { return m_color; }
  // Marks the vertices dirty when the colour changes.
  virtual void SetColor(const Color& color);
  bool raycastTarget() const { return m_raycastTarget; }
  virtual void SetRaycastTarget(bool value) { m_raycastTarget = value; }

  // Null when the object has a plain transform.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above the graphic.
  Canvas* canvas() const;
  // The renderer on the graphic's object, added when it has none.
  CanvasRenderer* canvasRenderer() const;
  // What the graphic samples; the shared white texture by default.
  virtual Texture2D* mainTexture() const;

  // The assigned material, else the default one.
  virtual Material* material() const;
  // Marks the material dirty when it changes.
  virtual void SetMaterial(Material* material);
  virtual Material* defaultMaterial() const;
  // The material passed through the material modifiers on the object, in component order.
  virtual Material* materialForRendering() const;

  // Whether a point inside the rectangle hits: every enabled raycast filter on
  // the object and above it (up to a canvas that sorts on its own) must agree.
  virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera = nullptr) const;

  // The graphic's vertices, built now: its own mesh, then the enabled mesh
  // effects on the object in component order.
  void PopulateMesh(VertexHelper& vh);

  // Dirty marks.
  void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  bool IsLayoutDirty() const { return m_layoutDirty; }
  bool IsVerticesDirty() const { return m_vertsDirty; }
  bool IsMaterialDirty() const { return m_materialDirty; }

  // Called whenever the layout is marked dirty while the graphic is active,
  // in the order registered; returns an id for UnregisterDirtyLayoutCallback.
  // A callback may register or unregister callbacks (one added runs from the
  // next marking); one that throws is logged and ends only itself.
  int RegisterDirtyLayoutCallback(std::function<void()> callback);
  void UnregisterDirtyLayoutCallback(int id);

  // The canvas update pass: what is marked is rebuilt into the canvas renderer.
  void Rebuild();
  // After the renderer's cull flag changed: a shown graphic with marks is queued again.
  virtual void OnCullingChanged();

  void OnRectTransformDimensionsChange() override;

 protected:
  Graphic() = default;
  void OnEnable() override;
  void OnDisable() override;

  // The default: the rectangle as one quad in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Sets the assigned material without marking anything dirty.
  void StoreMaterial(Material* material);
  Material* assignedMaterial() const;
  // Records the vertices (PopulateMesh) in the canvas renderer.
  virtual void UpdateGeometry();
  // Records the material for rendering and the main texture in the canvas renderer.
  virtual void UpdateMaterial();

 private:
  friend class CanvasUpdateRegistry;
  void QueueForRebuild();

  Color m_color = Color::White();
  bool m_raycastTarget = true;
  Ref<Material> m_material;
  mutable Ref<CanvasRenderer> m_canvasRenderer;
  bool m_layoutDirty = false;
  bool m_vertsDirty = false;
  bool m_materialDirty = false;
  bool m_queued = false;  // in the canvas update queue
  std::vector<std::pair<int, std::function<void()>>> m_layoutCallbacks;
  int m_nextCallbackId = 1;
};

// Base of mesh effects: a behaviour beside a graphic whose ModifyMesh runs
// on every vertex rebuild while it is active and enabled; enabling or
// disabling it marks the graphic's vertices dirty.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
 public:
  // The graphic on the same object; null when there is none.
  Graphic* graphic() const;

 protected:
  BaseMeshEffect() = default;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
