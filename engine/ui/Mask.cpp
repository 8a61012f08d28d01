#include "engine/ui/Mask.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/StencilMaterial.h"

namespace engine {

void Mask::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("showMaskGraphic", showMaskGraphic);
}

Graphic* Mask::graphic() const { return gameObject()->GetComponent<Graphic>(); }

void Mask::SetShowMaskGraphic(bool value) {
  if (showMaskGraphic == value) return;
  showMaskGraphic = value;
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Material* Mask::GetModifiedMaterial(Material* baseMaterial) {
  Graphic* g = graphic();
  if (!MaskEnabled() || !g || !baseMaterial) return baseMaterial;
  const int depth = MaskUtilities::GetStencilDepth(transform(), MaskUtilities::FindRootSortOverrideCanvas(transform()));
  if (depth >= kMaxStencilDepth) {
    Debug::LogWarning(fmt::format("Mask on '{}': {} masks deep is past the stencil's {} bits; it masks nothing",
                                  gameObject()->Name(), depth + 1, kMaxStencilDepth));
    ReleaseMaterials();
    g->canvasRenderer()->SetPopMaterial(nullptr, 0);
    return baseMaterial;
  }
  const int colorMask = showMaskGraphic ? kColorWriteMaskAll : 0;
  Material* mask = nullptr;
  Material* unmask = nullptr;
  if (depth == 0) {
    mask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Replace, CompareFunction::Always, colorMask, 255, 255);
    unmask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Zero, CompareFunction::Always, 0, 255, 255);
  } else {
    const int bit = 1 << depth;
    const int below = bit - 1;  // the bits of the masks above
    mask = StencilMaterial::Add(baseMaterial, bit | below, StencilOp::Replace, CompareFunction::Equal, colorMask, below,
                                bit | below);
    unmask = StencilMaterial::Add(baseMaterial, below, StencilOp::Replace, CompareFunction::Equal, 0, below,
                                  bit | below);
  }
  // The new references first: a variant handed out again must not go with the old reference.
  ReleaseMaterials();
  m_MaskMaterial = mask;
  m_UnmaskMaterial = unmask;
  g->canvasRenderer()->SetPopMaterial(unmask, 0);
  return mask;
}

void Mask::ReleaseMaterials() {
  StencilMaterial::Remove(m_MaskMaterial.Get());
  StencilMaterial::Remove(m_UnmaskMaterial.Get());
  m_MaskMaterial = nullptr;
  m_UnmaskMaterial = nullptr;
}

void Mask::OnEnable() {
  if (Graphic* g = graphic()) g->SetMaterialDirty();
  MaskUtilities::NotifyStencilStateChanged(this);
}

void Mask::OnDisable() {
  ReleaseMaterials();
  // The renderer as it is: none is added while the object may be going.
  if (auto* r = gameObject()->GetComponent<CanvasRenderer>()) r->SetPopMaterial(nullptr, 0);
  if (Graphic* g = graphic()) g->SetMaterialDirty();
  MaskUtilities::NotifyStencilStateChanged(this);
}

void Mask::OnDestroy() {
  ReleaseMaterials();
  Behaviour::OnDestroy();
}

void MaskUtilities::NotifyStencilStateChanged(const Component* mask) {
  if (!mask) return;
  std::vector<Graphic*> graphics;
  const auto visit = [&graphics](const auto& self, const Transform* t) -> void {
    graphics.clear();
    t->gameObject()->GetComponents<Graphic>(graphics);
    for (Graphic* g : graphics) g->SetMaterialDirty();
    for (const Transform* child : t->Children()) self(self, child);
  };
  visit(visit, mask->transform());
}

Transform* MaskUtilities::FindRootSortOverrideCanvas(const Transform* start) {
  Transform* found = nullptr;
  std::vector<Canvas*> canvases;
  for (const Transform* t = start; t; t = t->Parent()) {
    canvases.clear();
    t->gameObject()->GetComponents<Canvas>(canvases);
    for (Canvas* c : canvases) {
      if (!c->isActiveAndEnabled()) continue;
      found = c->transform();
      if (c->overrideSorting()) return found;
    }
  }
  return found;
}

int MaskUtilities::GetStencilDepth(const Transform* transform, const Transform* stopAfter) {
  int depth = 0;
  if (!transform || transform == stopAfter) return 0;
  std::vector<Mask*> masks;
  for (const Transform* t = transform->Parent(); t; t = t->Parent()) {
    masks.clear();
    t->gameObject()->GetComponents<Mask>(masks);
    if (std::any_of(masks.begin(), masks.end(), [](const Mask* m) { return m->MaskEnabled(); })) ++depth;
    if (t == stopAfter) break;
  }
  return depth;
}

namespace {

struct Entry {
  Ref<Material> base;
  Ref<Material> custom;
  int stencilId, colorMask, readMask, writeMask;
  StencilOp operation;
  CompareFunction compare;
  int count;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

Material* StencilMaterial::Add(Material* baseMat, int stencilId, StencilOp operation, CompareFunction compareFunction,
                               int colorWriteMask, int readMask, int writeMask) {
  if (!baseMat) return nullptr;
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return !e.custom || !e.base; });
  for (Entry& e : entries) {
    if (e.base.Get() == baseMat && e.stencilId == stencilId && e.operation == operation &&
        e.compare == compareFunction && e.colorMask == colorWriteMask && e.readMask == readMask &&
        e.writeMask == writeMask) {
      ++e.count;
      return e.custom.Get();
    }
  }
  Material* custom = Material::Create(*baseMat);
  custom->SetName(fmt::format("Stencil Id:{}, Op:{}, Comp:{}, WriteMask:{}, ReadMask:{}, ColorMask:{} ({})",
                              stencilId, static_cast<int>(operation), static_cast<int>(compareFunction), writeMask,
                              readMask, colorWriteMask, baseMat->Name()));
  custom->SetInt("_Stencil", stencilId);
  custom->SetInt("_StencilOp", static_cast<int>(operation));
  custom->SetInt("_StencilComp", static_cast<int>(compareFunction));
  custom->SetInt("_StencilReadMask", readMask);
  custom->SetInt("_StencilWriteMask", writeMask);
  custom->SetInt("_ColorMask", colorWriteMask);
  entries.push_back({Ref<Material>(baseMat), Ref<Material>(custom), stencilId, colorWriteMask, readMask, writeMask,
                     operation, compareFunction, 1});
  return custom;
}

void StencilMaterial::Remove(Material* customMat) {
  if (!customMat) return;
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [customMat](const Entry& e) { return e.custom.Get() == customMat; });
  if (it == entries.end() || --it->count > 0) return;
  Object::DestroyImmediate(customMat);
  entries.erase(it);
}

void StencilMaterial::ClearAll() {
  for (Entry& e : Entries()) {
    if (Material* m = e.custom.Get()) Object::DestroyImmediate(m);
  }
  Entries().clear();
}

int StencilMaterial::Count() { return static_cast<int>(Entries().size()); }

int StencilMaterial::ReferenceCount(const Material* customMat) {
  for (const Entry& e : Entries()) {
    if (e.custom.Get() == customMat) return e.count;
  }
  return 0;
}

}  // namespace engine
