/*
 * Draws a trail through two callbacks that OnEnable registers and OnDisable removes. The camera
 * callback bakes the trail into m_mesh and raises m_isDirtyMesh; the canvas callback converts a
 * new bake in place and passes the mesh to the canvas renderer. The mesh lives from enable to
 * disable, while the material is borrowed from the trail renderer.
 */
#include "ui/UITrail.h"

#include "core/Color32Extensions.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/QualitySettings.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/CameraRendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

// Scratch buffers shared by all instances. They must be left empty after use: colours are
// appended, so leftovers would end up in the next trail's mesh.
std::vector<engine::Vector3> UITrail::s_vertices;
std::vector<engine::Color32> UITrail::s_colors;

void UITrail::Transfer(engine::Serializer& s) {
  engine::Graphic::Transfer(s);
  s.Field("m_trailRender", m_trailRender);
}

void UITrail::SetRaycastTarget(bool /*value*/) { engine::Graphic::SetRaycastTarget(false); }

engine::Material* UITrail::material() const {
  const engine::TrailRenderer* trail = m_trailRender.Get();
  return trail ? trail->sharedMaterial() : nullptr;
}

void UITrail::SetMaterial(engine::Material* material) {
  engine::TrailRenderer* trail = m_trailRender.Get();
  // An unchanged material returns early, so the graphic isn't marked dirty for nothing.
  if (!trail || trail->sharedMaterial() == material) return;
  trail->SetSharedMaterial(material);
  SetMaterialDirty();
}

engine::Material* UITrail::GetModifiedMaterial(engine::Material* baseMaterial) {
  const engine::TrailRenderer* trail = m_trailRender.Get();
  return engine::MaskableGraphic::GetModifiedMaterial(trail ? trail->sharedMaterial() : baseMaterial);
}

void UITrail::OnEnable() {
  engine::Graphic::SetRaycastTarget(false);
  // Both callbacks capture a Ref instead of this, so a call arriving after the component is gone
  // does nothing.
  m_canvasListener = engine::Canvas::willRenderCanvases().AddListener([self = engine::Ref<UITrail>(this)] {
    if (UITrail* trail = self.Get()) trail->OnCanvasesWillRender();
  });
  // An assigned renderer wins; the lookup only fills an empty reference.
  if (!m_trailRender) m_trailRender = GetComponent<engine::TrailRenderer>();
  m_willRenderId = engine::CameraRendering::AddWillRenderObject(this, [self = engine::Ref<UITrail>(this)](engine::Camera&) {
    if (UITrail* trail = self.Get()) trail->OnWillRenderObject();
  });
  auto* mesh = new engine::Mesh("UITrail");
  mesh->MarkDynamic();  // rebaked every frame the trail moves
  m_mesh = mesh;
  engine::Graphic::OnEnable();
}

void UITrail::OnDisable() {
  engine::Canvas::willRenderCanvases().RemoveListener(m_canvasListener);
  m_canvasListener = 0;
  engine::CameraRendering::RemoveWillRenderObject(m_willRenderId);
  m_willRenderId = 0;
  if (engine::Mesh* mesh = m_mesh.Get()) {
    // The canvas renderer lets go of the mesh before it is destroyed; otherwise it would still
    // refer to a dead mesh.
    if (engine::CanvasRenderer* cr = canvasRenderer()) cr->Clear();
    engine::Object::DestroyImmediate(mesh);
  }
  m_mesh = nullptr;
  engine::MaskableGraphic::OnDisable();
}

void UITrail::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

void UITrail::OnWillRenderObject() {
  engine::TrailRenderer* trail = m_trailRender.Get();
  engine::Mesh* mesh = m_mesh.Get();
  if (!trail || !mesh) return;
  engine::Canvas* c = canvas();
  engine::Camera* camera = c ? c->worldCamera() : nullptr;
  if (!camera) camera = engine::Camera::main();
  if (!camera) return;  // the last bake stays
  mesh->Clear();
  trail->BakeMesh(mesh, camera, true);
  m_isDirtyMesh = true;
}

void UITrail::OnCanvasesWillRender() {
  const int frame = engine::Time::FrameCount();
  // The canvas event can fire more than once in a frame; later calls stop here. The counter starts
  // at -1, so the first call passes.
  if (frame == m_frameCount) return;
  m_frameCount = frame;
  engine::Mesh* mesh = m_mesh.Get();
  if (!m_trailRender || !mesh) return;
  // The conversion overwrites the mesh, so it must run once per bake: a second pass would apply
  // the matrix and the gamma curve twice.
  if (m_isDirtyMesh) {
    m_isDirtyMesh = false;
    // In linear colour space red, green and blue are converted to gamma; alpha keeps its value.
    if (engine::QualitySettings::activeColorSpace() == engine::ColorSpace::Linear) {
      for (const engine::Color& c : mesh->colors()) s_colors.push_back(c);
      for (engine::Color32& c : s_colors) {
        c.r = Color32Extensions::LinearToGamma(c.r);
        c.g = Color32Extensions::LinearToGamma(c.g);
        c.b = Color32Extensions::LinearToGamma(c.b);
      }
      mesh->SetColors(std::vector<engine::Color>(s_colors.begin(), s_colors.end()));
    }
    // The bake is taken as world space, and the canvas renderer needs positions relative to this
    // object.
    const engine::Matrix4x4 toLocal = transform()->WorldToLocalMatrix();
    s_vertices = mesh->vertices();
    for (engine::Vector3& v : s_vertices) v = toLocal.MultiplyPoint3x4(v);
    mesh->SetVertices(s_vertices);
    mesh->RecalculateBounds();
    s_vertices.clear();
    s_colors.clear();
  }
  if (engine::CanvasRenderer* cr = canvasRenderer()) cr->SetMesh(mesh);
}

}  // namespace Lumora::GameFramework
