/*
 * Pins the conversions between numbers and text in both directions. Formatting comes with nine
 * significant digits or as the shortest text; parsing comes as a lenient prefix reader, which
 * gives 0 when nothing can be read, or as a strict TryParse that reports failure. Two tests switch
 * LC_NUMERIC, which belongs to the whole process, and restore it at their end.
 */
#include "foundation/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace velmor;

// Digits before the point count too: 1024.0 has four, leaving five after it. The 0.1f case shows
// the float's own rounding in the ninth digit.
TEST(NumberText, FormatFloatUsesNineSignificantDigitsWithTrailingZeros) {
  struct {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.500000000"},     {1.0, "1.00000000"},
      {1024.0, "1024.00000"},   {static_cast<double>(0.1f), "0.100000001"},
      {-2.25, "-2.25000000"},   {0.0, "0.00000000"},
      {1e20, "1.00000000e+20"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
}

// The shortest plain decimal that reads back as the same float; never an exponent, whatever the
// locale (one with a decimal comma is set for the whole table).
TEST(NumberText, FormatFloatShortestReadsBackAsTheSameFloat) {
  struct {
    float value;
    const char* text;
  } cases[] = {
      {24.0f, "24"},   {0.8f, "0.8"}, {1e-7f, "0.0000001"}, {0.1234567f, "0.1234567"},
      {-2.5f, "-2.5"}, {0.0f, "0"},   {1e9f, "1000000000"}, {16777216.0f, "16777216"},
  };
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
      << "no de_DE.UTF-8 locale: scripts/setup generates it";
  for (auto& c : cases) {
    const std::string text = FormatFloatShortest(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    // Compared as floats: the double read from "0.8" differs from 0.8f until it is narrowed.
    EXPECT_EQ(static_cast<float>(ParseDoublePrefix(text)), c.value) << text;
  }
  EXPECT_EQ(FormatFloatShortest(std::numeric_limits<float>::infinity()), "inf");
  // The smallest and largest floats, too, read back exactly.
  for (const float f : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                        -std::numeric_limits<float>::min()}) {
    // Without an exponent the smallest float, about 1.4e-45, needs 44 zeros after the point before
    // its first digit.
    const std::string text = FormatFloatShortest(f);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    EXPECT_EQ(static_cast<float>(ParseDoublePrefix(text)), f) << text;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, FormatFloatIgnoresTheProcessLocale) {
  // A locale with a decimal comma must not leak into saved files.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
      << "no de_DE.UTF-8 locale: scripts/setup generates it";
  EXPECT_EQ(FormatFloat(0.5), "0.500000000");
  EXPECT_EQ(ParseDoublePrefix("0.5"), 0.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// "$" starts hexadecimal and "%" binary, and reading stops at the first character that does not
// fit: "%102" reads as binary 10, which is 2. Too large a number wraps: 4294967297 is 2^32 + 1 and
// gives 1.
TEST(NumberText, ParseIntPrefix) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"800", 800}, {" 800", 800}, {"\t-12x", -12}, {"+7", 7},         {"0.75", 0},
      {"$1F", 31},  {"$ff", 255},  {"%101", 5},     {"%102", 2},       {"abc", 0},
      {"", 0},      {"-", 0},      {"$", 0},        {"4294967297", 1}, {"-2147483648", INT32_MIN},
  };
  for (auto& c : cases) EXPECT_EQ(ParseIntPrefix(c.text), c.value) << '"' << c.text << '"';
}

// An exponent without digits is ignored, so "1e+" is 1, and a comma ends the number. The words
// "inf" and "nan" count as no number, yet an overflowing "1e999" does give infinity.
TEST(NumberText, ParseDoublePrefix) {
  struct {
    const char* text;
    double value;
  } cases[] = {
      {"3", 3.0},   {"0.75", 0.75}, {" -1.5e2xyz", -150.0},
      {"+.5", 0.5}, {"1e", 1.0},    {"1e+", 1.0},
      {"5.", 5.0},  {".", 0.0},     {"abc", 0.0},
      {"", 0.0},    {"inf", 0.0},   {"nan", 0.0},
      {"1,5", 1.0},
  };
  for (auto& c : cases)
    EXPECT_DOUBLE_EQ(ParseDoublePrefix(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isinf(ParseDoublePrefix("1e999")));
  EXPECT_EQ(ParseDoublePrefix("1e-999"), 0.0);
}

TEST(NumberText, TryParseRejectsTrailingJunk) {
  std::int32_t i = 0;
  EXPECT_TRUE(TryParseInt(" 42 ", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(TryParseInt("42x", i));
  EXPECT_FALSE(TryParseInt("", i));
  // Out of range is a failure here, where ParseIntPrefix would wrap.
  EXPECT_FALSE(TryParseInt("99999999999", i));
  double d = 0;
  EXPECT_TRUE(TryParseDouble("-1.25e1", d));
  EXPECT_EQ(d, -12.5);
  EXPECT_FALSE(TryParseDouble("1.0.0", d));
  EXPECT_FALSE(TryParseDouble("nan", d));
}
