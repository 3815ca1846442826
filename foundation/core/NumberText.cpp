/*
 * Converts numbers to and from text without letting the process locale change the result.
 * Formatting either switches the thread to the C locale for one call or uses to_chars, which
 * ignores locales. The prefix parsers take what they can from the front and fall back to zero,
 * while the Try parsers demand that the whole trimmed text is a number and leave the output alone
 * when they fail. DecimalPrefixLength defines what a decimal number is for both double parsers.
 */
#include "foundation/core/NumberText.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>

namespace velmor {
namespace {

// Tests fixed characters rather than calling isspace, whose answer depends on the locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the longest prefix of `s` that is a decimal number (sign, digits, point, exponent).
std::size_t DecimalPrefixLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" count as numbers, a lone "-" or "."
  // does not.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // Looks ahead with a separate index, so an exponent without digits is left out: "12e+x" gives
    // length 2.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FormatFloat(double value) {
  // snprintf follows LC_NUMERIC; switch this thread to the C locale for the call.
  static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  locale_t previous = uselocale(c_locale);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%#.9g", value);
  uselocale(previous);
  return buf;
}

std::string FormatFloatShortest(float value) {
  // to_chars never looks at the locale. The shortest fixed form of a float has at most 39 integer
  // digits (the largest float) or 45 decimals (the smallest), so it always fits.
  char buf[64];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // to_chars writes no terminating null, so the end must come from r.ptr.
  return std::string(buf, r.ptr);
}

std::string FormatInt(long long value) {
  return std::to_string(value);
}

std::int32_t ParseIntPrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  // The sign comes before the base mark: "-$1F" gives -31.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && s[i] == '$')
    base = 16, ++i;
  else if (i < s.size() && s[i] == '%')
    base = 2, ++i;
  std::uint32_t acc = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    unsigned d;
    if (IsDigit(c))
      d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else
      break;
    // Stops at a digit too large for the base: "%102" reads as binary 10 and gives 2.
    if (d >= base) break;
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967295" ends as -1.
    acc = acc * base + d;
  }
  if (negative) acc = 0u - acc;
  return static_cast<std::int32_t>(acc);
}

double ParseDoublePrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  s.remove_prefix(i);
  std::size_t n = DecimalPrefixLength(s);
  // Also covers empty text, so s[0] below is there to read.
  if (n == 0) return 0.0;
  std::size_t start = (s[0] == '+') ? 1 : 0;  // from_chars takes no '+'
  double value = 0.0;
  auto r = std::from_chars(s.data() + start, s.data() + n, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero, as strtod would.
    bool neg = s[0] == '-';
    std::size_t e = s.find_first_of("eE");
    bool tiny = e < n && s.find('-', e) < n;
    value = tiny ? 0.0 : (neg ? -HUGE_VAL : HUGE_VAL);
  }
  return value;
}

bool TryParseInt(std::string_view text, std::int32_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  // Parsing into 64 bits lets a value just outside the range, such as 2147483648, be seen and
  // refused; one too large even for that has already failed above.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool TryParseDouble(std::string_view text, double& out) {
  text = Trim(text);
  // The number must fill the text: "1.5x" has a prefix of 3 out of 4 characters and is refused, as
  // are "inf" and "nan".
  if (text.empty() || DecimalPrefixLength(text) != text.size()) return false;
  out = ParseDoublePrefix(text);
  return true;
}

}  // namespace velmor
