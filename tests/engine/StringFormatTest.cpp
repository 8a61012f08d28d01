// Tests of .NET-style formatting: composite items (index, alignment, format string, brace
// escapes, errors) and the invariant-culture results of standard and custom numeric formats,
// checked against what .NET Core 3.0+ writes, including its rounding of floating values.
#include "engine/StringFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Case {
  FormatArg value;
  const char* format;
  const char* expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(FormatValue(c.value, c.format), c.expected) << "format \"" << c.format << "\"";
  }
}

struct Point {
  int x = 0, y = 0;
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// --- Composite formatting -----------------------------------------------------------------

TEST(StringFormatTest, FormatsTheItemsTheClientUses) {
  const DateTime t = DateTime::FromParts(2024, 3, 9, 14, 5, 7, 42);
  EXPECT_EQ(StringFormat("{0:x2}", 10), "0a");
  EXPECT_EQ(StringFormat("{0:x2}", 4096), "1000");
  EXPECT_EQ(StringFormat("{0:d2}", 5), "05");
  EXPECT_EQ(StringFormat("{0:d2}:{1:d2}:{2:d2}", 1, 2, 34), "01:02:34");
  EXPECT_EQ(StringFormat("{0}{1}{2:00}", "a", "b", 7), "ab07");
  EXPECT_EQ(StringFormat("{0}: {1:F3} s", "load", 1.23456), "load: 1.235 s");
  EXPECT_EQ(StringFormat("{0}/download_{1:yyyyMMdd_HHmmss}.txt", "/data", t),
            "/data/download_20240309_140507.txt");
  EXPECT_EQ(StringFormat("{0,-8}|", "ab"), "ab      |");
  EXPECT_EQ(StringFormat("[{0}] {1}", "14:05:07.042", "ready"), "[14:05:07.042] ready");
  EXPECT_EQ(StringFormat("get\xE9\x9B\x86\xE5\x90\x88\xE8\xB6\x8A\xE7\x95\x8C:{0}>={1}", 5, 3),
            "get\xE9\x9B\x86\xE5\x90\x88\xE8\xB6\x8A\xE7\x95\x8C:5>=3");
}

TEST(StringFormatTest, PlacesArgumentsByIndexAndCopiesTextAround) {
  EXPECT_EQ(StringFormat("{1}:{0}", "05", "07"), "07:05");
  EXPECT_EQ(StringFormat("<{0}{0}>", "ab"), "<abab>");
  EXPECT_EQ(StringFormat("no items"), "no items");
  EXPECT_EQ(StringFormat("{0}", ""), "");
  EXPECT_EQ(StringFormat("{0}", nullptr), "");
  EXPECT_EQ(StringFormat("{0}", static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(StringFormat("{0:}", 1.5), "1.5");
  // Extra arguments are fine; spaces may follow the index and surround the alignment.
  EXPECT_EQ(StringFormat("{0 ,-3 :x}|", 10, "unused"), "a  |");
}

TEST(StringFormatTest, BraceEscapes) {
  EXPECT_EQ(StringFormat("{{0}}", 5), "{0}");
  EXPECT_EQ(StringFormat("{{{0}}}", 5), "{5}");
  EXPECT_EQ(StringFormat("a}}b{{c"), "a}b{c");
}

TEST(StringFormatTest, AlignmentCountsUtf16Units) {
  EXPECT_EQ(StringFormat("{0,5}|", 42), "   42|");
  EXPECT_EQ(StringFormat("{0,-5}|", 42), "42   |");
  EXPECT_EQ(StringFormat("{0,2}|", "toolong"), "toolong|");
  EXPECT_EQ(StringFormat("{0,0}|", "x"), "x|");
  // "中" is one unit, U+1F600 two.
  EXPECT_EQ(StringFormat("{0,3}|", "\xE4\xB8\xAD"), "  \xE4\xB8\xAD|");
  EXPECT_EQ(StringFormat("{0,-3}|", "\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80 |");
  EXPECT_EQ(StringFormat("{0,8:F2}|{1,-6:x4}|", -3.14159, 255), "   -3.14|00ff  |");
}

TEST(StringFormatTest, MalformedFormatsThrow) {
  const std::vector<const char*> bad = {
      "{0",     "{",      "{0:x2",   "}",       "a}b",    "{x}",      "{-1}",  "{ 0}",
      "{0,}",   "{0,x}",  "{0:{}",   "{0 x}",   "{0,-}",  "{1000000}", "{0,1000000}",
  };
  for (const char* format : bad) {
    EXPECT_THROW(StringFormat(format, 1), FormatError) << format;
  }
  try {
    StringFormat("value {0", 1);
    FAIL() << "no error";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("\"value {0\""), std::string::npos) << e.what();
  }
}

TEST(StringFormatTest, IndexOutOfRangeThrows) {
  EXPECT_THROW(StringFormat("{1}", 1), FormatError);
  EXPECT_THROW(StringFormat("{0}"), FormatError);
  EXPECT_THROW(StringFormat("{2}", {FormatArg(1), FormatArg(2)}), FormatError);
  try {
    StringFormat("{0}:{3}", 1, 2);
    FAIL() << "no error";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("Index (zero based)"), std::string::npos) << e.what();
  }
}

TEST(StringFormatTest, BadFormatStringOfAnArgumentThrows) {
  EXPECT_THROW(StringFormat("{0:D2}", 1.5), FormatError);
  EXPECT_THROW(StringFormat("{0:Q}", DateTime::FromParts(2024, 1, 1)), FormatError);
}

TEST(StringFormatTest, ListSpanAndVariadicFormsAgree) {
  const std::string expected = "7 and 2.5 and x";
  EXPECT_EQ(StringFormat("{0} and {1} and {2}", 7, 2.5, "x"), expected);
  EXPECT_EQ(StringFormat("{0} and {1} and {2}", {7, 2.5, "x"}), expected);
  const std::vector<FormatArg> args = {7, 2.5, "x"};
  EXPECT_EQ(StringFormat("{0} and {1} and {2}", std::span<const FormatArg>(args)), expected);

  std::string out = "prefix ";
  AppendFormat(out, "{0}-{1}", {1, 2});
  AppendFormat(out, "/{0}", std::span<const FormatArg>(args));
  EXPECT_EQ(out, "prefix 1-2/7");
}

TEST(StringFormatTest, OwnedTextSurvivesCopiesAndMoves) {
  std::vector<FormatArg> args;
  for (int i = 0; i < 20; ++i) args.emplace_back(std::string(30, static_cast<char>('a' + i)));
  args.emplace_back(Point{1, -2});
  const std::vector<FormatArg> copy = args;
  EXPECT_EQ(copy[0].Text(), std::string(30, 'a'));
  EXPECT_EQ(copy[19].Text(), std::string(30, 't'));
  EXPECT_EQ(StringFormat("{20}", std::span<const FormatArg>(copy)), "(1, -2)");
}

// --- Values that ignore or take a format --------------------------------------------------

TEST(StringFormatTest, TextBoolCharactersAndToStringTypes) {
  ExpectAll({
      {true, "", "True"},
      {false, "x2", "False"},
      {std::string("hi"), "F2", "hi"},
      {std::string_view("view"), "", "view"},
      {'A', "", "A"},
      {U'\u4E2D', "", "\xE4\xB8\xAD"},
      {Point{3, 4}, "", "(3, 4)"},
      {DateTime::FromParts(2024, 3, 9, 14, 5, 7), "", "03/09/2024 14:05:07"},
      {DateTime::FromParts(2024, 3, 9, 14, 5, 7, 42), "HH:mm:ss.fff", "14:05:07.042"},
  });
}

// --- Integers -----------------------------------------------------------------------------

TEST(StringFormatTest, IntegerStandardFormats) {
  ExpectAll({
      {0, "", "0"},
      {-2147483647 - 1, "", "-2147483648"},
      {std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
      {std::numeric_limits<uint64_t>::max(), "", "18446744073709551615"},
      {0, "D3", "000"},
      {-7, "D3", "-007"},
      {12345, "D2", "12345"},
      {12345, "G", "12345"},
      {12345, "G0", "12345"},
      {123456789, "G7", "1.234568E+08"},
      {125, "G2", "1.3E+02"},  // integers round half up
      {1000, "R", "1000"},
      {5, "F", "5.00"},
      {-5, "F1", "-5.0"},
      {1234567, "N0", "1,234,567"},
      {-1234567, "N", "-1,234,567.00"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {12345, "E", "1.234500E+004"},
      {125, "E1", "1.3E+002"},
      {0, "E2", "0.00E+000"},
      {1, "P", "100.00 %"},
      {-1, "P0", "-100 %"},
  });
}

TEST(StringFormatTest, HexUsesTheTypesWidthForNegativeValues) {
  ExpectAll({
      {255, "x", "ff"},
      {255, "X4", "00FF"},
      {0, "x", "0"},
      {0, "x0", "0"},
      {-1, "x", "ffffffff"},
      {-1L, "X", "FFFFFFFFFFFFFFFF"},
      {static_cast<int8_t>(-1), "X", "FF"},
      {static_cast<int16_t>(-2), "x", "fffe"},
      {static_cast<int16_t>(-2), "x8", "0000fffe"},
      {static_cast<uint8_t>(200), "x", "c8"},
      {std::numeric_limits<uint64_t>::max(), "x", "ffffffffffffffff"},
  });
}

// --- Floating values: shortest text -------------------------------------------------------

TEST(StringFormatTest, DoubleDefaultIsShortestRoundTrip) {
  ExpectAll({
      {0.1, "", "0.1"},
      {1.0 / 3, "", "0.3333333333333333"},
      {100.0, "", "100"},
      {-60.0, "", "-60"},
      {123.456, "", "123.456"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {1e15, "", "1000000000000000"},
      {1e16, "", "10000000000000000"},
      {1e17, "", "1E+17"},
      {123456789012345678.0, "", "1.2345678901234568E+17"},
      {1.7976931348623157e308, "", "1.7976931348623157E+308"},
      {5e-324, "", "5E-324"},
      {0.0, "", "0"},
      {-0.0, "", "-0"},
      {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"},
      {std::numeric_limits<double>::infinity(), "", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "0.00", "-Infinity"},
      {1.0 / 3, "R", "0.3333333333333333"},
      {1e20, "r", "1e+20"},
      {1e20, "G0", "1E+20"},
  });
}

TEST(StringFormatTest, FloatIsFormattedAsFloat) {
  ExpectAll({
      {0.1f, "", "0.1"},
      {0.1f, "F3", "0.100"},
      {0.1f, "G9", "0.100000001"},
      {0.1f, "F10", "0.1000000015"},
      {0.1f, "0.000000000", "0.100000000"},  // custom formats see 7 digits of a float
      {1e7f, "", "10000000"},
      {1e9f, "", "1E+09"},
      {16777216.0f, "", "16777216"},
      {3.4028235e38f, "", "3.4028235E+38"},
      {1.5f, "0.0", "1.5"},
      {static_cast<double>(0.1f), "", "0.10000000149011612"},
  });
}

// --- Floating values: standard formats ----------------------------------------------------

TEST(StringFormatTest, DoubleStandardFormatsRoundTheExactValue) {
  ExpectAll({
      {1.23456, "F3", "1.235"},
      {12345.6789, "F", "12345.68"},
      {12345.6789, "F0", "12346"},
      {12345.6789, "F6", "12345.678900"},
      // 1.005 is really 1.00499999999999989...
      {1.005, "F2", "1.00"},
      // Exact ties go to the even digit.
      {2.5, "F0", "2"},
      {3.5, "F0", "4"},
      {0.125, "F2", "0.12"},
      {0.375, "F2", "0.38"},
      // No double rounding through a shorter digit string.
      {0.0046, "F2", "0.00"},
      {0.0051, "F2", "0.01"},
      {-0.001, "F2", "-0.00"},
      {1e20, "F2", "100000000000000000000.00"},
      {0.000001, "F10", "0.0000010000"},
      {0.1, "F20", "0.10000000000000000555"},
      {1234567.891, "N", "1,234,567.89"},
      {-1234.5, "N1", "-1,234.5"},
      {999.999, "N2", "1,000.00"},
      {0.5, "N0", "0"},
      {12345.6789, "E", "1.234568E+004"},
      {12345.6789, "E10", "1.2345678900E+004"},
      {12345.6789, "e4", "1.2346e+004"},
      {123.0, "E0", "1E+002"},
      {-1.5, "e2", "-1.50e+000"},
      {1.5e-300, "E1", "1.5E-300"},
      {12345.6789, "G", "12345.6789"},
      {12345.6789, "G7", "12345.68"},
      {1234.5, "G4", "1234"},
      {0.000012345, "G3", "1.23E-05"},
      {123456.0, "G3", "1.23E+05"},
      {100.0, "g2", "1e+02"},
      {0.1235, "P1", "12.3 %"},
      {0.12345, "P", "12.35 %"},
      {-0.5, "P0", "-50 %"},
      {0.0, "P", "0.00 %"},
  });
}

// --- Custom numeric formats ---------------------------------------------------------------

TEST(StringFormatTest, CustomFormatsRoundHalfUpOnFifteenDigits) {
  ExpectAll({
      {7, "00", "07"},
      {123, "0000", "0123"},
      {123456, "00", "123456"},
      {1.005, "0.00", "1.01"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {0.6, "0", "1"},
      {1.5, "#.##", "1.5"},
      {1.0, "0.0#", "1.0"},
      {0.0, "#.##", ""},
      {0.0, "0.#", "0"},
      {0.05, "#.0", ".1"},
      // A negative value that rounds to zero keeps its sign.
      {-0.4, "0", "-0"},
  });
}

TEST(StringFormatTest, CustomGroupingScalingAndPercent) {
  ExpectAll({
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {1234, "0,000,000", "0,001,234"},
      {5, "#,##0", "5"},
      {0, "#,##0", "0"},
      {1234567, "#,##0,", "1,235"},
      {1234567890, "#,,", "1235"},
      {1234567890, "#,##0,,", "1,235"},
      {0.5, "#%", "50%"},
      {0.256, "0.0 %", "25.6 %"},
      {0.5, "0.0\xE2\x80\xB0", "500.0\xE2\x80\xB0"},
  });
}

TEST(StringFormatTest, CustomSectionsLiteralsAndExponents) {
  ExpectAll({
      {-5, "0;(0)", "(5)"},
      {5, "0;(0)", "5"},
      {0, "0;(0);zero", "zero"},
      {5, "0;(0);zero", "5"},
      {-0.001, "0.0;(0.0);zero", "zero"},  // rounds to zero: the zero section
      {-5, "#;;zero", "-5"},               // empty negative section: the first, with a sign
      {5, "'#'0", "#5"},
      {5, "\\#0", "#5"},
      {5, "\"x;y\"0", "x;y5"},
      {5, "0 items", "5 items"},
      {5, "0\xE4\xB8\xAA", "5\xE4\xB8\xAA"},
      {12345, "0.00E+00", "1.23E+04"},
      {12345, "0.0e0", "1.2e4"},
      {0.00012345, "0.00E-00", "1.23E-04"},
      {1.0, "0.###E+0", "1E+0"},
      {0, "0.0E+0", "0.0E+0"},
  });
}

// --- Format-string errors -----------------------------------------------------------------

TEST(StringFormatTest, UnsupportedStandardFormatsThrow) {
  EXPECT_THROW(FormatValue(1.5, "D2"), FormatError);
  EXPECT_THROW(FormatValue(1.5, "X"), FormatError);
  EXPECT_THROW(FormatValue(5, "Z"), FormatError);
  EXPECT_THROW(FormatValue(5, "C"), FormatError);
  EXPECT_THROW(FormatValue(5.0, "C2"), FormatError);
  EXPECT_THROW(FormatValue(5, "F1000000000"), FormatError);
  // A letter followed by something other than digits is a custom format.
  EXPECT_EQ(FormatValue(5, "X:"), "X:");
}

}  // namespace
}  // namespace engine
