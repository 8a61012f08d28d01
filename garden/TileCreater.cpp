/*
 * Builds and removes a preview block of water tiles under a child named "root". CreateTiles clears
 * the old preview, finds or makes the root, then instantiates and dresses one tile per cell, with
 * a neighbour value computed by BlockMask instead of read from a grid. ClearTiles undoes this, and
 * Start reports a root that was left behind.
 */
#include "garden/TileCreater.h"

#include "core/Debuger.h"
#include "engine/SpriteRenderer.h"
#include "engine/StringFormat.h"
#include "garden/GardenBuildingWater.h"

namespace Lumora::GameFramework {

void TileCreater::Transfer(engine::Serializer& s) {
  s.Field("Template", Template);
  s.Field("Config", Config);
  s.Field("Row", Row);
  s.Field("Col", Col);
}

// Sums the Direct bits of the neighbours inside the block. In row 0 the first column sees north,
// north-east and east, 2 + 4 + 16 = 22; a middle column adds north-west and west for 31. An inner
// cell sees all eight, 255.
int32_t TileCreater::BlockMask(int32_t i, int32_t j, int32_t row, int32_t col) {
  const bool first = j == 0;
  const bool last = j == col - 1;
  if (i == 0) return first ? 22 : (last ? 11 : 31);
  if (i == row - 1) return first ? 208 : (last ? 104 : 248);
  return first ? 214 : (last ? 107 : 255);
}

engine::Transform* TileCreater::FindRoot() const {
  engine::Transform* own = transform();
  if (!own) return nullptr;
  for (engine::Transform* child : own->Children()) {
    if (child->gameObject() && child->gameObject()->Name() == "root") return child;
  }
  return nullptr;
}

void TileCreater::Start() {
  if (engine::Transform* found = FindRoot()) {
    root = found;
    Debuger::LogErrorFormat("该家具存在root节点，该节点仅供预览使用，请删除再提交：{0}",
                            {engine::FormatArg(gameObject()->Name())});
  }
}

void TileCreater::CreateTiles() {
  // Tested before ClearTiles, so a bad size leaves the existing preview in place.
  if (Row <= 0 || Col <= 0) {
    Debuger::LogError("行数和列表不能小于等于0");
    return;
  }
  ClearTiles();
  engine::Transform* holder = FindRoot();
  if (!holder) {
    engine::GameObject* made = engine::GameObject::Create("root", transform());
    holder = made->transform();
    holder->SetLocalPosition(engine::Vector3::Zero());
  }
  root = holder;
  tileObjs.assign(static_cast<size_t>(Row), {});
  engine::Template* source = Template.Get();
  for (int32_t i = 0; i < Row; ++i) {
    auto& line = tileObjs[static_cast<size_t>(i)];
    line.resize(static_cast<size_t>(Col));
    for (int32_t j = 0; j < Col; ++j) {
      // Without a template the grid keeps its full size with empty references, which ClearTiles
      // skips.
      if (!source) continue;
      engine::GameObject* tile = source->Instantiate(holder);
      if (!tile) continue;
      line[static_cast<size_t>(j)] = tile;
      const int32_t mask = BlockMask(i, j, Row, Col);
      // Columns run along x and rows along z; the half moves the tile to the cell's centre, so
      // cell (0, 2) lands at x 2.5, z 0.5.
      tile->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(j) + 0.5f, 0.02f,
                                                          static_cast<float>(i) + 0.5f));
      tile->SetName(engine::StringFormat("[{0}-{1}]=>{2}", i, j, mask));
      auto* renderer = tile->GetComponent<engine::SpriteRenderer>();
      GardenBuildingWater* water = nullptr;
      if (tile->transform()->ChildCount() > 0) {
        water = tile->transform()->GetChild(0)->gameObject()->GetComponent<GardenBuildingWater>();
      }
      // Only the tile's first child is searched for a water piece. Init runs before SetTile hands
      // that piece its mask name.
      if (water) water->Init();
      if (TileConfig* config = Config.Get()) config->SetTile(mask, renderer, water);
    }
  }
}

void TileCreater::ClearTiles() {
  for (auto& line : tileObjs) {
    for (auto& tile : line) {
      if (engine::GameObject* go = tile.Get()) engine::Object::DestroyImmediate(go);
    }
  }
  tileObjs.clear();
  // The lookup by name also catches a root this component holds no reference to.
  if (!root.Get()) root = FindRoot();
  if (engine::Transform* held = root.Get()) engine::Object::DestroyImmediate(held->gameObject());
  root.Reset();
}

}  // namespace Lumora::GameFramework
