// Garden configuration files made with cobalt-pack's garden writer into the
// configuration folder of a fresh working folder, and a garden scene: the
// controller with its camera, camera root, item manager and fog stand-ins,
// and the mask on a renderer whose material holds an RGB24 mask texture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "tools/GardenPack.h"
#include "worldmap/MapFixture.h"

namespace garden_testing {

using namespace Lumora::GameFramework;
namespace gf = cobaltpack::gardenfile;
namespace fs = std::filesystem;

// width × width cells in chunks of chunk cells, every chunk listed, no records.
inline gf::GardenDescription EmptyGarden(int32_t width, int32_t chunk) {
  gf::GardenDescription g;
  g.mapWidth = width;
  g.chunkWidth = chunk;
  g.treeFogSize = 3;
  g.items = {{9, "tree_a"}, {6, "rock"}, {9, "tree_a"}};
  const int32_t line = width / chunk;
  for (int32_t id = 0; id < line * line; ++id) g.chunks.push_back({id, {}, {}, {}});
  return g;
}

struct GardenScene {
  engine::GameObject* root = nullptr;
  GardenMapController* controller = nullptr;
  GardenMask* mask = nullptr;
  GardenItemManager* items = nullptr;
  GardenFog* fog = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* cameraRoot = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::Texture2D* texture = nullptr;

  // The R byte of a cell.
  void SetR(int32_t x, int32_t z, uint8_t value) const {
    texture->GetPixelData()[(static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(texture->width())) * 3] = value;
  }
  uint8_t Byte(int32_t x, int32_t z, int channel) const {
    return texture->GetRawTextureData()[(static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(texture->width())) * 3 +
                                        static_cast<size_t>(channel)];
  }
};

// A scene whose mask texture is textureWidth a side with R = 1 everywhere
// (0 for no texture at all).
inline GardenScene MakeGardenScene(int32_t textureWidth) {
  GardenScene s;
  s.root = engine::GameObject::Create("Garden");
  auto* cameraRoot = engine::GameObject::Create("CameraRoot");
  cameraRoot->transform()->SetParent(s.root->transform(), false);
  s.cameraRoot = cameraRoot->transform();
  auto* cameraObject = engine::GameObject::Create("GardenCamera");
  cameraObject->transform()->SetParent(s.cameraRoot, false);
  s.camera = cameraObject->AddComponent<engine::Camera>();
  s.camera->SetOrthographic(true);
  s.camera->SetOrthographicSize(5.0f);
  auto* managers = engine::GameObject::Create("Managers");
  managers->transform()->SetParent(s.root->transform(), false);
  s.items = managers->AddComponent<GardenItemManager>();
  s.fog = managers->AddComponent<GardenFog>();
  auto* maskObject = engine::GameObject::Create("Mask");
  maskObject->transform()->SetParent(s.root->transform(), false);
  s.renderer = maskObject->AddComponent<engine::MeshRenderer>();
  auto* material = engine::Material::Create("garden_mask", engine::Shader::Create("Garden/Mask"));
  if (textureWidth > 0) {
    s.texture = engine::Texture2D::Create(textureWidth, textureWidth, engine::TextureFormat::RGB24, "mask");
    std::span<uint8_t> bytes = s.texture->GetPixelData();
    for (size_t i = 0; i < bytes.size(); i += 3) {
      bytes[i] = 1;
      bytes[i + 1] = 7;  // stale item and move bytes that set-up clears
      bytes[i + 2] = 9;
    }
    material->SetTexture("_MaskTex", s.texture);
  }
  s.renderer->SetSharedMaterial(material);
  s.mask = maskObject->AddComponent<GardenMask>();
  s.mask->TargetRenderer = engine::Ref<engine::MeshRenderer>(s.renderer);
  s.controller = s.root->AddComponent<GardenMapController>();
  s.controller->config.MainCamera = engine::Ref<engine::Camera>(s.camera);
  s.controller->config.CameraRoot = engine::Ref<engine::Transform>(s.cameraRoot);
  s.controller->config.ItemManager = engine::Ref<GardenItemManager>(s.items);
  s.controller->config.Mask = engine::Ref<GardenMask>(s.mask);
  s.controller->config.Fog = engine::Ref<GardenFog>(s.fog);
  return s;
}

class GardenTest : public map_testing::MapFilesTest {
 protected:
  static void WriteGarden(const gf::GardenDescription& g) {
    const gf::GardenFiles files = gf::WriteGarden(g);
    Write("item", files.item, MapType::Garden);
    Write("terrain", files.terrain, MapType::Garden);
  }
  // Written, then a scene stepped once (its set-up ran).
  GardenScene Garden(const gf::GardenDescription& g, int32_t textureWidth = -1) {
    WriteGarden(g);
    GardenScene s = MakeGardenScene(textureWidth < 0 ? g.mapWidth : textureWidth);
    Step();
    return s;
  }
};

}  // namespace garden_testing
