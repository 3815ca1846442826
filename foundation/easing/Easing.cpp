/*
 * Turns elapsed time into an eased value: a curve divides t by d, shapes the fraction, scales it
 * by c and adds b. Many ease-out curves use v = t / d - 1, running from -1 to 0, and many in-out
 * curves use h = t / (d / 2), running from 0 to 2, with two half-size shapes joined at h = 1.
 * Nothing is kept between calls, so their order is free. The mode lookup at the end hands out
 * in-out curves as function pointers.
 */
#include "foundation/easing/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

// All arithmetic is done in double and narrowed once at the end, so the curves agree with their
// formulas to float precision.

namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far the back curves swing past their ends: EaseBackIn dips to about b - 0.1 * c, near t
// = 0.42 * d, before it rises.
constexpr double kBackOvershoot = 1.70158;
// Each half of the in-out curve spans only c / 2, so the factor is raised to about 2.595, which
// keeps the dip near a tenth of the whole change.
constexpr double kBackOvershootInOut = kBackOvershoot * 1.525;
// This is 2.75 squared, so the first bounce arc reaches 1 exactly at u = 1 / 2.75, where the
// second takes over.
constexpr double kBounce = 7.5625;

float Out(double value) {
  return static_cast<float>(value);
}

// Square root that holds at 0 where the circle curves run past their domain.
double RootOrZero(double x) {
  return std::sqrt(std::max(0.0, x));
}

double Pow2(double x) {
  return std::pow(2.0, x);
}

// Four parabolas of equal curvature, each shifted to its own low point. The added constants make
// neighbours meet at the full change: at u = 2 / 2.75 the second arc gives 0.25 + 0.75 and the
// third 0.0625 + 0.9375. Changing one boundary, shift or constant alone makes the curve jump.
// Callers must rule out d = 0 first.
double BounceOutValue(double t, double b, double c, double d) {
  double u = t / d;
  if (u < 1.0 / 2.75) return c * (kBounce * u * u) + b;
  if (u < 2.0 / 2.75) {
    u -= 1.5 / 2.75;
    return c * (kBounce * u * u + 0.75) + b;
  }
  if (u < 2.5 / 2.75) {
    u -= 2.25 / 2.75;
    return c * (kBounce * u * u + 0.9375) + b;
  }
  u -= 2.625 / 2.75;
  return c * (kBounce * u * u + 0.984375) + b;
}

double BounceInValue(double t, double b, double c, double d) {
  // The ease-out run backwards and upside down: at t = 0 the inner call gives c, leaving b. The
  // inner start is 0 so that b is added only once.
  return c - BounceOutValue(d - t, 0.0, c, d) + b;
}

}  // namespace

// ---- Back

float EaseBackIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * u * u * ((kBackOvershoot + 1) * u - kBackOvershoot) + b);
}

float EaseBackOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double v = double(t) / d - 1.0;
  return Out(c * (v * v * ((kBackOvershoot + 1) * v + kBackOvershoot) + 1.0) + b);
}

float EaseBackInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  const double s = kBackOvershootInOut;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * (h * h * ((s + 1) * h - s)) + b);
  h -= 2.0;
  return Out(c / 2.0 * (h * h * ((s + 1) * h + s) + 2.0) + b);
}

// ---- Bounce

float EaseBounceIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  return Out(BounceInValue(t, b, c, d));
}

float EaseBounceOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  return Out(BounceOutValue(t, b, c, d));
}

float EaseBounceInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  // Each half is a whole bounce at double speed and half height; both give b + c / 2 at t = d / 2,
  // so they join without a step.
  if (double(t) < double(d) / 2.0) return Out(BounceInValue(2.0 * t, 0.0, c, d) / 2.0 + b);
  return Out(BounceOutValue(2.0 * t - d, 0.0, c, d) / 2.0 + c / 2.0 + b);
}

// ---- Circ

float EaseCircIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(-c * (RootOrZero(1.0 - u * u) - 1.0) + b);
}

float EaseCircOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double v = double(t) / d - 1.0;
  // Past d the value follows the circle back down, and from t = 2 * d on it stays at b.
  return Out(c * RootOrZero(1.0 - v * v) + b);
}

float EaseCircInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(-c / 2.0 * (RootOrZero(1.0 - h * h) - 1.0) + b);
  h -= 2.0;
  return Out(c / 2.0 * (RootOrZero(1.0 - h * h) + 1.0) + b);
}

// ---- Cubic

float EaseCubicIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * u * u * u + b);
}

float EaseCubicOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double v = double(t) / d - 1.0;
  return Out(c * (v * v * v + 1.0) + b);
}

float EaseCubicInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * h * h * h + b);
  h -= 2.0;
  return Out(c / 2.0 * (h * h * h + 2.0) + b);
}

// ---- Elastic (amplitude = the change, phase = a quarter period)

float EaseElasticIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  // Tested after d, so a zero duration gives b + c even at t = 0. The formula alone would start at
  // about b - c / 2048.
  if (t == 0) return b;
  double u = double(t) / d;
  if (u == 1.0) return b + c;
  double p = double(d) * 0.3;
  double s = p / 4.0;
  double v = u - 1.0;
  // The quarter-period shift makes the sine -1 at v = 0, so the curve arrives at b + c. In the
  // angle d cancels out, leaving one wave per 0.3 of the duration.
  return Out(b - c * Pow2(10.0 * v) * std::sin((v * d - s) * (2.0 * kPi) / p));
}

float EaseElasticOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  if (t == 0) return b;
  double u = double(t) / d;
  if (u == 1.0) return b + c;
  double p = double(d) * 0.3;
  double s = p / 4.0;
  return Out(c * Pow2(-10.0 * u) * std::sin((u * d - s) * (2.0 * kPi) / p) + c + b);
}

float EaseElasticInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  if (t == 0) return b;
  double h = double(t) / (double(d) / 2.0);
  if (h == 2.0) return b + c;
  double p = double(d) * 0.45;
  double s = p / 4.0;
  // v runs from -1 to 1; at 0 the wave is -1 and both branches below give b + c / 2.
  double v = h - 1.0;
  double wave = std::sin((v * d - s) * (2.0 * kPi) / p);
  if (h < 1.0) return Out(b - c / 2.0 * Pow2(10.0 * v) * wave);
  return Out(c / 2.0 * Pow2(-10.0 * v) * wave + c + b);
}

// ---- Expo (exact ends: the curve alone would miss them by 1/1024 of the change)

float EaseExpoIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  if (t == 0) return b;
  return Out(c * Pow2(10.0 * (double(t) / d - 1.0)) + b);
}

float EaseExpoOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  // Only an exact match ends at b + c; a time just past d goes through the curve and comes out
  // about c / 1024 short.
  if (t == d) return b + c;
  return Out(c * (1.0 - Pow2(-10.0 * double(t) / d)) + b);
}

float EaseExpoInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  if (t == 0) return b;
  if (t == d) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * Pow2(10.0 * (h - 1.0)) + b);
  return Out(c / 2.0 * (2.0 - Pow2(-10.0 * (h - 1.0))) + b);
}

// ---- Linear

float EaseLinearNone(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  return Out(c * (double(t) / d) + b);
}

float EaseLinearIn(float t, float b, float c, float d) {
  return EaseLinearNone(t, b, c, d);
}
float EaseLinearOut(float t, float b, float c, float d) {
  return EaseLinearNone(t, b, c, d);
}
float EaseLinearInOut(float t, float b, float c, float d) {
  return EaseLinearNone(t, b, c, d);
}

// ---- Quad

float EaseQuadIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * u * u + b);
}

float EaseQuadOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(-c * u * (u - 2.0) + b);
}

float EaseQuadInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * h * h + b);
  // Shifts by 1, not 2, because this half is written as h * (h - 2): t = 0.75 * d gives h = 0.5
  // and a value of b + 0.875 * c.
  h -= 1.0;
  return Out(-c / 2.0 * (h * (h - 2.0) - 1.0) + b);
}

// ---- Quart

float EaseQuartIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * u * u * u * u + b);
}

float EaseQuartOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double v = double(t) / d - 1.0;
  // An even power loses the sign of v, so the negated form is needed to rise from b to b + c.
  return Out(-c * (v * v * v * v - 1.0) + b);
}

float EaseQuartInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * h * h * h * h + b);
  h -= 2.0;
  return Out(-c / 2.0 * (h * h * h * h - 2.0) + b);
}

// ---- Quint

float EaseQuintIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * u * u * u * u * u + b);
}

float EaseQuintOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double v = double(t) / d - 1.0;
  return Out(c * (v * v * v * v * v + 1.0) + b);
}

float EaseQuintInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double h = double(t) / (double(d) / 2.0);
  if (h < 1.0) return Out(c / 2.0 * h * h * h * h * h + b);
  h -= 2.0;
  return Out(c / 2.0 * (h * h * h * h * h + 2.0) + b);
}

// ---- Sine

float EaseSineIn(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(-c * std::cos(u * (kPi / 2.0)) + c + b);
}

float EaseSineOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(c * std::sin(u * (kPi / 2.0)) + b);
}

float EaseSineInOut(float t, float b, float c, float d) {
  if (d == 0) return b + c;
  double u = double(t) / d;
  return Out(-c / 2.0 * (std::cos(kPi * u) - 1.0) + b);
}

EaseEquation EaseInOutOfMode(int mode) {
  // The position in the table is the mode number, so reordering entries changes which curve a
  // stored mode selects. Callers must check for null before calling the result.
  static constexpr std::array<EaseEquation, 12> kByMode = {
      nullptr,        EaseBackInOut,    EaseBounceInOut, EaseCircInOut,
      EaseCubicInOut, EaseElasticInOut, EaseExpoInOut,   EaseLinearInOut,
      EaseQuadInOut,  EaseQuartInOut,   EaseQuintInOut,  EaseSineInOut};
  if (mode < 0 || mode >= static_cast<int>(kByMode.size())) return nullptr;
  return kByMode[static_cast<std::size_t>(mode)];
}
