#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "common/EngineFixture.h"
#include "common/ProcessReset.h"
#include "core/CultureInfo.h"
#include "core/CurrencyHelper.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/LanguageDef.h"
#include "core/Util.h"
#include "engine/MathTestUtil.h"
#include "engine/Matrix4x4.h"

namespace {

using namespace Lumora::GameFramework;

class NumberFormattingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetClientProcess(); }
  void TearDown() override { testing_support::ResetClientProcess(); }
  testing_support::LogCapture log;
};

TEST_F(NumberFormattingTest, FormatNumGroupsWithTheLanguagesSeparator) {
  struct Case {
    const char* language;
    int64_t number;
    const char* text;
  };
  const Case cases[] = {
      {"en", 7, "7"},
      {"en", 99, "99"},
      {"en", 100, "100"},
      {"en", 999, "999"},
      {"en", 1234, "1,234"},
      {"en", 1234567, "1,234,567"},
      {"fr", 1234, "1 234"},
      {"fr", 1234567, "1 234 567"},
      {"ru", 12345, "12 345"},
      {"de", 123456789, "123.456.789"},
      {"pt", 1000, "1.000"},
      {"xx", 1234567, "1,234,567"},  // a language without an entry groups with ","
      {"en", 0, "0"},
      {"en", -5, "-5"},
      {"en", -123, "-123"},
      {"en", -1234, "-1,234"},
      {"fr", -123456, "-123 456"},
      {"en", INT64_MAX, "9,223,372,036,854,775,807"},
      {"en", INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    GameConfig::Language = c.language;
    EXPECT_EQ(Util::FormatNum(c.number), c.text) << c.language << " " << c.number;
  }
}

TEST_F(NumberFormattingTest, FormatNumReusesTheCallersBuilder) {
  GameConfig::Language = "en";
  std::string builder = "old text";
  builder.reserve(64);
  const char* storage = builder.data();
  EXPECT_EQ(Util::FormatNum(1234567, &builder), "1,234,567");
  EXPECT_EQ(builder, "1,234,567");
  EXPECT_EQ(builder.data(), storage);
  builder = "kept";
  EXPECT_EQ(Util::FormatNum(42, &builder), "42");
  EXPECT_EQ(builder, "kept");  // short texts leave it alone
}

TEST_F(NumberFormattingTest, FormatDecimalRoundsTiesAwayFromZero) {
  struct Case {
    const char* language;
    double number;
    int count;
    const char* text;
  };
  const Case cases[] = {
      {"en", 2.5, 1, "2.5"},
      {"de", 2.5, 1, "2,5"},
      {"es", 1234.5, 2, "1234,50"},  // no grouping
      {"fr", 2.5, 1, "2.5"},         // a space-separated language keeps the point
      {"en", 2.5, 0, "3"},           // exact ties go away from zero
      {"en", 0.125, 2, "0.13"},
      {"en", 0.25, 1, "0.3"},
      {"en", -2.5, 0, "-3"},
      {"en", 9.5, 0, "10"},
      {"en", 99.95, 1, "100.0"},     // 99.9500000000000028: above the tie
      {"en", 1.005, 2, "1.00"},      // 1.00499999999999989: below it
      {"en", 2.675, 2, "2.67"},
      {"en", 0.0, 2, "0.00"},
      {"en", 1e20, 1, "100000000000000000000.0"},
      {"en", 1.0 / 3, 4, "0.3333"},
      {"en", 7.0, 0, "7"},
  };
  for (const Case& c : cases) {
    GameConfig::Language = c.language;
    EXPECT_EQ(Util::FormatDecimal(c.number, c.count), c.text) << c.number << " f" << c.count;
  }
}

TEST_F(NumberFormattingTest, ConvertNumAbbreviatesByCutting) {
  struct Case {
    int64_t number;
    const char* text;
  };
  GameConfig::Language = "en";
  const Case cases[] = {
      {999, "999"},
      {1000, "1.0K"},
      {1999, "1.9K"},
      {999999, "999.9K"},
      {1000000, "1.0M"},
      {2500000000, "2.5B"},
      {1000000000000000, "1000.0T"},
      {1000000000000001, "1000000000000001"},
      {-5000, "-5000"},
      {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Util::ConvertNum(c.number), c.text) << c.number;
  GameConfig::Language = "de";
  EXPECT_EQ(Util::ConvertNum(int64_t{1500}), "1,5K");
}

TEST_F(NumberFormattingTest, ConvertNumReadsAbbreviationsBack) {
  GameConfig::Language = "en";
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.9K", 1900},  {"2.5K", 2500}, {"1.2M", 1200000}, {"abc", 0},      {"300", 300},
      {"3B", 3e9},     {"1T", 1e12},   {" 1,200 ", 1200},  {"-2.5K", -2500}, {"1e3", 1000},
      {"1KM", 1000},   // removals add up: without M "1K" does not parse, without K too it does
      {"K", 0},        {"", 0},        {".5K", 500},       {"1.2.3K", 0},    {"1k", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Util::ConvertNum(std::string_view(c.text)), c.value) << c.text;
  EXPECT_TRUE(std::isinf(Util::ConvertNum(std::string_view("1e999"))));
  EXPECT_TRUE(std::isnan(Util::ConvertNum(std::string_view("NaN"))));
}

TEST_F(NumberFormattingTest, ClearSignRemovesTheSeparator) {
  GameConfig::Language = "fr";
  EXPECT_EQ(Util::ClearSign("1 234 567"), "1234567");
  GameConfig::Language = "de";
  EXPECT_EQ(Util::ClearSign("1.234,5"), "1234,5");
  GameConfig::Language = "en";
  EXPECT_EQ(Util::ClearSign("1,234,567"), "1234567");
  EXPECT_EQ(Util::ClearSign(""), "");
}

TEST_F(NumberFormattingTest, CulturesOfTheLanguages) {
  EXPECT_EQ(LanguageDef::CultureDic().size(), 13u);
  EXPECT_EQ(LanguageDef::CultureDic()[3].first, "zh_tw");
  EXPECT_EQ(LanguageDef::GetLanguageCulture("zh_tw").Name(), "zh-Hant");
  EXPECT_EQ(LanguageDef::GetLanguageCulture("arab").Name(), "ar");
  EXPECT_TRUE(LanguageDef::GetLanguageCulture("pt").IsInvariant());  // in the separator table only
  EXPECT_TRUE(LanguageDef::GetLanguageCulture("").IsInvariant());
  GameConfig::Language = "fr";
  EXPECT_EQ(LanguageDef::GetCurLanguageCulture().Name(), "fr");
}

TEST_F(NumberFormattingTest, NumberFormatNFollowsTheCulture) {
  const CultureInfo& inv = CultureInfo::InvariantCulture();
  EXPECT_EQ(inv.FormatNumber(1234.5), "1,234.50");
  EXPECT_EQ(inv.FormatNumber(0.125), "0.13");
  EXPECT_EQ(inv.FormatNumber(-1234567.891, 1), "-1,234,567.9");
  EXPECT_EQ(inv.FormatNumber(12.5f, 0), "13");
  EXPECT_EQ(inv.FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(inv.FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(LanguageDef::GetLanguageCulture("en").FormatNumber(1234.5), "1,234.50");
  EXPECT_EQ(LanguageDef::GetLanguageCulture("de").FormatNumber(1234567.25), "1.234.567,25");
  // French groups with the culture's own space (a no-break space in current data).
  const std::string fr = LanguageDef::GetLanguageCulture("fr").FormatNumber(1234.5);
  EXPECT_TRUE(std::regex_match(fr, std::regex("1(\\s|\xC2\xA0|\xE2\x80\xAF)234,50"))) << fr;
}

TEST_F(NumberFormattingTest, UsdPriceUsesAUsDollarCulture) {
  std::string price;
  EXPECT_TRUE(CurrencyHelper::GetPriceByCurrencyCode(499, "USD", price));
  EXPECT_NE(price.find('$'), std::string::npos) << price;
  EXPECT_TRUE(std::regex_search(price, std::regex("499[.,]00"))) << price;
  const auto* lists = CurrencyHelper::Currency2CultureListDic();
  ASSERT_NE(lists, nullptr);
  ASSERT_TRUE(lists->contains("USD"));
  EXPECT_GT(lists->at("USD").size(), 1u);
  // The table holds the last culture listed for the currency.
  EXPECT_EQ(CurrencyHelper::Currency2CultureDic()->at("USD"), lists->at("USD").back());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(NumberFormattingTest, EuroPriceInTheFrenchFormatOnceSet) {
  CurrencyHelper::SetCultureToCurrencyDic("EUR", "fr-FR");
  std::string price;
  EXPECT_TRUE(CurrencyHelper::GetPriceByCurrencyCode(1499, "EUR", price));
  EXPECT_TRUE(std::regex_match(price, std::regex("1(\\s|\xC2\xA0|\xE2\x80\xAF)499,00(\\s|\xC2\xA0|\xE2\x80\xAF)€")))
      << price;
}

TEST_F(NumberFormattingTest, UnknownCurrencyLogsAndUsesTheLanguagesCulture) {
  GameConfig::Language = "pt";  // no culture: the invariant one
  Debuger::LogLevel = Debuger::Level::LOG;
  std::string price;
  EXPECT_FALSE(CurrencyHelper::GetPriceByCurrencyCode(499, "XQQ", price));
  EXPECT_EQ(price, "¤499.00");
  ASSERT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_EQ(log.Messages(engine::LogType::Error)[0], "GetPriceByCurrencyCode->Error:XQQ");
  EXPECT_EQ(CultureInfo::InvariantCulture().FormatCurrency(-1234.5), "(¤1,234.50)");
}

TEST(UtilMatrixTest, TrsMatchesTheEnginesMatrix) {
  using engine::Matrix4x4;
  using engine::Quaternion;
  using engine::Vector3;
  const Vector3 p(1, -2, 3);
  const Quaternion q = Quaternion::Euler(30, 45, 60);
  const Vector3 s(2, 0.5f, 3);
  Matrix4x4 m = Matrix4x4::Zero();
  Util::SetTRS(m, p, q, s);
  const Matrix4x4 expected = Matrix4x4::TRS(p, q, s);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;

  // Rotation alone leaves the translation column.
  Matrix4x4 r = Matrix4x4::Identity();
  r.m03 = 7;
  Util::SetMatrixRotation(r, q);
  EXPECT_EQ(r.m03, 7);
  const Matrix4x4 rot = Matrix4x4::Rotate(q);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) EXPECT_NEAR(r(row, col), rot(row, col), 1e-5f);
}

TEST(UtilMatrixTest, HorizontalTrsSkipsTheZeroTermsAndTheZScale) {
  using engine::Matrix4x4;
  using engine::Quaternion;
  using engine::Vector3;
  const Quaternion q = Quaternion::Euler(0, 70, 0);
  const Vector3 p(4, 5, 6);
  const Vector3 s(2, 3, 9);
  Matrix4x4 m = Matrix4x4::Identity();
  for (int frame = 0; frame < 2; ++frame) Util::SetTRSHorizontal(m, p, q, s);  // reused every frame
  const Matrix4x4 expected = Matrix4x4::TRS(p, q, Vector3(s.x, s.y, 1));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;
}

}  // namespace
