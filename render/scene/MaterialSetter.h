// MaterialSetter: swaps and stacks material assets on a renderer. Each
// loaded path holds one reference on its asset (LoadModule.LoadAsset) from
// its load until RemoveMaterial, Clear, Reset, a later SetMaterial or the
// component's destruction gives it back (UnloadAsset, not immediate).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Renderer.h"

namespace Lumora::GameFramework {

class MaterialSetter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MaterialSetter"; }
  void Transfer(engine::Serializer& s) override;

  // The loaded material becomes the renderer's only one; nothing for a
  // path already loaded or one that does not load.
  void SetMaterial(const std::string& path);
  // The loaded material after the renderer's shared ones.
  void AddMaterial(const std::string& path);
  // Drops the material, and the renderer's instance copies of it, from the
  // renderer, then gives its reference back.
  void RemoveMaterial(const std::string& path);
  // Gives every reference back; the renderer keeps what it shows.
  void Clear();
  // Clear, then the renderer's own materials again.
  void Reset();

  engine::Ref<engine::Renderer> Target;
  std::vector<engine::Ref<engine::Material>> m_originMaterials;
  std::map<std::string, engine::Ref<engine::Material>> m_assets;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The asset source (the loading module); tests put their own in.
  virtual engine::Material* LoadMaterial(const std::string& path);
  virtual void UnloadMaterial(const std::string& path);

 private:
  // Loads and records a path not yet loaded; null when it is loaded already or fails.
  engine::Material* LoadNew(const std::string& path);
  // Whether m is the material or one of the renderer's instance copies of it.
  static bool IsCopyOf(const engine::Material* m, const engine::Material& loaded);
};

}  // namespace Lumora::GameFramework
