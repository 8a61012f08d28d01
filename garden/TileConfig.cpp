/*
 * Turns a grid of water cells into rules, and rules into sprites and mask names. CaclTileValue
 * encodes a cell's neighbours as bits, GetTile scans Rules for the first match, and the SetTile
 * overloads dress a renderer from the result. ForeachTile chains the first two over the grid last
 * given to SetGrids, so without that call it visits nothing. GetTileLayout draws a value as text
 * for the error GetTile logs when no rule fits.
 */
#include "garden/TileConfig.h"

#include <fmt/format.h>

#include "core/DataRecord.h"
#include "core/Debuger.h"
#include "engine/Log.h"
#include "garden/GardenBuildingWater.h"

namespace Lumora::GameFramework {
namespace {

// Staging form of the asset: the serializer fills rules held by value here, and FromJson then
// moves each into its own shared pointer.
struct RuleTable {
  engine::Ref<engine::Sprite> DefaultTile;
  std::string DefaultMask = "water_00_mask";
  std::vector<TileRule> Rules;
  bool EnableMask = false;
  void Transfer(engine::Serializer& s) {
    s.Field("DefaultTile", DefaultTile);
    s.Field("DefaultMask", DefaultMask);
    s.Field("Rules", Rules);
    s.Field("EnableMask", EnableMask);
  }
};

// The numbered glyph of each direction, in the walk order.
const char* GlyphOf(int32_t direct) {
  // The glyphs number a 3 by 3 block in reading order; ➎ would be the middle, which is drawn with
  // Center instead.
  switch (direct) {
    case TileRule::North_West: return "➊";
    case TileRule::North: return "➋";
    case TileRule::North_East: return "➌";
    case TileRule::West: return "➍";
    case TileRule::East: return "➏";
    case TileRule::South_West: return "➐";
    case TileRule::South: return "➑";
    case TileRule::South_East: return "➒";
    default: return TileConfig::Center;
  }
}

}  // namespace

TileConfig* TileConfig::Create(std::string name) { return engine::Asset::Create<TileConfig>(std::move(name)); }

TileConfig* TileConfig::FromJson(std::string name, const engine::Json& json) {
  RuleTable table;
  ReadRecord(json, table);
  TileConfig* config = Create(std::move(name));
  config->DefaultTile = table.DefaultTile;
  config->DefaultMask = std::move(table.DefaultMask);
  config->EnableMask = table.EnableMask;
  config->Rules.reserve(table.Rules.size());
  for (TileRule& rule : table.Rules) config->Rules.push_back(std::make_shared<TileRule>(std::move(rule)));
  return config;
}

// The icon is a texture GetIcon created, so it is destroyed here, before the base class tears the
// asset down.
void TileConfig::DestroyNow() {
  if (engine::Texture2D* icon = m_icon.Get()) engine::Object::DestroyImmediate(icon);
  m_icon.Reset();
  Asset::DestroyNow();
}

void TileConfig::SetGrids(std::vector<std::vector<bool>> grids) {
  m_grids = std::move(grids);
  m_row = static_cast<int32_t>(m_grids.size());
  m_col = m_grids.empty() ? 0 : static_cast<int32_t>(m_grids.front().size());
}

bool TileConfig::IsWater(int32_t row, int32_t col) const {
  // m_col is the first row's length, so cells beyond it in a longer row count as dry; the size
  // test on the row itself covers shorter rows.
  if (row < 0 || col < 0 || row >= m_row || col >= m_col) return false;
  const std::vector<bool>& line = m_grids[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < line.size() && line[static_cast<size_t>(col)];
}

// Starts at 0 and ORs in a bit for each water neighbour; the cell itself is not tested. With water
// only to the north and east the value is 2 | 16 = 18.
int32_t TileConfig::CaclTileValue(int32_t row, int32_t col) const {
  struct Step {
    int32_t bit, dr, dc;
  };
  static constexpr Step kSteps[8] = {
      {TileRule::North_West, 1, -1}, {TileRule::North, 1, 0},      {TileRule::North_East, 1, 1},
      {TileRule::West, 0, -1},       {TileRule::East, 0, 1},       {TileRule::South_West, -1, -1},
      {TileRule::South, -1, 0},      {TileRule::South_East, -1, 1},
  };
  int32_t value = 0;
  for (const Step& s : kSteps) {
    if (IsWater(row + s.dr, col + s.dc)) value |= s.bit;
  }
  return value;
}

// The order of Rules decides between several matches, so a broad rule placed early hides the
// narrower ones behind it. Null entries are skipped.
std::shared_ptr<TileRule> TileConfig::GetTile(int32_t value) {
  for (const auto& rule : Rules) {
    if (rule && rule->Matches(value)) return rule;
  }
  Debuger::LogErrorFormat("not find rule:\n{0}", {engine::FormatArg(GetTileLayout(value))});
  return nullptr;
}

void TileConfig::AddLog(int32_t value, int32_t direct, const std::string& key) {
  m_log += (value & direct) == 0 ? std::string(Space) : key;
}

std::string TileConfig::GetTileLayout(int32_t value) {
  // AddLog only appends, so the shared buffer has to be emptied first. Value 18 gives the lines
  // ☐➋☐, ☐☒➏ and ☐☐☐.
  m_log.clear();
  const auto glyph = [&](int32_t d) { AddLog(value, d, GlyphOf(d)); };
  glyph(TileRule::North_West);
  glyph(TileRule::North);
  glyph(TileRule::North_East);
  m_log += '\n';
  glyph(TileRule::West);
  m_log += Center;
  glyph(TileRule::East);
  m_log += '\n';
  glyph(TileRule::South_West);
  glyph(TileRule::South);
  glyph(TileRule::South_East);
  m_log += '\n';
  return m_log;
}

void TileConfig::ForeachTile(const TileVisitor& func) {
  for (int32_t row = 0; row < m_row; ++row) {
    for (int32_t col = 0; col < m_col; ++col) {
      if (!IsWater(row, col)) continue;
      std::shared_ptr<TileRule> rule = GetTile(CaclTileValue(row, col));
      // A cell without a rule is skipped after GetTile has logged it; an empty `func` still lets
      // the walk report such cells.
      if (rule && func) func(row, col, rule);
    }
  }
}

void TileConfig::SetTile(const TileRule* rule, engine::SpriteRenderer* renderer) {
  if (!renderer) return;
  if (!rule) {
    renderer->SetSprite(DefaultTile.Get());
    return;
  }
  // A renderer already showing one of the rule's looks keeps it, so dressing a tile again does not
  // draw a new random look.
  if (rule->IsReplace(renderer->sprite())) renderer->SetSprite(rule->GetSprite(-1));
}

void TileConfig::SetTile(int32_t value, engine::SpriteRenderer* renderer) {
  std::shared_ptr<TileRule> rule = GetTile(value);
  SetTile(rule.get(), renderer);
}

void TileConfig::SetTile(int32_t value, engine::SpriteRenderer* renderer, GardenBuildingWater* water) {
  std::shared_ptr<TileRule> rule = GetTile(value);
  if (!rule) {
    if (renderer) renderer->SetSprite(DefaultTile.Get());
    return;
  }
  // One entry is drawn and used for both sprite and mask; separate draws could pair the sprite of
  // one look with the mask of another. A rule without entries leaves the renderer and the water
  // piece untouched.
  const TileSprite* entry = rule->GetTileSprite(-1);
  if (!entry) return;
  if (renderer && rule->IsReplace(renderer->sprite())) {
    // An entry may have no sprite; the renderer is then switched off, and it is switched on again
    // when a later entry has one.
    renderer->SetEnabled(entry->m_Sprite.Get() != nullptr);
    renderer->SetSprite(entry->m_Sprite.Get());
  }
  // The mask follows the drawn entry even when the shown sprite was kept.
  if (water) {
    const engine::Sprite* mask = entry->m_Mask.Get();
    water->SetMaskName(mask ? mask->Name() : DefaultMask);
  }
}

bool TileConfig::ContainSprite(const engine::Sprite* sprite) const {
  for (const auto& rule : Rules) {
    if (!rule) continue;
    for (const TileSprite& entry : rule->m_Sprites) {
      // The comparison is by pointer, so a null argument matches an entry whose sprite is empty.
      if (entry.m_Sprite.Get() == sprite) return true;
    }
  }
  return false;
}

// The new rule has both direction masks at 0 and so matches every value. Appended last, it acts as
// a fallback for the rules before it, and GetTile does not get past it to rules added later.
void TileConfig::AddRule(engine::Sprite* sprite) {
  auto rule = std::make_shared<TileRule>();
  rule->m_Sprites.emplace_back(sprite);
  Rules.push_back(std::move(rule));
}

engine::Texture2D* TileConfig::GetIcon() {
  if (engine::Texture2D* icon = m_icon.Get()) return icon;
  if (Rules.empty()) return nullptr;
  const TileRule* source = Rules.front().get();
  for (const auto& rule : Rules) {
    // 90 is 2 + 8 + 16 + 64: north, west, east and south must be dry, while the diagonals are
    // free. Without such a rule the first one supplies the look.
    if (rule && rule->DirectArrow == 0 && rule->DirectEmpty == 90) {
      source = rule.get();
      break;
    }
  }
  // With several looks this is a random draw; caching the finished icon keeps later calls from
  // changing it.
  engine::Sprite* sprite = source ? source->GetSprite(-1) : nullptr;
  engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
  if (!texture || !texture->isReadable()) {
    engine::Debug::LogWarning(fmt::format("TileConfig '{}': no readable sprite for the icon", Name()));
    return nullptr;
  }
  const engine::Rect& rect = sprite->rect();
  const engine::Rect& area = sprite->textureRect();
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  const int x0 = static_cast<int>(area.x);
  const int y0 = static_cast<int>(area.y);
  const int w = static_cast<int>(area.width);
  const int h = static_cast<int>(area.height);
  if (width <= 0 || height <= 0) {
    engine::Debug::LogWarning(fmt::format("TileConfig '{}': the icon sprite is empty", Name()));
    return nullptr;
  }
  engine::Texture2D* icon = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, Name() + " icon");
  // The icon has the size of `rect`, but pixels come from `textureRect`, the sprite's area in its
  // texture. Stopping at the smaller of the two sizes keeps reads inside that area and writes
  // inside the icon.
  for (int y = 0; y < std::min(height, h); ++y) {
    for (int x = 0; x < std::min(width, w); ++x) icon->SetPixel(x, y, texture->GetPixel(x0 + x, y0 + y));
  }
  icon->Apply();
  m_icon = icon;
  return icon;
}

}  // namespace Lumora::GameFramework
