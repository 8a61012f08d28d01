// MaterialMark: registers a material under a name so that effects and
// scripts set its float properties by name (the shared material, so every
// renderer using it changes). The first mark of a name holds the entry.
#pragma once

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"

class MaterialMark : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MaterialMark"; }
  void Transfer(engine::Serializer& s) override;

  // Nothing without a registered mark of that name or without its material.
  static void SetMatFloat(const std::string& name, const std::string& key, float val);
  // The mark registered under the name; null without one.
  static MaterialMark* Find(const std::string& name);
  static void ResetStatics();

  std::string m_name;
  engine::Ref<engine::Material> m_mat;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static std::map<std::string, engine::Ref<MaterialMark>>& s_dic();
};
