/*
 * Stacks loaded material assets on the Target renderer and keeps m_assets in step with the
 * references held, one entry per loaded path. SetMaterial and AddMaterial load through LoadNew and
 * then record the path; RemoveMaterial and Clear erase entries and unload them. Awake records the
 * renderer's shared materials, which Reset puts back.
 */
#include "render/scene/MaterialSetter.h"

#include "assets/LoadModule.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {
constexpr std::string_view kInstanceSuffix = " (Instance)";
}

void MaterialSetter::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("Target", Target);
}

void MaterialSetter::Awake() {
  if (!Target) Target = gameObject()->GetComponent<engine::Renderer>();
  if (engine::Renderer* r = Target.Get()) m_originMaterials = r->sharedMaterials();
}

void MaterialSetter::OnDestroy() { Clear(); }

engine::Material* MaterialSetter::LoadMaterial(const std::string& path) {
  LoadModule* module = LoadModule::Instance();
  return module ? module->LoadAsset<engine::Material>(path) : nullptr;
}

void MaterialSetter::UnloadMaterial(const std::string& path) {
  if (LoadModule* module = LoadModule::Instance()) module->UnloadAsset(path, false);
}

// Leaves the recording to the caller. A path already in m_assets is not loaded again, which would
// take a second reference that one entry could not give back.
engine::Material* MaterialSetter::LoadNew(const std::string& path) {
  if (m_assets.count(path)) return nullptr;
  return LoadMaterial(path);
}

void MaterialSetter::SetMaterial(const std::string& path) {
  // Loaded before Clear, so a failed load leaves the old materials and references in place.
  engine::Material* loaded = LoadNew(path);
  if (!loaded) return;
  Clear();
  m_assets[path] = loaded;
  engine::Renderer* r = Target.Get();
  if (!r) return;
  if (r->sharedMaterials().size() < 2) {
    r->SetMaterial(loaded);
  } else {
    r->SetMaterials({engine::Ref<engine::Material>(loaded)});
  }
}

void MaterialSetter::AddMaterial(const std::string& path) {
  engine::Material* loaded = LoadNew(path);
  if (!loaded) return;
  m_assets[path] = loaded;
  engine::Renderer* r = Target.Get();
  if (!r) return;
  std::vector<engine::Ref<engine::Material>> materials = r->sharedMaterials();
  materials.emplace_back(loaded);
  r->SetMaterials(std::move(materials));
}

// An instance is known by its name: "Glass (Instance)" counts as a copy of "Glass", "Glass2
// (Instance)" does not.
bool MaterialSetter::IsCopyOf(const engine::Material* m, const engine::Material& loaded) {
  if (!m) return false;
  if (m == &loaded) return true;
  const std::string& name = m->Name();
  if (name.size() < kInstanceSuffix.size() ||
      name.compare(name.size() - kInstanceSuffix.size(), kInstanceSuffix.size(), kInstanceSuffix) != 0) {
    return false;
  }
  return name.compare(0, name.size() - kInstanceSuffix.size(), loaded.Name()) == 0;
}

void MaterialSetter::RemoveMaterial(const std::string& path) {
  auto it = m_assets.find(path);
  if (it == m_assets.end()) return;
  engine::Material* loaded = it->second.Get();
  engine::Renderer* r = Target.Get();
  // The renderer lets go of the material before its asset is unloaded.
  if (r && loaded) {
    std::vector<engine::Ref<engine::Material>> kept;
    for (const auto& m : r->sharedMaterials()) {
      if (!IsCopyOf(m.Get(), *loaded)) kept.push_back(m);
    }
    r->SetMaterials(std::move(kept));
  }
  m_assets.erase(it);
  UnloadMaterial(path);
}

void MaterialSetter::Clear() {
  // Moved out first, so m_assets is already empty while the overridable UnloadMaterial runs.
  const auto assets = std::move(m_assets);
  m_assets.clear();
  for (const auto& [path, material] : assets) UnloadMaterial(path);
}

void MaterialSetter::Reset() {
  Clear();
  if (engine::Renderer* r = Target.Get()) r->SetSharedMaterials(m_originMaterials);
}

}  // namespace Lumora::GameFramework
