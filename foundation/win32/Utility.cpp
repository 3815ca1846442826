/*
 * Gathers stateless helpers for text, numbers and interpolation, plus a one-time start-up step.
 * Float text is built in stages: the nine-digit form is rewritten without an exponent, then
 * rounded and cut on the characters themselves, so no second binary rounding enters. The numeric
 * field readers go through GetField, and both suffix functions rely on one tail search, so they
 * agree on where a name ends. The timed interpolations share one elapsed-time fraction that
 * survives timer wrap-around. Bad input is answered with a fallback value rather than an error.
 */
#include "foundation/win32/Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/easing/Easing.h"
#include "foundation/win32/HighResolutionTimer.h"
#include "platform/os/MessageBox.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "%#.9g" with any exponent worked into the digits, so the text is plain decimal notation.
// Values of 1e9 and up come out without a point.
std::string PlainNineDigits(float x) {
  std::string s = velmor::FormatFloat(x);
  std::size_t e = s.find_first_of("eE");
  if (e == std::string::npos) return s;
  std::string sign = s[0] == '-' ? "-" : "";
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (IsDigit(s[i])) digits += s[i];
  // The mantissa d.dddddddd times 10^exp puts the point after exp + 1 digits.
  int point = velmor::ParseIntPrefix(std::string_view(s).substr(e + 1)) + 1;
  // With a mantissa of 1.50000000 and exponent -05, point is -4, so four zeros go between "0." and
  // the digits: 0.0000150000000.
  if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  auto p = static_cast<std::size_t>(point);
  // An exponent of 9 gives point 10 against nine digits, so one zero is appended and no decimal
  // point is written.
  if (p >= digits.size()) return sign + digits + std::string(p - digits.size(), '0');
  return sign + digits.substr(0, p) + "." + digits.substr(p);
}

std::string FormatFloatWith(float x, int decimals, bool stripZeros) {
  if (!std::isfinite(x)) return velmor::FormatFloat(x);  // "inf", "-inf", "nan"
  std::string s = PlainNineDigits(x);
  std::size_t point = s.find('.');
  if (point == std::string::npos) return s + ".0";
  std::size_t cut = point + 1 + static_cast<std::size_t>(std::max(decimals, 0));
  // Only the first dropped digit decides, and a 5 rounds down: with one decimal 0.25 becomes 0.2
  // and 0.26 becomes 0.3.
  if (cut < s.size() && s[cut] > '5') {
    // Add one to the last kept digit, carrying left over nines and past the point.
    const std::size_t first = s[0] == '-' ? 1 : 0;
    // For 9.97 with one decimal the 7 triggers the carry: both nines turn to 0, the point is
    // skipped, and a 1 is put in front. The text is now one longer, so cut moves along with it and
    // "10.0" is kept.
    std::size_t i = cut;
    while (true) {
      --i;
      if (s[i] == '.') continue;
      if (s[i] != '9') {
        ++s[i];
        break;
      }
      s[i] = '0';
      if (i == first) {
        s.insert(first, 1, '1');
        ++cut;
        break;
      }
    }
  }
  if (cut < s.size()) s.resize(cut);
  // A text without a point has already returned, so the point stops this loop before it can reach
  // zeros of the integer part: "100.0" becomes "100.".
  if (stripZeros)
    while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// Length of the longest tail that reads as an integer above 0.
std::size_t NumericTailLength(const std::string& text) {
  std::size_t best = 0;
  for (std::size_t k = 1; k <= text.size(); ++k) {
    // The search stops at the first tail that fails, so the tail must be above 0 at every length.
    // "Crate105" passes through 5, 05 and 105, but "Crate10" fails at once on "0" and has no
    // numeric tail.
    if (velmor::ParseIntPrefix(std::string_view(text).substr(text.size() - k)) <= 0) break;
    best = k;
  }
  return best;
}

// Milliseconds between two readings of the wrapping 32-bit timer.
double ElapsedFraction(int start, int now, int duration) {
  // Subtracting as unsigned and reading the result as signed stays right when the timer wraps:
  // from 2147483647 to -2147483648 is 1 millisecond. The result is then a share of duration, not
  // clamped to 0..1; callers must rule out a zero duration first.
  auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                           static_cast<std::uint32_t>(start));
  return static_cast<double>(elapsed) / duration;
}

}  // namespace

int UtilityModuleInit() {
  static bool initialized = false;
  if (initialized) return 0;
  // Set before the work below, so a call made while it is running returns at once.
  initialized = true;
  THighResolutionTimer::Initialize();
  platform::os::SetMessageBoxHook([](const std::string& caption, const std::string& text) {
    TDebugger::DebugLog(caption.empty() ? text : caption + ": " + text);
  });
  return 0;
}

// ---- Paths and text

std::string ExtractDirectory(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  auto isDrive = [](const std::string& s) { return s.size() == 2 && s[1] == ':'; };
  // "." and ".." contain no slash and would otherwise come back empty.
  if (p == "." || p == ".." || p == "/" ||
      (p.size() == 3 && isDrive(p.substr(0, 2)) && p[2] == '/'))
    return p;
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  // A trailing separator ends the directory name, so "a/b/" gives "a/b" and not "a".
  std::string dir = p.substr(0, slash);
  // A file directly under a root keeps the root's separator: "C:/x" -> "C:/", "/x" -> "/".
  if (dir.empty() || isDrive(dir)) dir += '/';
  return dir;
}

std::string TextAfterLastDot(const std::string& text) {
  std::size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

std::string PrependText(const std::string& text, const std::string& prefix) {
  return prefix + text;
}

std::string StripPrefix(const std::string& text, const std::string& prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string GetField(const std::string& text, const std::string& separator, int index) {
  // An empty separator would be found at position 0 and cut every field down to nothing.
  if (separator.empty()) return text;
  std::string_view rest = text;
  // For "a,b,c" and index 1 this drops "a,", and the cut below leaves "b". Index 9 runs out of
  // separators and stays on "c"; a negative index skips the loop and gives the first field.
  for (int i = 0; i < index; ++i) {
    std::size_t at = rest.find(separator);
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + separator.size());
  }
  std::size_t at = rest.find(separator);
  if (at != std::string_view::npos) rest = rest.substr(0, at);
  return std::string(rest);
}

float GetFieldFloat(const std::string& text, const std::string& separator, int index) {
  // Past a Float's range the field reads as the largest Float of its sign, not as infinity, which
  // would be written back as text that reads 0.
  const double largest = std::numeric_limits<float>::max();
  return static_cast<float>(
      std::clamp(velmor::ParseDoublePrefix(GetField(text, separator, index)), -largest, largest));
}

int GetFieldInt(const std::string& text, const std::string& separator, int index) {
  return velmor::ParseIntPrefix(GetField(text, separator, index));
}

int NumericSuffix(const std::string& text) {
  std::size_t tail = NumericTailLength(text);
  if (tail == 0) return 0;
  return velmor::ParseIntPrefix(std::string_view(text).substr(text.size() - tail));
}

std::string StripNumericSuffix(const std::string& text) {
  std::string rest = text.substr(0, text.size() - NumericTailLength(text));
  // The length test applies to names without a numeric tail too, so "A" gives "" just as "A1"
  // does.
  return rest.size() < 2 ? std::string() : rest;
}

// Repeated calls walk through consecutive strings: in "ab", zero, "cd", zero the offset goes 0, 3,
// 6. An empty result alone does not mean the end, since a stored empty string also gives "" but
// moves the offset by one.
std::string ReadCString(std::string_view buffer, int& offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= buffer.size()) return {};
  std::string_view rest = buffer.substr(static_cast<std::size_t>(offset));
  std::size_t end = rest.find('\0');
  if (end == std::string_view::npos) {
    offset = static_cast<int>(buffer.size());
    return std::string(rest);
  }
  offset += static_cast<int>(end) + 1;
  return std::string(rest.substr(0, end));
}

// ---- Numbers

int FloatEquals(float a, float b, float tolerance) {
  // A NaN operand gives 0, and so do two equal infinities, because their difference is NaN.
  return std::fabs(a - b) <= tolerance ? 1 : 0;
}

int FloatLessWithin(float a, float b, float tolerance) {
  return a + tolerance < b ? 1 : 0;
}

int RoundToInt(double x) {
  if (std::isnan(x)) return 0;
  // Adding half towards the value's own sign and then truncating sends 2.5 to 3 and -2.5 to -3.
  double r = std::trunc(x + (x > 0 ? 0.5 : (x < 0 ? -0.5 : 0.0)));
  // The limits are checked while the value is still a double, because casting one outside the int
  // range is undefined.
  if (r <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (r >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

float SnapToMultiple(float value, float step) {
  if (step == 0) return value;
  // Rounds the quotient, then scales back: with step 5, 7 gives 1.4 and ends at 5, while 7.5 gives
  // 1.5 and ends at 10.
  double q = static_cast<double>(value) / step;
  double half = q > 0 ? 0.5 : (q < 0 ? -0.5 : 0.0);
  return static_cast<float>(step * std::trunc(q + half));
}

double PowerOfTen(int n) {
  double r = 1.0;
  // Stop once the result can no longer change (infinity or zero).
  for (int i = 0; i < n && std::isfinite(r); ++i) r *= 10.0;
  for (int i = 0; i > n && r != 0.0; --i) r /= 10.0;
  return r;
}

std::int64_t NextPowerOfTwo(std::int64_t n) {
  // Doubling stops at 2^62, since one more step would not fit the signed type; a larger n
  // therefore gets 2^62.
  std::int64_t p = 1;
  while (p < n && p < (std::int64_t{1} << 62)) p <<= 1;
  return p;
}

std::string FloatToText(float x) {
  if (x == std::trunc(x)) {
    // The bound lies just under 2^63, so the cast cannot overflow. Infinity also counts as whole
    // and takes the branch below, while NaN fails the comparison above and goes to FormatFloat.
    if (std::fabs(x) < 9.2e18f) return velmor::FormatInt(static_cast<long long>(x));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(x));  // digits only, no locale
    return buf;
  }
  return FormatFloat(x, 6);
}

std::string FormatFloat(float x, int decimals) {
  return FormatFloatWith(x, decimals, true);
}

std::string FormatFloatFixed(float x, int decimals) {
  return FormatFloatWith(x, decimals, false);
}

// ---- Interpolation

float Lerp(float a, float b, float f) {
  return a + f * (b - a);
}

float LerpOverTime(float a, float b, int start, int now, int duration) {
  if (duration == 0) return b;
  // From 10 to 20 with start 1000, now 1250 and duration 1000 the result is 12.5. Time past the
  // end overshoots: now 3000 gives 30.
  return static_cast<float>(a +
                            ElapsedFraction(start, now, duration) * (static_cast<double>(b) - a));
}

float CosineInterpolate(float a, float b, float f) {
  // The curve is flat at both ends: f = 0.25 gives k of about 0.146, so 0 to 10 has reached only
  // about 1.46.
  double k = (1.0 - std::cos(f * std::numbers::pi)) / 2.0;
  return static_cast<float>(a * (1.0 - k) + b * k);
}

float CosineInterpolateOverTime(float a, float b, int start, int now, int duration) {
  if (duration == 0) return b;
  return CosineInterpolate(a, b, static_cast<float>(ElapsedFraction(start, now, duration)));
}

// The target range comes before the source range in the arguments: value 5 with a..b = 0..100 and
// c..d = 0..10 gives 50. Values outside the source range extrapolate.
float MapRange(float value, float a, float b, float c, float d) {
  if (c == d) return a;
  return static_cast<float>(a + (static_cast<double>(value) - c) * (static_cast<double>(b) - a) /
                                    (static_cast<double>(d) - c));
}

void QuaternionToEuler(float x, float y, float z, float w, float& pitch, float& yaw, float& roll) {
  constexpr double kDegrees = 180.0 / std::numbers::pi;
  // Rounding can push the product slightly past 1, where asin would return NaN; the clamp holds it
  // at 90 degrees.
  double sinPitch = std::clamp(2.0 * (double(w) * x - double(y) * z), -1.0, 1.0);
  pitch = static_cast<float>(std::asin(sinPitch) * kDegrees);
  yaw = static_cast<float>(std::atan2(2.0 * (double(x) * z + double(w) * y),
                                      1.0 - 2.0 * (double(x) * x + double(y) * y)) *
                           kDegrees);
  roll = static_cast<float>(std::atan2(2.0 * (double(x) * y + double(w) * z),
                                       1.0 - 2.0 * (double(x) * x + double(z) * z)) *
                            kDegrees);
}

float Ease(int kind, float t, float b, float c, float d) {
  switch (kind) {
    case 0:
      return EaseLinearNone(t, b, c, d);
    case 1:
      return EaseQuartIn(t, b, c, d);
    case 2:
      return EaseQuartOut(t, b, c, d);
    case 3:
      return EaseQuartInOut(t, b, c, d);
    case 4:
      return EaseQuintIn(t, b, c, d);
    case 5:
      return EaseQuintOut(t, b, c, d);
    case 6:
      return EaseQuintInOut(t, b, c, d);
    case 7:
      return EaseExpoIn(t, b, c, d);
    case 8:
      return EaseExpoOut(t, b, c, d);
    case 9:
      return EaseExpoInOut(t, b, c, d);
    case 10:
      return EaseElasticIn(t, b, c, d);
    case 11:
      return EaseElasticOut(t, b, c, d);
    case 12:
      return EaseElasticInOut(t, b, c, d);
    case 13:
      return EaseBackIn(t, b, c, d);
    case 14:
      return EaseBackOut(t, b, c, d);
    case 15:
      return EaseBackInOut(t, b, c, d);
    case 16:
      return EaseBounceOut(t, b, c, d);
    default:
      return 0.0f;
  }
}
