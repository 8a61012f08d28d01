#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/AtlasModule.h"
#include "assets/EmojiConfig.h"
#include "assets/LoadingFixture.h"
#include "boot/ModuleManager.h"
#include "core/ModuleBase.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmojiImage.h"
#include "ui/TextEx.h"
#include "ui/UIHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

EmojiConfig Config(std::vector<std::pair<std::string, engine::Vector4>> datas,
                   std::vector<std::pair<std::string, std::string>> custom = {}) {
  EmojiConfig cfg;
  for (auto& [name, rect] : datas) cfg.m_datas.push_back({name, rect});
  for (auto& [key, name] : custom) cfg.m_custom.push_back({key, name});
  return cfg;
}

void InitBoth(const EmojiConfig& cfg) {
  TextEx::InitEmjDic(cfg);
  EmojiImage::InitEmjDic(cfg);
}

class EmojiTest : public testing_support::CoreTest {
 protected:
  TextEx* NewText(float width = 400.0f, float height = 100.0f) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(Vector2(width, height));
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    text->m_supportEmoji = true;
    return text;
  }
  static std::vector<int> Positions(const TextEx* text) {
    std::vector<int> out;
    for (const auto& e : text->emojis()) out.push_back(e.pos);
    return out;
  }
};

TEST_F(EmojiTest, ConfiguredEmojiBecomePlaceholders) {
  const engine::Vector4 r(0.0f, 0.0f, 0.5f, 0.5f);
  struct Case {
    std::vector<std::string> names;
    std::string text;
    std::u16string shown;
    std::vector<int> positions;
  } cases[] = {
      {{"1f600"}, "a\U0001F600b", u"a\u2001b", {1}},
      {{"1f1fa_1f1f8"}, "\U0001F1FA\U0001F1F8!", u"\u2001!", {0}},       // a flag with a 4-unit entry
      {{"1f1fa", "1f1f8"}, "\U0001F1FA\U0001F1F8!", u"\u2001\u2001!", {0, 1}},  // with 2-unit entries
      {{"2764"}, "I \u2764 it", u"I \u2001 it", {2}},                    // one unit
      {{"1f600"}, "a\U0001F643b", u"ab", {}},                            // no entry: gone
      {{"1f600"}, "a\u00A9b\u2001", u"ab\u2001", {}},                    // an emoji unit without picture; the blank stays
      {{"1f600"}, "plain", u"plain", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, engine::Vector4>> datas;
    for (const std::string& n : c.names) datas.emplace_back(n, r);
    InitBoth(Config(datas));
    TextEx* text = NewText();
    text->SetText(c.text);
    EXPECT_EQ(text->shownText(), c.shown) << c.text;
    EXPECT_EQ(Positions(text), c.positions) << c.text;
    // The overlay child exists once a placeholder was made, and hides otherwise.
    EmojiImage* overlay = text->emojiImage();
    if (!c.positions.empty()) {
      ASSERT_NE(overlay, nullptr) << c.text;
      EXPECT_TRUE(overlay->gameObject()->activeSelf());
      EXPECT_EQ(overlay->gameObject()->Name(), "emoji");
      EXPECT_EQ(overlay->gameObject()->hideFlags(), engine::HideFlags::DontSaveInEditor);
      EXPECT_FALSE(overlay->raycastTarget());
    } else {
      EXPECT_EQ(overlay, nullptr) << c.text;
    }
  }
}

TEST_F(EmojiTest, TheOverlayIsHiddenNotDestroyedAndDrawsOverThePlaceholder) {
  InitBoth(Config({{"1f600", {0.0f, 0.5f, 0.5f, 1.0f}}, {"1f44d", {0.0f, 0.0f, 1.0f, 0.5f}}}));
  TextEx* text = NewText();
  text->SetText("ab\U0001F600c\U0001F44d");
  EmojiImage* overlay = text->emojiImage();
  ASSERT_NE(overlay, nullptr);
  engine::VertexHelper vh;
  text->PopulateMesh(vh);
  ASSERT_EQ(overlay->datas().size(), 2u);
  EXPECT_EQ(overlay->fontSize(), 20);
  // Each picture's left edge is the placeholder's pen position on the baseline.
  const auto& gen = text->cachedTextGenerator();
  const engine::TextCharInfo& blank = gen.characters()[2];
  EXPECT_NEAR(overlay->datas()[0].pos.x, blank.cursorPos.x, 0.001f);
  EXPECT_NEAR(overlay->datas()[0].pos.y, blank.cursorPos.y, 0.001f);
  EXPECT_EQ(overlay->datas()[1].emj, "1f44d");

  // The picture's quad: s wide, the wide one s x s/2, centred s/4 above.
  engine::VertexHelper pictures;
  overlay->PopulateMesh(pictures);
  ASSERT_EQ(pictures.currentVertCount(), 8);
  const auto& p = pictures.vertices();
  EXPECT_NEAR(p[2].position.x - p[0].position.x, 20.0f, 0.001f);
  EXPECT_NEAR(p[1].position.y - p[0].position.y, 20.0f, 0.001f);
  EXPECT_NEAR(p[6].position.x - p[4].position.x, 20.0f, 0.001f);
  EXPECT_NEAR(p[5].position.y - p[4].position.y, 10.0f, 0.001f);
  EXPECT_NEAR((p[4].position.y + p[5].position.y) / 2.0f, overlay->datas()[1].pos.y + 5.0f, 0.001f);
  EXPECT_EQ(p[1].uv0, Vector2(0.0f, 1.0f));  // (left, top) takes (xMin, yMax)

  text->SetText("no emoji now");
  EXPECT_EQ(text->emojiImage(), overlay);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  text->SetText("\U0001F600 again");
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
}

TEST_F(EmojiTest, CustomCodesExpandBeforeThePlaceholders) {
  InitBoth(Config({{"1f604", {0, 0, 1, 1}}}, {{"smile", "1f604"}, {"lol", "1f923"}}));
  TextEx* text = NewText();
  text->SetText("hi <smile> <lol>!");
  EXPECT_EQ(text->shownText(), u"hi \u2001 !");  // <lol> has no picture: its emoji is dropped
  ASSERT_EQ(text->emojis().size(), 1u);
  EXPECT_EQ(text->emojis()[0].emj, "1f604");
  // Without emoji support the codes stay.
  TextEx* plain = NewText();
  plain->m_supportEmoji = false;
  plain->SetText("hi <smile>");
  EXPECT_EQ(plain->text(), "hi <smile>");
}

TEST_F(EmojiTest, EliminateRemovesEveryEmojiAndKeepsOtherTexts) {
  InitBoth(Config({{"1f600", {0, 0, 1, 1}}, {"1f1fa_1f1f8", {0, 0, 1, 1}}}));
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\U0001F600b", "ab"},
      {"a\U0001F643b", "ab"},  // no picture: gone as well
      {"\U0001F1FA\U0001F1F8x", "x"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextEx::EliminateEmj(c.in), c.out) << c.in;
  bool picture = false;
  int length = 0;
  const std::u16string flag = u"\U0001F1FA\U0001F1F8";
  EXPECT_TRUE(TextEx::CheckEmj(flag, 0, picture, length));
  EXPECT_TRUE(picture);
  EXPECT_EQ(length, 4);
  EXPECT_TRUE(TextEx::CheckEmj(flag, 3, picture, length));  // a lone trailing surrogate
  EXPECT_FALSE(picture);
  EXPECT_EQ(length, 1);
  EXPECT_FALSE(TextEx::CheckEmj(flag, 4, picture, length));
  EXPECT_EQ(UIHelper::FormatStringNoEmoji("a\U0001F600\u00A9b"), "ab");
}

TEST_F(EmojiTest, CodePointNamesConvert) {
  EXPECT_EQ(TextEx::GetConvertedString("1f600"), u"\U0001F600");
  EXPECT_EQ(TextEx::GetConvertedString("1f1fa_1f1f8"), u"\U0001F1FA\U0001F1F8");
  EXPECT_EQ(TextEx::GetConvertedString("2764_FE0F"), u"\u2764\uFE0F");
  for (const char* bad : {"smile", "", "1f600_", "_", "110000", "d800", "12 4"}) {
    EXPECT_THROW(TextEx::GetConvertedString(bad), std::invalid_argument) << bad;
  }
}

// A bad entry costs only itself: the first entry of a key wins in both
// tables and the rest loads.
TEST_F(EmojiTest, DuplicateAndNonHexadecimalEntriesAreSkipped) {
  const EmojiConfig cfg = Config({{"1f600", {0, 0, 0.5f, 0.5f}},
                                  {"smile", {0, 0, 1, 1}},
                                  {"1f600", {0.5f, 0.5f, 1, 1}},
                                  {"1f44d", {0, 0.5f, 0.5f, 1}}},
                                 {{"a", "1f600"}, {"b", "zz"}, {"a", "1f44d"}, {"c", "1f44d"}});
  InitBoth(cfg);
  EXPECT_EQ(TextEx::EmjRectDic.size(), 2u);
  EXPECT_EQ(TextEx::EmjRectDic.at(u"\U0001F600"), "1f600");
  EXPECT_EQ(TextEx::EmjRectDic.at(u"\U0001F44D"), "1f44d");
  ASSERT_EQ(TextEx::customEmoji.size(), 2u);
  EXPECT_EQ(TextEx::customEmoji[0].first, u"<a>");
  EXPECT_EQ(TextEx::customEmoji[0].second, u"\U0001F600");
  EXPECT_EQ(TextEx::customEmoji[1].first, u"<c>");
  EXPECT_EQ(EmojiImage::EmjRectDic.at("1f600").z, 0.5f);  // the first entry, not the last
  EXPECT_EQ(EmojiImage::EmjRectDic.count("1f44d"), 1u);
  EXPECT_GE(m_log.Count(engine::LogType::Error), 3u);
}

TEST_F(EmojiTest, ClampTextCutsToTheControlsWidth) {
  TextEx* text = NewText(120.0f, 30.0f);
  const UIHelper::Style style{text->font(), text->fontSize(), engine::FontStyle::Normal};
  // Fits: itself, no suffix.
  EXPECT_EQ(UIHelper::ClampText(text, "Short", false, "..."), "Short");
  engine::Random::InitState(7);
  const std::string name = "A rather long player name";
  const std::string cut = UIHelper::ClampText(text, name, false, "...");
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  const std::string prefix = cut.substr(0, cut.size() - 3);
  EXPECT_EQ(name.rfind(prefix, 0), 0u) << cut;
  const float available = 120.0f - 10.0f - UIHelper::GetWidth(std::string("..."), &style);
  EXPECT_LT(UIHelper::GetWidth(prefix, &style), available);
  // One more character would have reached the limit.
  EXPECT_GE(UIHelper::GetWidth(name.substr(0, prefix.size() + 1), &style), available);
  // Right to left: the suffix first, the end of the text kept.
  const std::string rtl = UIHelper::ClampText(text, name, true, "...");
  EXPECT_EQ(rtl.substr(0, 3), "...");
  EXPECT_EQ(name.substr(name.size() - (rtl.size() - 3)), rtl.substr(3));

  // Narrower than the margin and the suffix: the suffix alone.
  TextEx* none = NewText(0.0f, 30.0f);
  EXPECT_EQ(UIHelper::ClampText(none, name, false, "..."), "...");
  EXPECT_EQ(UIHelper::ClampText(none, name, true, "..."), "...");
  // A sample of zero width (spaces are measured, but zero-width units are not).
  EXPECT_EQ(UIHelper::ClampText(none, "\u200B\u200B\u200B", false, "~"), "~");
}

TEST_F(EmojiTest, EmojiRangesAndMarkup) {
  EXPECT_TRUE(UIHelper::IsIn(5, 5, 5));
  EXPECT_FALSE(UIHelper::IsIn(6, 5, 5));
  struct Case {
    int c;
    bool emoji;
  } cases[] = {{0x2600, true},  {0x27BF, true},  {0x27C0, false}, {0xA9, true},    {0xAA, false},
               {0x2001, false}, {0x200B, true},  {0x200F, true},  {0x2010, false}, {0x2116, false},
               {0x2117, true},  {0xD800, true},  {0xDFFF, true},  {0xE000, true},  {0xF8FF, true},
               {0xF900, false}, {0xFE0F, true},  {0x10000, true}, {'a', false},    {0x3030, true},
               {0x25B6, true},  {0x25B7, false}, {0x2B00, true},  {0x2C00, false}, {0x2065, true}};
  for (const Case& c : cases) EXPECT_EQ(UIHelper::isEmojiCharacter(c.c), c.emoji) << std::hex << c.c;

  EXPECT_EQ(UIHelper::SetColor("a b a", "a", "red"), "<color=red>a</color> b <color=red>a</color>");
  EXPECT_FALSE(UIHelper::SetColor("a b a", "c", "red"));
  EXPECT_FALSE(UIHelper::SetColor("a b a", "", "red"));
  EXPECT_FALSE(UIHelper::SetColor("a b a", "a", ""));
  TextEx* text = NewText();
  text->SetText("go home");
  EXPECT_EQ(UIHelper::SetLink(text, "home", "#00f", "town_1"), "go <hyl>town_1 <color=#00f>home</color></hyl>");
  // The link markup has no "=": a text with links shows it as written.
  text->supportHyperLink = true;
  text->SetText(*UIHelper::SetLink(text, "home", "#00f", "town_1"));
  EXPECT_TRUE(text->hyperlinks().empty());
}

// The atlas module hands a configuration with bad entries over and the
// modules after it still initialise.
class EmojiModuleTest : public loading_testing::LoadingTest {};

class AfterAtlas : public ModuleBase<AfterAtlas> {
 public:
  static constexpr std::string_view kFullName = "Test.AfterAtlas";
  std::string_view FullTypeName() const override { return kFullName; }
};

TEST_F(EmojiModuleTest, ABadConfigurationDoesNotStopTheModules) {
  AddBundle("cfg", {{"config/EmojiConfig.asset",
                     R"({"m_datas": [{"m_name": "1f600", "m_rect": [0, 0, 1, 1]},
                                     {"m_name": "1f600", "m_rect": [0, 0, 0.5, 0.5]},
                                     {"m_name": "not-hex", "m_rect": [0, 0, 1, 1]},
                                     {"m_name": "1f44d", "m_rect": [0, 0, 1, 1]}],
                        "m_custom": [{"m_key": "x", "m_name": "q"}, {"m_key": "ok", "m_name": "1f44d"}]})"}});
  Publish();
  ModuleManager::Instance().Add<AtlasModule>(true);
  ModuleManager::Instance().Add<AfterAtlas>(true);
  ModuleManager::Instance().Init();
  ASSERT_NE(AfterAtlas::Instance(), nullptr);
  EXPECT_TRUE(AfterAtlas::Instance()->IsInit());
  EXPECT_EQ(TextEx::EmjRectDic.size(), 2u);
  EXPECT_EQ(TextEx::customEmoji.size(), 1u);
  EXPECT_EQ(EmojiImage::EmjRectDic.size(), 3u);  // names need not be code points here
  EXPECT_EQ(EmojiImage::EmjRectDic.at("1f600").z, 1.0f);
}

}  // namespace
