// Garden water pieces and water auto-tiling: the texture-coordinate table,
// the piece's mask and colour, neighbour values, rule matching, the layout
// picture, the entry choice, dressing renderers and pieces, the icon, and
// the authoring tool's block of tiles.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenBuildingWater.h"
#include "garden/TextureCoordConfig.h"
#include "garden/TileConfig.h"
#include "garden/TileCreater.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector4;

// Checks how water cells get their look. A grid of wet cells gives each cell an eight-bit
// neighbour value, the first rule that accepts the value supplies a sprite and a mask, and the
// mask's name picks the texture offset a piece writes to its renderer. Row 0 is the southern edge,
// so north means a higher row; the bits run 1, 2, 4, 8, 16, 32, 64, 128 from north-west to
// south-east, row by row without the centre. Random picks come from one static generator, seeded
// before each test. The block tests at the end use the same masks but derive them from a tile's
// place in a rectangle.
class WaterTilesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The generator is static and outlives a test, so it is seeded again here; otherwise the picks
    // would depend on which tests ran before.
    TileRule::SeedRandom(7);
  }

  // The name matters beyond logging: a mask sprite is looked up in the coordinate table by its
  // name, so a sprite called "edge" selects the "edge" entry.
  engine::Sprite* MakeSprite(const std::string& name, int size = 2) {
    engine::Texture2D* texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, name);
    engine::Sprite* sprite = engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), engine::Vector2(0.5f, 0.5f));
    sprite->SetName(name);
    return sprite;
  }

  TextureCoordConfig* Coords() {
    auto* coords = TextureCoordConfig::Create("coords");
    // "edge" is listed twice on purpose, with x offsets 0.25 and 0.5, so a lookup shows which of
    // two equal names is used.
    coords->data = {{"water_00_mask", Vector4(0, 0, 0.25f, 0.25f)},
                    {"edge", Vector4(0.25f, 0, 0.25f, 0.25f)},
                    {"edge", Vector4(0.5f, 0, 0.25f, 0.25f)}};
    return coords;
  }

  // Returns the piece inactive; the test has to activate its object before the default mask is
  // applied.
  GardenBuildingWater* MakePiece(TextureCoordConfig* coords, const std::string& defaultMask) {
    auto* go = engine::GameObject::Create("piece");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::Create("water", engine::Shader::Find("Garden/Water")));
    // The object is switched off before the component is added, so enabling cannot run until
    // config and DefaultMaskName are set. On an active object the piece would be enabled with
    // neither.
    go->SetActive(false);
    auto* water = go->AddComponent<GardenBuildingWater>();
    water->config = coords;
    water->DefaultMaskName = defaultMask;
    return water;
  }

  // Bits in arrow must be wet and bits in empty must be dry; a bit in neither mask is ignored.
  // Rule(0, 0) therefore accepts every value, and Rule(255, 0) only a cell with water on all eight
  // sides.
  static std::shared_ptr<TileRule> Rule(int32_t arrow, int32_t empty, std::vector<TileSprite> sprites = {}) {
    auto rule = std::make_shared<TileRule>();
    rule->DirectArrow = arrow;
    rule->DirectEmpty = empty;
    rule->m_Sprites = std::move(sprites);
    return rule;
  }

  static std::vector<std::vector<bool>> AllWater(int rows, int cols) {
    return std::vector<std::vector<bool>>(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols), true));
  }
};

// --- water pieces -------------------------------------------------------------------

TEST_F(WaterTilesTest, TheTableIndexIsBuiltOnFirstUseAndALaterEntryOfANameWins) {
  TextureCoordConfig* coords = Coords();
  TextureCoordConfig::Data found;
  // This first lookup builds the index from data. Later lookups read the index and not the list,
  // which is why the entry added below stays hidden for a while.
  ASSERT_TRUE(coords->FindOffset("edge", found));
  EXPECT_EQ(found.offset, Vector4(0.5f, 0, 0.25f, 0.25f));
  EXPECT_FALSE(coords->FindOffset("missing", found));
  // Edits show only once the asset is validated.
  coords->data.push_back({"late", Vector4(1, 1, 1, 1)});
  EXPECT_FALSE(coords->FindOffset("late", found));
  coords->OnValidate();
  EXPECT_TRUE(coords->FindOffset("late", found));
}

TEST_F(WaterTilesTest, APieceEnabledWithoutAMaskShowsTheDefaultAndKeepsAChosenOne) {
  GardenBuildingWater* water = MakePiece(Coords(), "water_00_mask");
  water->gameObject()->SetActive(true);
  EXPECT_EQ(water->MaskName, "water_00_mask");
  // The offset goes into the renderer's property block, so pieces can show different masks while
  // using one material.
  EXPECT_EQ(water->render->propertyBlock().GetVector("_Offset"), Vector4(0, 0, 0.25f, 0.25f));
  // The shared material stays shared.
  EXPECT_FALSE(water->render->hasInstancedMaterial());

  // The chosen name has to differ from the default, or switching the object off and on could not
  // show whether the choice survived.
  water->SetMaskName("edge");
  water->gameObject()->SetActive(false);
  water->gameObject()->SetActive(true);
  EXPECT_EQ(water->MaskName, "edge");
  EXPECT_EQ(water->render->propertyBlock().GetVector("_Offset"), Vector4(0.5f, 0, 0.25f, 0.25f));
}

TEST_F(WaterTilesTest, AnUnknownMaskNameChangesNothing) {
  GardenBuildingWater* water = MakePiece(Coords(), "edge");
  water->gameObject()->SetActive(true);
  // The write count is compared as well as the offset, because writing the same offset again would
  // leave the value equal and go unnoticed.
  const int writes = water->render->blockWrites();
  water->SetMaskName("nope");
  EXPECT_EQ(water->MaskName, "edge");
  EXPECT_EQ(water->render->propertyBlock().GetVector("_Offset"), Vector4(0.5f, 0, 0.25f, 0.25f));
  EXPECT_EQ(water->render->blockWrites(), writes);
}

TEST_F(WaterTilesTest, EachPieceColoursItsOwnMaterialCopy) {
  TextureCoordConfig* coords = Coords();
  GardenBuildingWater* a = MakePiece(coords, "edge");
  GardenBuildingWater* b = MakePiece(coords, "edge");
  a->gameObject()->SetActive(true);
  b->gameObject()->SetActive(true);
  // MakePiece gives each piece its own material, so b is first put on a's. Without this the two
  // materials would differ from the start and the inequality below would prove nothing.
  b->render->SetSharedMaterial(a->render->sharedMaterial());
  a->SetColor(1, 0, 0, 1);
  b->SetColor(0, 0, 1, 0.5f);
  // Colouring replaces the shared material with a copy for that renderer, unlike a mask change,
  // which leaves the material alone.
  EXPECT_NE(a->render->sharedMaterial(), b->render->sharedMaterial());
  EXPECT_EQ(a->render->sharedMaterial()->GetColor("_MainColor"), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(b->render->sharedMaterial()->GetColor("_MainColor"), engine::Color(0, 0, 1, 0.5f));
}

// --- neighbour values and rules -------------------------------------------------------

TEST_F(WaterTilesTest, NeighbourValuesCountCellsOutsideTheGridAsDry) {
  TileConfig* config = TileConfig::Create("tiles");
  config->SetGrids(AllWater(2, 2));
  EXPECT_EQ(config->mRow(), 2);
  EXPECT_EQ(config->mCol(), 2);
  // West 8, south-west 32 and south 64 add up to 104; the five other neighbours lie outside the 2
  // by 2 grid and add nothing.
  EXPECT_EQ(config->CaclTileValue(1, 1), 104);  // the top-right corner: W, SW, S
  // The opposite corner sees north 2, north-east 4 and east 16, which makes 22.
  EXPECT_EQ(config->CaclTileValue(0, 0), 22);
  // A lone cell and a ragged row.
  config->SetGrids({{true, false, true}, {false, true}});
  // The second row has only two cells, so a column bound taken from the first row would read past
  // its end. Here (1, 1) is the one wet neighbour of (0, 0).
  EXPECT_EQ(config->CaclTileValue(0, 0), TileRule::North_East);
  EXPECT_EQ(config->CaclTileValue(1, 1), TileRule::South_West | TileRule::South_East);
  // North of this cell would be (1, 2), which the short row does not have, so it counts as dry and
  // only (1, 1) to the north-west remains.
  EXPECT_EQ(config->CaclTileValue(0, 2), TileRule::North_West);
}

TEST_F(WaterTilesTest, TheFirstMatchingRuleWinsAndABitInBothMasksNeverMatches) {
  TileConfig* config = TileConfig::Create("tiles");
  auto impossible = Rule(TileRule::North, TileRule::North);
  // 90 is 2 + 8 + 16 + 64, the four straight neighbours. Diagonals are left open, so the value 5,
  // with water north-west and north-east, still counts as lone, while 2 does not.
  auto lone = Rule(0, 90);
  auto any = Rule(0, 0);
  config->Rules = {impossible, lone, any};
  // All 256 neighbour values are tried, so the result does not hang on a few chosen layouts.
  for (int32_t value = 0; value < 256; ++value) {
    EXPECT_FALSE(impossible->Matches(value));
    EXPECT_TRUE(any->Matches(value));
    const bool isLone = (value & 90) == 0;
    EXPECT_EQ(config->GetTile(value), isLone ? lone : any) << value;
  }
  // Placed first, the catch-all takes every cell.
  config->Rules = {any, lone};
  EXPECT_EQ(config->GetTile(0), any);
}

TEST_F(WaterTilesTest, NoMatchingRuleLogsTheLayoutAndGivesNone) {
  TileConfig* config = TileConfig::Create("tiles");
  // A rule that needs all eight neighbours cannot accept north and west alone, which is 2 + 8 =
  // 10.
  config->Rules = {Rule(255, 0)};
  EXPECT_EQ(config->GetTile(TileRule::North | TileRule::West), nullptr);
  EXPECT_TRUE(m_log.Contains("not find rule:\n☐➋☐\n➍☒☐\n☐☐☐\n"));
}

TEST_F(WaterTilesTest, TheLayoutPictureNumbersEveryDirectionButTheCentre) {
  TileConfig* config = TileConfig::Create("tiles");
  // The picture puts north on top, so its first line is the row above the cell in the grid. The
  // centre is drawn with its own sign and uses up number 5, which is why east is 6.
  EXPECT_EQ(config->GetTileLayout(TileRule::North | TileRule::West), "☐➋☐\n➍☒☐\n☐☐☐\n");
  EXPECT_EQ(config->GetTileLayout(255), "➊➋➌\n➍☒➏\n➐➑➒\n");
  EXPECT_EQ(config->GetTileLayout(0), "☐☐☐\n☐☒☐\n☐☐☐\n");
}

TEST_F(WaterTilesTest, TheEntryChoiceClampsAndDrawsFromTheSharedGenerator) {
  engine::Sprite* a = MakeSprite("a");
  engine::Sprite* b = MakeSprite("b");
  engine::Sprite* c = MakeSprite("c");
  auto rule = Rule(0, 0, {TileSprite(a), TileSprite(b), TileSprite(c)});
  // An index past the end is cut to the last entry: 5 becomes 2 with three entries.
  EXPECT_EQ(rule->GetTileSprite(5), &rule->m_Sprites[2]);
  // Only -1 asks for a random draw; another negative index such as -3 is cut to 0.
  EXPECT_EQ(rule->GetTileSprite(-3), &rule->m_Sprites[0]);
  EXPECT_EQ(rule->GetSprite(1), b);
  // With no entries there is nothing to cut or draw from, so the result is null and callers have
  // to expect that.
  EXPECT_EQ(Rule(0, 0)->GetTileSprite(-1), nullptr);
  EXPECT_EQ(Rule(0, 0, {TileSprite(a)})->GetSprite(-1), a);
  // Draws cover every entry and repeat with the seed.
  std::set<engine::Sprite*> drawn;
  std::vector<engine::Sprite*> first;
  // Sixty draws from a fixed seed make the check that all three entries turn up repeatable.
  for (int i = 0; i < 60; ++i) first.push_back(rule->GetSprite(-1));
  drawn.insert(first.begin(), first.end());
  EXPECT_EQ(drawn.size(), 3u);
  // Seeding with the value from SetUp restarts the sequence. The lists can only match if the -1
  // calls above, on rules with no entry and one entry, took nothing from the generator.
  TileRule::SeedRandom(7);
  std::vector<engine::Sprite*> again;
  for (int i = 0; i < 60; ++i) again.push_back(rule->GetSprite(-1));
  EXPECT_EQ(first, again);
}

TEST_F(WaterTilesTest, IsReplaceKeepsALookOfTheRule) {
  engine::Sprite* a = MakeSprite("a");
  engine::Sprite* other = MakeSprite("other");
  auto rule = Rule(0, 0, {TileSprite(a)});
  // True means the rule may put in a new sprite. That holds for an empty renderer and for a sprite
  // outside the rule, but not for one of its own looks.
  EXPECT_TRUE(rule->IsReplace(nullptr));
  EXPECT_FALSE(rule->IsReplace(a));
  EXPECT_TRUE(rule->IsReplace(other));
  EXPECT_TRUE(Rule(0, 0)->IsReplace(a));
}

TEST_F(WaterTilesTest, ARendererShowingALookOfItsRuleKeepsItOnEverySetTile) {
  engine::Sprite* a = MakeSprite("a");
  engine::Sprite* b = MakeSprite("b");
  engine::Sprite* c = MakeSprite("c");
  TileConfig* config = TileConfig::Create("tiles");
  config->Rules = {Rule(0, 0, {TileSprite(a), TileSprite(b), TileSprite(c)})};
  auto* renderer = engine::GameObject::Create("tile")->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(b);
  // One pass could keep b by luck, since a random pick among three entries hits it one time in
  // three; twenty rounds through both forms of the call rule that out.
  for (int i = 0; i < 20; ++i) {
    config->SetTile(0, renderer);
    config->SetTile(0, renderer, nullptr);
    EXPECT_EQ(renderer->sprite(), b);
  }
  // An emptied renderer has no look to keep, so the next call has to pick one.
  renderer->SetSprite(nullptr);
  config->SetTile(0, renderer);
  EXPECT_NE(renderer->sprite(), nullptr);
}

TEST_F(WaterTilesTest, SetTileWithAPieceSetsTheDrawnEntrysMaskEvenWhenTheSpriteIsKept) {
  engine::Sprite* a = MakeSprite("a");
  engine::Sprite* edgeMask = MakeSprite("edge");
  engine::Sprite* fallback = MakeSprite("fallback");
  TileConfig* config = TileConfig::Create("tiles");
  config->DefaultTile = fallback;
  TileSprite masked(a);
  masked.m_Mask = edgeMask;
  // Each rule stands for one case: a masked entry, an entry without a mask, no entries, and an
  // entry without a sprite. The neighbour values used below fit exactly one of them, or none for
  // 0.
  config->Rules = {Rule(255, 0, {masked}), Rule(TileRule::North, 0, {TileSprite(a)}), Rule(TileRule::East, 0),
                   Rule(TileRule::West, 0, {TileSprite(nullptr)})};
  GardenBuildingWater* water = MakePiece(Coords(), "");
  water->gameObject()->SetActive(true);
  auto* renderer = engine::GameObject::Create("tile")->AddComponent<engine::SpriteRenderer>();
  // The renderer already shows a, so the first call has no sprite to change and the mask must be
  // set independently of that.
  renderer->SetSprite(a);

  config->SetTile(255, renderer, water);
  EXPECT_EQ(renderer->sprite(), a);
  EXPECT_EQ(water->MaskName, "edge");
  // No mask sprite: the table's default mask.
  config->SetTile(TileRule::North, renderer, water);
  EXPECT_EQ(water->MaskName, "water_00_mask");
  // A rule without entries changes nothing.
  water->SetMaskName("edge");
  config->SetTile(TileRule::East, renderer, water);
  EXPECT_EQ(water->MaskName, "edge");
  EXPECT_EQ(renderer->sprite(), a);
  // An entry without a sprite switches the renderer off.
  config->SetTile(TileRule::West, renderer, water);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(renderer->sprite(), nullptr);
  // No rule: the default tile, the mask kept.
  config->SetTile(0, renderer, water);
  EXPECT_EQ(renderer->sprite(), fallback);
  EXPECT_EQ(water->MaskName, "water_00_mask");
}

TEST_F(WaterTilesTest, ForeachTileVisitsWaterCellsWithARuleInRowOrder) {
  TileConfig* config = TileConfig::Create("tiles");
  auto full = Rule(255, 0);
  auto edge = Rule(0, TileRule::South);
  config->Rules = {full, edge};
  // Eight cells are wet. The two in row 0 have the grid's edge to the south and (1, 2) has the dry
  // cell (0, 2), so these three fit the edge rule.
  config->SetGrids({{true, true, false}, {true, true, true}, {true, true, true}});
  std::vector<std::string> seen;
  config->ForeachTile([&](int32_t row, int32_t col, std::shared_ptr<TileRule> rule) {
    seen.push_back(std::to_string(row) + "," + std::to_string(col) + (rule == full ? "F" : "E"));
  });
  // Water to the south and not all around: no rule, skipped with an error.
  EXPECT_EQ(seen, (std::vector<std::string>{"0,0E", "0,1E", "1,2E"}));
  // The five other wet cells have water to the south but a dry or outside neighbour elsewhere;
  // even (1, 1) misses its south-east. Each logs one error, and the dry cell logs none.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 5u);
}

TEST_F(WaterTilesTest, ContainSpriteAndAddRule) {
  engine::Sprite* a = MakeSprite("a");
  TileConfig* config = TileConfig::Create("tiles");
  EXPECT_FALSE(config->ContainSprite(a));
  config->AddRule(a);
  ASSERT_EQ(config->Rules.size(), 1u);
  // Both masks start at 0, so a freshly added rule accepts every neighbour value until it is
  // edited, and its place in the list matters.
  EXPECT_EQ(config->Rules[0]->DirectArrow, 0);
  EXPECT_EQ(config->Rules[0]->DirectEmpty, 0);
  EXPECT_EQ(config->Rules[0]->m_Sprites[0].m_Mask.Get(), nullptr);
  EXPECT_TRUE(config->ContainSprite(a));
}

TEST_F(WaterTilesTest, TheIconCopiesTheLoneTileLookOnceAndNothingWithoutRules) {
  TileConfig* config = TileConfig::Create("tiles");
  EXPECT_EQ(config->GetIcon(), nullptr);
  engine::Sprite* first = MakeSprite("first", 2);
  // The sprite covers only the square from (1, 2) to (3, 4) of a larger sheet, so copying from the
  // sheet's corner would give the wrong pixels.
  engine::Texture2D* sheet = engine::Texture2D::Create(4, 4);
  sheet->SetPixel(1, 2, engine::Color(1, 0, 0, 1));
  engine::Sprite* lone = engine::Sprite::Create(sheet, engine::Rect(1, 2, 2, 2), engine::Vector2(0.5f, 0.5f));
  // The lone look stands second, so an icon taken simply from the first rule would show the wrong
  // sprite.
  config->Rules = {Rule(255, 0, {TileSprite(first)}), Rule(0, 90, {TileSprite(lone)})};
  engine::Texture2D* icon = config->GetIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 2);
  EXPECT_EQ(icon->height(), 2);
  // Pixel (1, 2) of the sheet becomes (0, 0) of the icon, as the sprite's origin is subtracted.
  EXPECT_EQ(icon->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(icon->uploadCount(), 1);
  EXPECT_EQ(config->GetIcon(), icon);
}

TEST_F(WaterTilesTest, AnIconSourceWithoutASpriteOrReadableTextureGivesNoneAndCachesNothing) {
  TileConfig* config = TileConfig::Create("tiles");
  config->Rules = {Rule(0, 90, {TileSprite(nullptr)})};
  EXPECT_EQ(config->GetIcon(), nullptr);
  engine::Sprite* locked = MakeSprite("locked");
  locked->texture()->SetReadable(false);
  config->Rules = {Rule(0, 90, {TileSprite(locked)})};
  EXPECT_EQ(config->GetIcon(), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 2u);
  // The same sprite works once its texture can be read, so the earlier failure must not have been
  // remembered as the icon.
  locked->texture()->SetReadable(true);
  EXPECT_NE(config->GetIcon(), nullptr);
}

TEST_F(WaterTilesTest, TheRuleTableReadsFromItsData) {
  TileConfig* config = TileConfig::FromJson("tiles", engine::Json::parse(R"({
    "DefaultMask": "m", "EnableMask": true,
    "Rules": [{"DirectArrow": 255, "DirectEmpty": 0, "m_Sprites": [{}, {}]}, {"DirectArrow": 2}]})"));
  EXPECT_EQ(config->DefaultMask, "m");
  EXPECT_TRUE(config->EnableMask);
  ASSERT_EQ(config->Rules.size(), 2u);
  EXPECT_EQ(config->Rules[0]->m_Sprites.size(), 2u);
  EXPECT_EQ(config->Rules[1]->DirectArrow, 2);
  EXPECT_EQ(TileConfig::Create("plain")->DefaultMask, "water_00_mask");
}

// --- the authoring tool -----------------------------------------------------------------

TEST(TileCreaterMaskTest, TheBlockMaskTestsTheFirstRowFirstAndASingleColumnIsTheFirst) {
  // i is the row and j the column, both from 0; row and col give the block's size.
  struct Case {
    int32_t i, j, row, col, mask;
  };
  // The mask depends on position alone: in a 3 by 3 block, (0, 1) has no south side and gets 1 + 2
  // + 4 + 8 + 16 = 31. In a single column the tile is both first and last, and first wins, so (1,
  // 0) of 3x1 gets 214 and not 107.
  for (const Case& c : {Case{0, 0, 1, 1, 22}, Case{0, 0, 3, 3, 22}, Case{0, 1, 3, 3, 31}, Case{0, 2, 3, 3, 11},
                        Case{1, 0, 3, 3, 214}, Case{1, 1, 3, 3, 255}, Case{1, 2, 3, 3, 107}, Case{2, 0, 3, 3, 208},
                        Case{2, 1, 3, 3, 248}, Case{2, 2, 3, 3, 104}, Case{1, 0, 3, 1, 214}, Case{2, 0, 3, 1, 208},
                        Case{0, 1, 1, 2, 11}}) {
    EXPECT_EQ(TileCreater::BlockMask(c.i, c.j, c.row, c.col), c.mask) << c.i << "," << c.j << " of " << c.row << "x" << c.col;
  }
}

class TileCreaterTest : public WaterTilesTest {
 protected:
  // The config starts without rules, so tiles are built and named but get no look until a test
  // adds a rule.
  TileCreater* MakeCreater(int32_t rows, int32_t cols) {
    auto* go = engine::GameObject::Create("pond");
    auto* creater = go->AddComponent<TileCreater>();
    // The tile's own object carries the sprite renderer and its child the water piece, so dressing
    // a tile has to reach both levels.
    creater->Template = engine::Asset::Create<engine::Template>("tile", engine::Json::parse(R"({
      "name": "tile", "components": [{"type": "SpriteRenderer"}],
      "children": [{"name": "water", "components": [{"type": "GardenBuildingWater", "DefaultMaskName": "water_00_mask"}]}]})"));
    creater->Config = TileConfig::Create("tiles");
    creater->Row = rows;
    creater->Col = cols;
    return creater;
  }
};

TEST_F(TileCreaterTest, AOneByOneBlockNamesItsTile22) {
  TileCreater* creater = MakeCreater(1, 1);
  creater->CreateTiles();
  ASSERT_NE(creater->root.Get(), nullptr);
  ASSERT_EQ(creater->root->ChildCount(), 1);
  engine::Transform* tile = creater->root->GetChild(0);
  EXPECT_EQ(tile->gameObject()->Name(), "[0-0]=>22");
  // A tile sits at the middle of its unit cell, column + 0.5 along x and row + 0.5 along z, raised
  // by 0.02.
  EXPECT_EQ(tile->LocalPosition(), engine::Vector3(0.5f, 0.02f, 0.5f));
}

TEST_F(TileCreaterTest, AThreeByThreeBlockCarriesTheBlockMasksAndIsDressed) {
  TileCreater* creater = MakeCreater(3, 3);
  engine::Sprite* look = MakeSprite("look");
  creater->Config->Rules = {Rule(0, 0, {TileSprite(look)})};
  creater->CreateTiles();
  std::vector<std::string> names;
  for (engine::Transform* t : creater->root->Children()) {
    names.push_back(t->gameObject()->Name());
    EXPECT_EQ(t->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite(), look);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"[0-0]=>22", "[0-1]=>31", "[0-2]=>11", "[1-0]=>214", "[1-1]=>255",
                                             "[1-2]=>107", "[2-0]=>208", "[2-1]=>248", "[2-2]=>104"}));
  // Children are stored row by row, so index 5 is row 1, column 2.
  EXPECT_EQ(creater->root->GetChild(5)->LocalPosition(), engine::Vector3(2.5f, 0.02f, 1.5f));
  // A second run replaces the block; clearing removes the root.
  creater->CreateTiles();
  // Exactly one child shows that the old root was removed before the new one was added; a second
  // root would make it two.
  EXPECT_EQ(creater->transform()->ChildCount(), 1);
  EXPECT_EQ(creater->root->ChildCount(), 9);
  creater->ClearTiles();
  EXPECT_EQ(creater->transform()->ChildCount(), 0);
  EXPECT_TRUE(creater->tileObjs.empty());
}

TEST_F(TileCreaterTest, ANonPositiveSizeIsRefusedAndALeftRootIsReportedAtStart) {
  TileCreater* creater = MakeCreater(0, 2);
  creater->CreateTiles();
  EXPECT_TRUE(m_log.Contains("行数和列表不能小于等于0"));
  EXPECT_EQ(creater->transform()->ChildCount(), 0);
  // A child named "root" is planted by hand, as a saved preview would leave it, because the
  // refused call built none.
  engine::GameObject::Create("root", creater->transform());
  // The check for a left root runs when the component starts, so a frame has to pass before the
  // message and the root reference appear.
  Step();
  EXPECT_TRUE(m_log.Contains("该家具存在root节点，该节点仅供预览使用，请删除再提交：pond"));
  EXPECT_NE(creater->root.Get(), nullptr);
}

}  // namespace
