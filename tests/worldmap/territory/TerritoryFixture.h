// A world map scene with the territory objects: the territory mask quad
// (scale 64 unless told), the placeable-area quad and the building preview
// quad, each with a mesh renderer, wired into the territory manager. The
// world is one 64-cell kingdom; the map files are written before the scene.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/territory/Territory.h"
#include "worldmap/territory/TerritoryDynamic.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/territory/TerritoryPlaceable.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapFixture.h"

namespace territory_testing {

using namespace Lumora::GameFramework;
namespace mf = cobaltpack::mapfile;

struct TerritoryScene : map_testing::WorldScene {
  Territory* mask = nullptr;
  TerritoryPlaceable* placeable = nullptr;
  TerritoryDynamic* dynamic = nullptr;
};

template <typename T>
T* Quad(engine::GameObject* parent, const std::string& name, float scale) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalScale(engine::Vector3(scale, 1.0f, scale));
  go->AddComponent<engine::MeshRenderer>();
  return go->AddComponent<T>();
}

inline TerritoryScene MakeTerritoryScene(float maskScale = 64.0f, float placeableScale = 64.0f) {
  TerritoryScene s;
  static_cast<map_testing::WorldScene&>(s) = map_testing::MakeWorldScene();
  s.mask = Quad<Territory>(s.mapRoot, "Territory", maskScale);
  s.placeable = Quad<TerritoryPlaceable>(s.mapRoot, "Placeable", placeableScale);
  s.dynamic = Quad<TerritoryDynamic>(s.mapRoot, "Dynamic", 1.0f);
  s.territory->TerritoryItem = engine::Ref<Territory>(s.mask);
  s.territory->Placeable = engine::Ref<TerritoryPlaceable>(s.placeable);
  s.territory->BuildingItem = engine::Ref<TerritoryDynamic>(s.dynamic);
  return s;
}

// Red byte of the territory mask's pixel (px, pz) in the uploaded image.
inline Color24 Uploaded(const Territory& t, int32_t px, int32_t pz) {
  const auto& bytes = t.Mask()->uploadedData();
  const size_t i = (static_cast<size_t>(px) + static_cast<size_t>(pz) * static_cast<size_t>(t.Width())) * 3;
  return {bytes[i], bytes[i + 1], bytes[i + 2]};
}

inline uint8_t R8(const engine::Texture2D& t, int32_t px, int32_t pz) {
  return t.GetRawTextureData()[static_cast<size_t>(px) + static_cast<size_t>(pz) * static_cast<size_t>(t.width())];
}

}  // namespace territory_testing
