// TileCreater: an authoring aid of water furniture. It fills a block of Row
// by Col tile instances of Template under its child "root", each at the
// centre of its cell and dressed by Config as if the whole block, and
// nothing outside it, were water. The root is for previews only: a piece
// that still has one when it starts is reported. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garden/TileConfig.h"

namespace Lumora::GameFramework {

class TileCreater : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TileCreater"; }
  void Transfer(engine::Serializer& s) override;

  // The neighbour value of cell (i, j) of an all-water block of row × col
  // cells: the first row is tested first, a single column takes the
  // first-column value.
  static int32_t BlockMask(int32_t i, int32_t j, int32_t row, int32_t col);

  void CreateTiles();
  void ClearTiles();

  engine::Ref<engine::Template> Template;
  engine::Ref<TileConfig> Config;
  int32_t Row = 1;
  int32_t Col = 1;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> tileObjs;
  engine::Ref<engine::Transform> root;

 protected:
  void Start() override;

 private:
  engine::Transform* FindRoot() const;
};

}  // namespace Lumora::GameFramework
