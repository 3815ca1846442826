#pragma once
// Small helpers the whole system calls: float comparison and rounding, fixed-decimal float text,
// delimited fields, file extensions, numeric name suffixes and interpolation. None of them throws.
//
// FormatFloat(x, decimals) here is the fixed-decimal form; velmor::FormatFloat(x) in
// foundation/core/NumberText.h is the nine-digit "%#.9g" form it is built on. Code inside
// namespace velmor reaches this one as ::FormatFloat.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Runs once: prepares the high-resolution timer and routes message-box texts into the debug log.
int UtilityModuleInit();

// ---- Paths and text

// The directory part of a path, without the trailing "/" except after a drive ("C:/") or the
// root ("/"); backslashes count as "/". "" when the path has no "/"; ".", ".." and a root alone
// come back unchanged.
std::string ExtractDirectory(const std::string& path);
// The text after the last "."; the whole text when there is none.
std::string TextAfterLastDot(const std::string& text);
std::string PrependText(const std::string& text, const std::string& prefix);
// The text without `prefix` when it starts with it, else the text.
std::string StripPrefix(const std::string& text, const std::string& prefix);

// Field `index` (from 0) of a separated text: each step drops everything up to and including the
// next separator (a text without one is kept whole, so indexes past the end give the last field),
// then the text is cut at the next separator. An empty separator leaves the text whole.
std::string GetField(const std::string& text, const std::string& separator, int index);
// The field as a number: its longest leading decimal number, 0 when it has none.
float GetFieldFloat(const std::string& text, const std::string& separator, int index);
int GetFieldInt(const std::string& text, const std::string& separator, int index);

// The number that ends a name ("Crate12" -> 12): the longest tail that reads as an integer above
// 0 (leading blanks and a sign allowed); 0 when the last character alone does not.
int NumericSuffix(const std::string& text);
// The name without that tail ("Crate12" -> "Crate"); the whole name when there is no tail; ""
// when fewer than two characters would remain.
std::string StripNumericSuffix(const std::string& text);

// The zero-terminated text at `offset` in a byte buffer; `offset` moves past the terminator (to
// the end when the text runs to the end). An offset outside the buffer gives "" and stays.
std::string ReadCString(std::string_view buffer, int& offset);

// ---- Numbers

// 1 when |a - b| <= tolerance, else 0.
int FloatEquals(float a, float b, float tolerance);
// 1 when a + tolerance < b, else 0.
int FloatLessWithin(float a, float b, float tolerance);
// Rounded half away from zero; NaN gives 0 and values beyond the Int range give its nearest end.
int RoundToInt(double x);
// The multiple of `step` nearest to `value`, halves away from zero; a zero step leaves the value.
float SnapToMultiple(float value, float step);
// 10 raised to n (negative n divides).
double PowerOfTen(int n);
// The smallest power of two not below n (1 for n <= 1).
std::int64_t NextPowerOfTwo(std::int64_t n);

// A whole value as integer text ("32", "-1"), any other value as FormatFloat(x, 6).
std::string FloatToText(float x);
// x with at most `decimals` decimals: the nine significant digits of "%#.9g" written out without
// an exponent, cut after the last kept decimal (rounded up only when the next digit is above 5),
// trailing zeros removed; the point stays ("1." for 0.9999997). A text that ends up without a
// point (values from 1e9 up) gets ".0". Negative `decimals` count as 0.
std::string FormatFloat(float x, int decimals);
// As FormatFloat, keeping the trailing zeros (never padding).
std::string FormatFloatFixed(float x, int decimals);

// ---- Interpolation

// a + f (b - a); f is not clamped.
float Lerp(float a, float b, float f);
// Lerp by (now - start) / duration, times in milliseconds of the wrapping 32-bit timer; a zero
// duration gives b.
float LerpOverTime(float a, float b, int start, int now, int duration);
// a (1 - k) + b k with k = (1 - cos(f pi)) / 2.
float CosineInterpolate(float a, float b, float f);
float CosineInterpolateOverTime(float a, float b, int start, int now, int duration);
// `value` mapped linearly from the range c..d onto a..b; a when c equals d.
float MapRange(float value, float a, float b, float c, float d);

// A unit rotation quaternion to Euler angles in degrees, in the yaw-pitch-roll convention of the
// engine (roll about Z, then pitch about X, then yaw about Y).
void QuaternionToEuler(float x, float y, float z, float w, float& pitch, float& yaw, float& roll);

// Easing by kind: 0 linear; 1-3 quart In, Out, InOut; 4-6 quint; 7-9 expo; 10-12 elastic;
// 13-15 back; 16 bounce out. Any other kind gives 0.
float Ease(int kind, float t, float b, float c, float d);

// ---- Arrays

// A copy one slot longer with an empty slot at `index` (clamped to 0..size).
template <typename T>
std::vector<T> ArrayInsert(const std::vector<T>& items, int index) {
  std::vector<T> out(items);
  std::size_t at =
      index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), out.size());
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), T{});
  return out;
}

// A copy one slot shorter without the item at `index`; an index outside the array changes nothing.
template <typename T>
std::vector<T> ArrayRemove(const std::vector<T>& items, int index) {
  std::vector<T> out(items);
  if (index >= 0 && static_cast<std::size_t>(index) < out.size()) out.erase(out.begin() + index);
  return out;
}
