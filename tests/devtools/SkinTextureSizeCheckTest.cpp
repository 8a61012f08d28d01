// The collected-texture list: current entry, selection and its textures.
#include "devtools/SkinTextureSizeCheck.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"

namespace {

using Lumora::GameFramework::SkinTextureSizeCheck;

class SkinTextureSizeCheckTest : public testing_support::CoreTest {};

TEST_F(SkinTextureSizeCheckTest, TheCurrentEntryAndTheSelectionFollowTheList) {
  auto* check = engine::GameObject::Create("Check")->AddComponent<SkinTextureSizeCheck>();
  EXPECT_EQ(check->CurrentTexture(), nullptr);
  engine::Texture2D* a = engine::Texture2D::Create(4, 4);
  engine::Texture2D* b = engine::Texture2D::Create(8, 8);
  check->collectedTextures = {{a, {256, 256}}, {b, {512, 128}}};
  EXPECT_EQ(check->CurrentTexture(), a);

  testing_support::LogCapture log;
  check->SetCurrentTextureByIndex(1);
  EXPECT_EQ(check->CurrentTexture(), b);
  for (const int bad : {-1, 2}) {
    check->SetCurrentTextureByIndex(bad);
    EXPECT_EQ(check->currentTextureIndex, 1);
  }
  EXPECT_EQ(log.Messages(engine::LogType::Warning),
            (std::vector<std::string>{"Invalid texture index", "Invalid texture index"}));

  check->ToggleTextureSelection(1);
  check->ToggleTextureSelection(7);  // outside the list: kept, but yields nothing
  check->ToggleTextureSelection(0);
  EXPECT_TRUE(check->IsTextureSelected(7));
  EXPECT_EQ(check->GetSelectedTextures(), (std::vector<engine::Texture2D*>{a, b}));
  check->ToggleTextureSelection(0);
  EXPECT_FALSE(check->IsTextureSelected(0));
  EXPECT_EQ(check->GetSelectedTextures(), (std::vector<engine::Texture2D*>{b}));
}

}  // namespace
