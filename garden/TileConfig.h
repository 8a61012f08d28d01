// TileConfig: the water auto-tiling rule table, a loadable data asset (JSON
// fields "DefaultTile", "DefaultMask", "Rules", "EnableMask"; sprites as
// asset references). The scripts hand it their grid of water cells; a cell's
// neighbour value is the OR of the Direct bits of its water neighbours (cells
// outside the grid are dry), and the first rule that matches dresses the
// cell's sprite renderer and, with a water piece, chooses its mask.
//
// Rules are held shared, so a rule the scripts hold stays valid on its own.
// The icon is built once, from the lone-tile rule's look, and destroyed with
// the table. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "garden/TileRule.h"

namespace Lumora::GameFramework {

class GardenBuildingWater;

class TileConfig final : public engine::Asset {
 public:
  static constexpr const char* Space = "☐";
  static constexpr const char* Center = "☒";

  using TileVisitor = std::function<void(int32_t row, int32_t col, std::shared_ptr<TileRule> rule)>;

  static TileConfig* Create(std::string name = {});
  // The loadable data type.
  static TileConfig* FromJson(std::string name, const engine::Json& json);

  engine::Ref<engine::Sprite> DefaultTile;
  std::string DefaultMask = "water_00_mask";
  std::vector<std::shared_ptr<TileRule>> Rules;
  bool EnableMask = false;

  // Rows by columns, [row][col], true for water; the column count is the
  // first row's length (a shorter row's missing cells are dry).
  void SetGrids(std::vector<std::vector<bool>> grids);
  int32_t mRow() const { return m_row; }
  int32_t mCol() const { return m_col; }

  int32_t CaclTileValue(int32_t row, int32_t col) const;
  // The first matching rule; none (with the layout in an error) when none matches.
  std::shared_ptr<TileRule> GetTile(int32_t value);
  // Three lines, each ended by "\n": NW N NE / W ☒ E / SW S SE.
  std::string GetTileLayout(int32_t value);
  void AddLog(int32_t value, int32_t direct, const std::string& key);
  // Every water cell with a rule, rows then columns.
  void ForeachTile(const TileVisitor& func);

  void SetTile(int32_t value, engine::SpriteRenderer* renderer);
  void SetTile(int32_t value, engine::SpriteRenderer* renderer, GardenBuildingWater* water);
  // The two-argument dressing with a rule already chosen (none: DefaultTile).
  void SetTile(const TileRule* rule, engine::SpriteRenderer* renderer);

  bool ContainSprite(const engine::Sprite* sprite) const;
  void AddRule(engine::Sprite* sprite);
  // Null without rules, or when the chosen look has no sprite or its
  // texture is not readable (warned; nothing is cached then).
  engine::Texture2D* GetIcon();

 protected:
  void DestroyNow() override;

 private:
  friend class engine::Asset;
  explicit TileConfig(std::string name) : Asset(std::move(name)) {}
  bool IsWater(int32_t row, int32_t col) const;

  std::vector<std::vector<bool>> m_grids;
  int32_t m_row = 0;
  int32_t m_col = 0;
  std::string m_log;
  engine::Ref<engine::Texture2D> m_icon;
};

}  // namespace Lumora::GameFramework
