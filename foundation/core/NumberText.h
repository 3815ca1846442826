#pragma once
// Numbers as text, the same on every machine whatever the process locale says.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

// "%#.9g" in the C locale: nine significant digits, decimal point and trailing zeros kept
// (0.5 -> "0.500000000", 0.1f -> "0.100000001", 1024 -> "1024.00000").
std::string FormatFloat(double value);

// The shortest plain decimal text (no exponent) that reads back as the same float, whatever the
// process locale: 24 -> "24", 0.8f -> "0.8", 1e-7f -> "0.0000001", 1e9f -> "1000000000";
// infinities and NaN as "inf", "-inf" and "nan".
std::string FormatFloatShortest(float value);

// Plain decimal integer text.
std::string FormatInt(long long value);

// Integer from the front of the text: leading white space, optional sign, then decimal digits up
// to the first other character; "$" starts hexadecimal and "%" binary digits. No digits give 0.
// Out-of-range values wrap to 32 bits, as a 32-bit accumulator would.
std::int32_t ParseIntPrefix(std::string_view text);

// The longest leading part of the text that reads as a decimal number (after white space:
// optional sign, digits with an optional point, optional exponent); 0 when none does.
double ParseDoublePrefix(std::string_view text);

// Whole-text parsers for places that must reject junk: true only when all of `text` (white space
// around it aside) is one number.
bool TryParseInt(std::string_view text, std::int32_t& out);
bool TryParseDouble(std::string_view text, double& out);

}  // namespace velmor
