// A world map scene: the map root with the camera root (and its orthographic
// camera) under it, the controller with its four managers, and a tile
// template with a fog renderer, a simple fog plane of two widths, a state
// mask and resource decoration. The map files are written into the test's
// configuration folder first (MapFilesTest).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "luabind/LuaFunction.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"
#include "worldmap/MapFixture.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"
#include "worldmap/world/WorldMaskManager.h"
#include "worldmap/world/WorldTerrain.h"
#include "worldmap/world/WorldTerrainManager.h"

namespace map_testing {

// A world of one kingdom per width cells, zoom levels (10, 20, 40).
inline mf::MapDescription WorldMap(int32_t width) {
  // Whatever is not replaced below keeps its value from the sample map.
  mf::MapDescription m = SampleMap();
  m.width = width;
  // The division is done in integers before the cast, so a width should be a multiple of 4: 64
  // gives 16 and 48, 1200 gives 300 and 900.
  const auto quarter = static_cast<float>(width / 4), threeQuarters = static_cast<float>(width * 3 / 4);
  m.areas = {{0, quarter, threeQuarters, quarter, threeQuarters}};
  m.layers.clear();
  for (int i = 0; i < 4; ++i) m.layers.push_back({i, false, width / 4, 4, 0.0f, 3.0f});
  // Three limits make four levels, 0 to 3; sizes above 40 fall into the last one.
  m.lodSizes = {10, 20, 40};
  return m;
}

// The members are plain pointers, null until MakeWorldScene fills them. Copying a scene copies no
// objects, and a pointer is of no use once its object is destroyed.
struct WorldScene {
  engine::GameObject* mapRoot = nullptr;
  engine::GameObject* cameraRoot = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* tilePrefab = nullptr;
  engine::Material* fogMaterial = nullptr;
  WorldMapController* controller = nullptr;
  WorldTerrainManager* terrain = nullptr;
  WorldMaskManager* mask = nullptr;
  MapItemManager* items = nullptr;
  TerritoryManager* territory = nullptr;
  std::vector<TextEx*> names;
  std::vector<ImageEx*> flags;
  std::vector<engine::Transform*> lines;

  void SetCamera(float x, float z, float size) {
    // The position is local to the map root, so x and z are map cells and stay correct after the
    // root has been shifted. The controller sees the move at the next frame.
    cameraRoot->transform()->SetLocalPosition(engine::Vector3(x, 0.0f, z));
    camera->SetOrthographicSize(size);
  }
};

// The controller starts (and builds the map) at the next frame.
inline WorldScene MakeWorldScene() {
  WorldScene s;
  s.mapRoot = engine::GameObject::Create("MapRoot");
  s.cameraRoot = engine::GameObject::Create("CameraRoot");
  // The camera root must be a child of the map root: a shift of the root then carries the camera
  // along, and its position on the map does not change.
  s.cameraRoot->transform()->SetParent(s.mapRoot->transform(), false);
  auto* cameraObject = engine::GameObject::Create("MapCamera");
  cameraObject->transform()->SetParent(s.cameraRoot->transform(), false);
  s.camera = cameraObject->AddComponent<engine::Camera>();
  s.camera->SetOrthographic(true);
  s.camera->SetOrthographicSize(5.0f);

  // The template stays inactive; its copies are activated.
  s.tilePrefab = engine::GameObject::Create("TerrainTemplate");
  s.tilePrefab->SetActive(false);
  auto* tile = s.tilePrefab->AddComponent<WorldTerrain>();
  auto* fog = engine::GameObject::Create("Fog");
  fog->transform()->SetParent(s.tilePrefab->transform(), false);
  // The scene keeps this pointer so that a test can check that a pooled tile has its shared
  // material back.
  s.fogMaterial = engine::Material::Create("fog", nullptr);
  auto* fogRenderer = fog->AddComponent<engine::MeshRenderer>();
  fogRenderer->SetSharedMaterial(s.fogMaterial);
  tile->FogRenderer = engine::Ref<engine::Renderer>(fogRenderer);
  auto* simpleFog = engine::GameObject::Create("SimpleFog");
  simpleFog->transform()->SetParent(s.tilePrefab->transform(), false);
  // It starts hidden, so a test that finds it active knows that the fog status switched it on.
  simpleFog->SetActive(false);
  tile->SimpleFog = engine::Ref<engine::GameObject>(simpleFog);
  // The fog status picks the width, counted from 1: status 2 scales the plane to 200. Status 3 has
  // no entry here, so the plane is shown at its own scale.
  tile->SimpleFogWidth = {100, 200};
  auto* state = engine::GameObject::Create("StateMask");
  state->transform()->SetParent(s.tilePrefab->transform(), false);
  tile->StateMask = engine::Ref<engine::GameObject>(state);
  auto* resource = engine::GameObject::Create("Resource");
  resource->transform()->SetParent(s.tilePrefab->transform(), false);
  tile->Resource = engine::Ref<engine::Transform>(resource->transform());

  auto* managers = engine::GameObject::Create("Managers");
  // Tiles are parented to the terrain manager, so they move with the map root through this object.
  managers->transform()->SetParent(s.mapRoot->transform(), false);
  s.terrain = managers->AddComponent<WorldTerrainManager>();
  s.terrain->TerrainPrefab = engine::Ref<engine::GameObject>(s.tilePrefab);
  s.items = managers->AddComponent<MapItemManager>();
  s.territory = managers->AddComponent<TerritoryManager>();
  // The labels need an object of their own, because the mask moves to the tile under the camera,
  // such as (64, 0, 0), and must not take the tiles with it.
  auto* maskObject = engine::GameObject::Create("Mask");
  maskObject->transform()->SetParent(s.mapRoot->transform(), false);
  s.mask = maskObject->AddComponent<WorldMaskManager>();
  for (int i = 0; i < 2; ++i) {
    auto* line = engine::GameObject::Create("Line" + std::to_string(i));
    line->transform()->SetParent(maskObject->transform(), false);
    // Three different values show which axis a zoom update has written; x is expected to stay 2.
    line->transform()->SetLocalScale(engine::Vector3(2.0f, 3.0f, 1.0f));
    s.lines.push_back(line->transform());
    // Both lists are filled in the same order, so lines[i] of the scene is Lines[i] of the mask.
    // Names and flags below follow the same rule.
    s.mask->Lines.emplace_back(line->transform());
  }
  // One label for each neighbour, in the order -x, +x, +z, -z: over tile (1, 0) they show (0, 0),
  // (2, 0), (1, 1) and (1, -1).
  for (int i = 0; i < 4; ++i) {
    auto* name = engine::GameObject::Create("Name" + std::to_string(i));
    name->transform()->SetParent(maskObject->transform(), false);
    s.names.push_back(name->AddComponent<TextEx>());
    s.mask->Names.emplace_back(s.names.back());
    auto* flag = engine::GameObject::Create("Flag" + std::to_string(i));
    flag->transform()->SetParent(maskObject->transform(), false);
    s.flags.push_back(flag->AddComponent<ImageEx>());
    s.mask->Flags.emplace_back(s.flags.back());
  }

  auto* controllerObject = engine::GameObject::Create("WorldMapController");
  s.controller = controllerObject->AddComponent<WorldMapController>();
  // The references can be set after the component is added because the controller uses them only
  // when it starts. They must all be in place before the first Step.
  WorldMapController::Config& c = s.controller->config;
  c.MapCamera = engine::Ref<engine::Camera>(s.camera);
  c.CameraRoot = engine::Ref<engine::Transform>(s.cameraRoot->transform());
  c.MapRoot = engine::Ref<engine::Transform>(s.mapRoot->transform());
  c.TerrainMgr = engine::Ref<WorldTerrainManager>(s.terrain);
  c.TerritoryMgr = engine::Ref<TerritoryManager>(s.territory);
  c.ItemMgr = engine::Ref<MapItemManager>(s.items);
  c.MaskMgr = engine::Ref<WorldMaskManager>(s.mask);
  return s;
}

// A native stand-in for a script function, counting its calls.
struct CountedFunction {
  // The counter is shared with the native function, so it stays valid when a test keeps only f and
  // drops the rest, as in Counted(info).f.
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  std::shared_ptr<LuaFunction> f;
};

template <typename F>
CountedFunction Counted(F answer) {
  CountedFunction c;
  // The answer is copied into the function, but what it captures by reference is not, so such
  // variables must outlive the last call.
  c.f = LuaFunction::FromNative([calls = c.calls, answer](const LuaFunction::Arguments& args) -> std::any {
    // Counting comes first, so a call whose answer throws is counted too.
    ++*calls;
    return answer(args);
  });
  return c;
}

// The cast needs exactly an int32_t: another type throws std::bad_any_cast, and a missing argument
// throws std::out_of_range from at.
inline int32_t IntArg(const LuaFunction::Arguments& args, size_t i) { return std::any_cast<int32_t>(args.at(i)); }

}  // namespace map_testing
