// Content that carries an atlas description loads it and saves it unchanged.
#include <gtest/gtest.h>

#include "assets/AtlasHierarchy.h"
#include "common/EngineFixture.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"

using Lumora::GameFramework::AtlasHierarchy;

namespace {

// Builds a game object from a JSON tree holding an atlas description, checks the component's
// fields, then serializes the object and compares the atlas part with the input.
class AtlasHierarchyTest : public testing_support::EngineTest {};

TEST_F(AtlasHierarchyTest, TheAtlasDescriptionRoundTripsThroughATemplate) {
  // The tree names its component only by the string "AtlasHierarchy", so the type is registered
  // under that same name before the tree is instantiated.
  engine::ComponentRegistry::Register<AtlasHierarchy>("AtlasHierarchy");
  const engine::Json tree = engine::Json::parse(R"({
    "name": "Atlas", "active": true,
    "components": [{"type": "AtlasHierarchy", "id": 1, "atlas": {"material": null, "sprites": [
      {"sprite": null, "padding": [1, 2, 3, 4], "trim": true},
      {"sprite": null, "padding": [0, 0, 0, 0], "trim": false}]}}]})");
  engine::GameObject* go = engine::InstantiateTree(tree, nullptr);
  ASSERT_NE(go, nullptr);
  auto* hierarchy = go->GetComponent<AtlasHierarchy>();
  ASSERT_NE(hierarchy, nullptr);
  ASSERT_EQ(hierarchy->atlas.sprites.size(), 2u);
  // Four distinct paddings expose swapped components: [1, 2, 3, 4] fills x, y, z, w in order, so z
  // is 3.
  EXPECT_EQ(hierarchy->atlas.sprites[0].padding.z, 3.0f);
  EXPECT_TRUE(hierarchy->atlas.sprites[0].trim);
  EXPECT_FALSE(hierarchy->atlas.sprites[1].trim);

  const engine::Json saved = engine::SerializeTree(go);
  const engine::Json& atlas = saved["components"][0]["atlas"];
  // Compares the whole array, so the order of all four values must survive saving too.
  EXPECT_EQ(atlas["sprites"][0]["padding"], engine::Json::parse("[1, 2, 3, 4]"));
  EXPECT_EQ(atlas["sprites"][0]["trim"], true);
  EXPECT_TRUE(atlas["material"].is_null());
}

}  // namespace
