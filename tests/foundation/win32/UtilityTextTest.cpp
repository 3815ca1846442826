/*
 * Pins down the exact text that the float formatters, path helpers, field readers and string
 * walkers produce. Most tests are tables of input and expected output, with the input printed on
 * failure to show which row broke. The helpers answer odd input with a defined value instead of an
 * error: a missing field reads as the last one, text without a number as 0, and an offset out of
 * range as an empty string.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "foundation/win32/Utility.h"

TEST(FloatText, WholeValuesAreIntegerText) {
  struct Case {
    float x;
    const char* text;
  };
  // Whole values are written without a point and others with at most six decimals, trailing zeros
  // dropped. A value such as 0.9999997 is not whole, so it takes the decimal path, rounds up to
  // one and keeps the bare point.
  const Case cases[] = {
      {1.0f, "1"},
      {32.0f, "32"},
      {-1.0f, "-1"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1e9f, "1000000000"},
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {0.6666667f, "0.666667"},
      {0.1234565f, "0.123456"},
      {0.00005f, "0.00005"},
      {1000.5f, "1000.5"},
      {-2.5e-5f, "-0.000025"},
      {0.9999997f, "1."},
      {3.0000002f, "3."},
      {-0.9999997f, "-1."},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.x), c.text) << c.x;
}

TEST(FloatText, FixedDecimalsRoundOnlyAboveFive) {
  EXPECT_EQ(FormatFloat(1.25f, 1), "1.2");  // the next digit is exactly 5: no rounding
  EXPECT_EQ(FormatFloat(1.26f, 1), "1.2");  // 1.26f is 1.25999999
  EXPECT_EQ(FormatFloat(1.27f, 1), "1.3");
  EXPECT_EQ(FormatFloat(99.9999f, 2), "100.");  // carry through nines and the point
  EXPECT_EQ(FormatFloat(-99.9999f, 2), "-100.");
  EXPECT_EQ(FormatFloat(2.75f, 0), "3.");
  EXPECT_EQ(FormatFloat(2.45f, 0), "2.");
  EXPECT_EQ(FormatFloat(2.75f, -3), "3.");  // negative decimals count as none
  EXPECT_EQ(FormatFloat(1.5e9f, 2), "1500000000.0");
  // Nine decimals would give 0.000000150; the trailing zero is dropped.
  EXPECT_EQ(FormatFloat(1.5e-7f, 9), "0.00000015");
  // The fixed form pads with zeros up to the number of decimals asked for.
  EXPECT_EQ(FormatFloatFixed(2.5f, 3), "2.500");
  EXPECT_EQ(FormatFloatFixed(0.5f, 12), "0.500000000");  // never padded past nine digits
  EXPECT_EQ(FormatFloatFixed(3.0f, 0), "3.");
}

TEST(FloatText, NonFiniteValuesStayReadable) {
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::infinity()), "inf");
  // The number of decimals has no effect on infinity.
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity(), 3), "-inf");
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(TextHelpers, ExtractDirectory) {
  struct Case {
    const char* path;
    const char* dir;
  };
  // Backslashes come out as forward slashes. The slash before the file name is dropped unless it
  // is the root itself, as in "C:/" and "/", and a bare "." or ".." counts as a directory.
  const Case cases[] = {
      {"Meshes/Crate.x", "Meshes"},
      {"C:\\Game\\Meshes\\Crate.x", "C:/Game/Meshes"},
      {"C:/Crate.x", "C:/"},
      {"/Crate.x", "/"},
      {"Crate.x", ""},
      {"", ""},
      {".", "."},
      {"..", ".."},
      {"/", "/"},
      {"C:/", "C:/"},
      {"a/b/", "a/b"},
      {"../x.txt", ".."},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractDirectory(c.path), c.dir) << c.path;
}

TEST(TextHelpers, AfterLastDotAndPrefixes) {
  EXPECT_EQ(TextAfterLastDot("Meshes/Crate.x"), "x");
  EXPECT_EQ(TextAfterLastDot("a.b.tvm"), "tvm");
  // Without a dot the whole text comes back, whereas a dot at the end gives an empty text.
  EXPECT_EQ(TextAfterLastDot("Crate"), "Crate");
  EXPECT_EQ(TextAfterLastDot("ends."), "");
  EXPECT_EQ(PrependText("Crate", "Meshes/"), "Meshes/Crate");
  EXPECT_EQ(StripPrefix("Meshes/Crate", "Meshes/"), "Crate");
  // Text that does not start with the prefix is returned unchanged.
  EXPECT_EQ(StripPrefix("Crate", "Meshes/"), "Crate");
}

TEST(TextHelpers, Fields) {
  EXPECT_FLOAT_EQ(GetFieldFloat("1.5,2.5,3.5", ",", 0), 1.5f);
  EXPECT_FLOAT_EQ(GetFieldFloat("1.5,2.5,3.5", ",", 2), 3.5f);
  EXPECT_FLOAT_EQ(GetFieldFloat("1.5,2.5,3.5", ",", 5), 3.5f);  // past the end: the last field
  EXPECT_FLOAT_EQ(GetFieldFloat("", ",", 1), 0.0f);
  // Two separators in a row enclose an empty field, which reads as 0.
  EXPECT_FLOAT_EQ(GetFieldFloat("1,,3", ",", 1), 0.0f);
  // Leading blanks are skipped and reading stops at the first character that is not part of the
  // number, so "-2e1" gives -20 and "px" is ignored.
  EXPECT_FLOAT_EQ(GetFieldFloat(" -2e1px;4", ";", 0), -20.0f);
  EXPECT_FLOAT_EQ(GetFieldFloat("1.5,2.5", "", 1), 1.5f);  // no separator: one field
  // Past a Float's range: the largest Float of the sign, never infinity (written "inf", it would
  // read back as 0).
  EXPECT_EQ(GetFieldFloat("0/0/1e39", "/", 2), std::numeric_limits<float>::max());
  EXPECT_EQ(GetFieldFloat("-1e300", "/", 0), -std::numeric_limits<float>::max());
  EXPECT_EQ(GetField("a, b, c", ", ", 1), "b");
  // An index below zero counts as the first field.
  EXPECT_EQ(GetField("a,b", ",", -1), "a");
  // A dollar sign marks a hexadecimal number: ff is 255.
  EXPECT_EQ(GetFieldInt("10|$ff|x", "|", 1), 255);
  EXPECT_EQ(GetFieldInt("10|$ff|x", "|", 2), 0);
}

TEST(TextHelpers, NumericSuffix) {
  struct Case {
    const char* name;
    int suffix;
    const char* stem;
  };
  // The blank in "Crate 12" and the plus in "Box+7" go with the number, while the minus in
  // "Crate-5" stays in the stem and the suffix is a positive 5.
  const Case cases[] = {
      {"Crate12", 12, "Crate"},
      {"Crate105", 105, "Crate"},
      {"Crate10", 0, "Crate10"},
      {"Crate 12", 12, "Crate"},
      {"12", 12, ""},
      {"A12", 12, ""},
      {"Crate", 0, "Crate"},
      {"AB", 0, "AB"},
      {"A", 0, ""},
      {"", 0, ""},
      {"Crate-5", 5, "Crate-"},
      {"Box+7", 7, "Box"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumericSuffix(c.name), c.suffix) << c.name;
    EXPECT_EQ(StripNumericSuffix(c.name), c.stem) << c.name;
  }
}

TEST(TextHelpers, ReadCStringWalksTheBuffer) {
  // The explicit length of 9 keeps the embedded zero bytes and leaves the final "f" without a
  // terminator.
  const std::string buffer("abc\0de\0\0f", 9);
  int offset = 0;
  EXPECT_EQ(ReadCString(buffer, offset), "abc");
  // The offset moves past the terminator: three letters and one zero byte make 4.
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(ReadCString(buffer, offset), "de");
  EXPECT_EQ(offset, 7);
  // Two zero bytes in a row hold an empty string, which still moves the offset by one. An empty
  // result alone therefore does not mean the end; an offset that stays put does.
  EXPECT_EQ(ReadCString(buffer, offset), "");
  EXPECT_EQ(offset, 8);
  EXPECT_EQ(ReadCString(buffer, offset), "f");  // runs to the end without a terminator
  EXPECT_EQ(offset, 9);
  EXPECT_EQ(ReadCString(buffer, offset), "");
  EXPECT_EQ(offset, 9);
  offset = -3;
  EXPECT_EQ(ReadCString(buffer, offset), "");
  // A negative offset reads nothing and is left as it was.
  EXPECT_EQ(offset, -3);
}
