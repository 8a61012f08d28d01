// The mipmap view: while enabled, every renderer of the loaded scenes draws
// with a debug material whose 4096 x 4096 texture has one colour per mipmap
// level, so the level a draw samples shows. Disabling gives the renderers
// their recorded materials back; renderers made meanwhile keep their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace Lumora::GameFramework {

class MipmapVisualization : public engine::Behaviour {
 public:
  static constexpr int kSize = 4096;
  static constexpr int kLevels = 13;
  static constexpr const char* kShader = "Parrow/Debug/Mipmap";

  std::string TypeName() const override { return "MipmapVisualization"; }

  engine::Color ColorMipmap4096{1.0f, 0.0f, 1.0f, 1.0f};
  engine::Color ColorMipmap2048{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  engine::Color ColorMipmap1024{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Color ColorMipmap512{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap256{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap128{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap64{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap32{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap16{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap8{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap4{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap2{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color ColorMipmap1{0.0f, 0.0f, 0.0f, 1.0f};

  // Level 0 to 12's colour.
  engine::Color LevelColor(int level) const;
  engine::Texture2D* texture() const { return m_texture.Get(); }
  engine::Material* material() const { return m_material.Get(); }
  size_t recordCount() const { return m_items.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Texture2D> m_texture;
  engine::Ref<engine::Material> m_material;
  std::vector<std::pair<engine::Ref<engine::Renderer>, engine::Ref<engine::Material>>> m_items;
};

}  // namespace Lumora::GameFramework
