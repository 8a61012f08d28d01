// The launch strings: the file format, the fallback to English and missing keys.
#include <gtest/gtest.h>

#include "assets/config/LaunchLanguage.h"
#include "core/GameConfig.h"
#include "ui/ViewFixture.h"

namespace view_testing {
namespace {

// Publishes a small bundle of language files and checks how their text becomes the static
// key-to-string table that lookups read. Tests fill that table either directly with ParseText or
// through InitLanguage, which goes by GameConfig::Language, so the language must be set before the
// call. The table outlives a single parse, so a test that parses several texts clears it in
// between.
class LaunchLanguageTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Each file serves one case: "fr" has no line with an equals sign, so it yields no entries,
    // and "de" lacks lang_retry, which shows whether English fills gaps.
    AddBundle("launch_language", {{"config/Language/en.txt", "lang_tip = Notice\nlang_retry = Retry\n"},
                                  {"config/Language/fr.txt", "pas de signe\r\nencore rien\r\n"},
                                  {"config/Language/de.txt", "lang_tip = Hinweis\n"}});
    PublishAll();
  }
};

TEST_F(LaunchLanguageTest, TheFileFormat) {
  struct Case {
    const char* text;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"a = b = c", "a", "b = c"},                       // split at the first "="
      {"  spaced   =   text  \t", "spaced", "text"},     // both sides trimmed
      {"two = one\\ntwo", "two", "one\ntwo"},            // backslash-n is a line break
      {"k = first\nk = second", "k", "second"},          // later lines win
      {"x = 1\r\ny = 2\rz = 3\n\n\n", "z", "3"},         // the three endings, blank lines
      {"empty =", "empty", ""},
      {"=orphan", "", "orphan"},
  };
  for (const Case& c : cases) {
    LaunchLanguage::Clear();
    LaunchLanguage::ParseText(c.text);
    EXPECT_EQ(LaunchLanguage::GetLanguageStr(c.key), c.expected) << c.text;
  }
  // The count proves that a lone \r ends a line: otherwise "y = 2\rz = 3" would be one entry and
  // the size 2.
  LaunchLanguage::Clear();
  LaunchLanguage::ParseText("x = 1\r\ny = 2\rz = 3\n");
  EXPECT_EQ(LaunchLanguage::Table().size(), 3u);
}

TEST_F(LaunchLanguageTest, ALineWithoutEqualsIsAnErrorAndSkipped) {
  m_log.Clear();
  LaunchLanguage::ParseText("good = yes\n  no equals here  \n");
  EXPECT_EQ(LaunchLanguage::Table().size(), 1u);
  // The text follows the colon directly, so the line's leading spaces are gone before it is
  // logged.
  EXPECT_TRUE(m_log.Contains("系统级多语言错误：no equals here"));
}

TEST_F(LaunchLanguageTest, TheCurrentLanguageIsLoadedAndUnknownKeysReadEmpty) {
  GameConfig::Language = "de";
  LaunchLanguage::InitLanguage();
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_tip"), "Hinweis");
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_retry"), "") << "no mixing with English";
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("no_such_key"), "");
}

TEST_F(LaunchLanguageTest, OnlyMalformedLinesOrNoFileFallBackToEnglish) {
  m_log.Clear();
  GameConfig::Language = "fr";
  LaunchLanguage::InitLanguage();
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_tip"), "Notice");
  // Exactly two: each \r\n counts as one line end, and loading the English file adds no error.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u) << "one error per malformed line";

  GameConfig::Language = "xx";
  LaunchLanguage::InitLanguage();
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("lang_retry"), "Retry");
}

TEST_F(LaunchLanguageTest, InitLanguageEmptiesTheTableFirst) {
  // The "de" file has no such key, so a leftover entry would show in the lookup.
  LaunchLanguage::ParseText("stale = old\n");
  GameConfig::Language = "de";
  LaunchLanguage::InitLanguage();
  EXPECT_EQ(LaunchLanguage::GetLanguageStr("stale"), "");
}

}  // namespace
}  // namespace view_testing
