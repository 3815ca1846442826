/*
 * Checks the easing functions, which map a time t to a value that starts at b, changes by c and
 * takes the duration d. A table of the curves drives the checks they share: both ends, the
 * half-way point and a duration of zero. The other tests pin down single curves by worked values,
 * by shape or at the joints between their pieces, and the last one checks the lookup from mode
 * number to in-out curve. The functions are called directly and share no state, so the tests can
 * run in any order.
 */
#include "foundation/easing/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using EaseFn = float (*)(float, float, float, float);

// The name serves only to tell in a failure message which curve was at fault, since the function
// pointer would say nothing.
struct Curve {
  const char* name;
  EaseFn fn;
  bool inOut;  // passes b + c/2 at the half-way time
};

// The table is built on the first call and then shared. The linear curves are marked as in-out
// too, because a straight line also passes the middle value at half time.
const std::vector<Curve>& AllCurves() {
  static const std::vector<Curve> curves = {
      {"BackIn", EaseBackIn, false},
      {"BackOut", EaseBackOut, false},
      {"BackInOut", EaseBackInOut, true},
      {"BounceIn", EaseBounceIn, false},
      {"BounceOut", EaseBounceOut, false},
      {"BounceInOut", EaseBounceInOut, true},
      {"CircIn", EaseCircIn, false},
      {"CircOut", EaseCircOut, false},
      {"CircInOut", EaseCircInOut, true},
      {"CubicIn", EaseCubicIn, false},
      {"CubicOut", EaseCubicOut, false},
      {"CubicInOut", EaseCubicInOut, true},
      {"ElasticIn", EaseElasticIn, false},
      {"ElasticOut", EaseElasticOut, false},
      {"ElasticInOut", EaseElasticInOut, true},
      {"ExpoIn", EaseExpoIn, false},
      {"ExpoOut", EaseExpoOut, false},
      {"ExpoInOut", EaseExpoInOut, true},
      {"LinearNone", EaseLinearNone, true},
      {"LinearIn", EaseLinearIn, true},
      {"LinearOut", EaseLinearOut, true},
      {"LinearInOut", EaseLinearInOut, true},
      {"QuadIn", EaseQuadIn, false},
      {"QuadOut", EaseQuadOut, false},
      {"QuadInOut", EaseQuadInOut, true},
      {"QuartIn", EaseQuartIn, false},
      {"QuartOut", EaseQuartOut, false},
      {"QuartInOut", EaseQuartInOut, true},
      {"QuintIn", EaseQuintIn, false},
      {"QuintOut", EaseQuintOut, false},
      {"QuintInOut", EaseQuintInOut, true},
      {"SineIn", EaseSineIn, false},
      {"SineOut", EaseSineOut, false},
      {"SineInOut", EaseSineInOut, true},
  };
  return curves;
}

// Start value, change and duration in the order the curves take them. The end value is b + c, not
// c.
struct Range {
  float b, c, d;
};
// Upward, downward (a negative change) and a long duration.
const Range kRanges[] = {{0.0f, 1.0f, 1.0f}, {10.0f, -4.0f, 2.0f}, {-3.0f, 250.0f, 30.0f}};

}  // namespace

TEST(Easing, EveryCurveRunsFromStartToEnd) {
  // Guards the table itself: a row lost from it would otherwise just go untested.
  ASSERT_EQ(AllCurves().size(), 34u);
  for (const Curve& curve : AllCurves()) {
    for (const Range& r : kRanges) {
      // Scales with the change, as float errors do: about 0.00002 for a change of 1 and 0.0025 for
      // a change of 250. The added constant keeps it above zero for small changes.
      const float tolerance = 1e-5f * std::fabs(r.c) + 1e-5f;
      EXPECT_NEAR(curve.fn(0.0f, r.b, r.c, r.d), r.b, tolerance) << curve.name;
      EXPECT_NEAR(curve.fn(r.d, r.b, r.c, r.d), r.b + r.c, tolerance) << curve.name;
      if (curve.inOut) {
        // For the range -3, 250, 30 this asks for 122 at time 15.
        EXPECT_NEAR(curve.fn(r.d / 2, r.b, r.c, r.d), r.b + r.c / 2, tolerance) << curve.name;
      }
    }
  }
}

TEST(Easing, KnownValuesAtTheMiddle) {
  struct Case {
    EaseFn fn;
    float expected;
  };
  // Values of the formulas at t = 0.5, b = 0, c = 1, d = 1.
  const Case cases[] = {
      {EaseQuadIn, 0.25f},         {EaseQuadOut, 0.75f},        {EaseCubicIn, 0.125f},
      {EaseCubicOut, 0.875f},      {EaseQuartIn, 0.0625f},      {EaseQuartOut, 0.9375f},
      {EaseQuintIn, 0.03125f},     {EaseQuintOut, 0.96875f},    {EaseSineIn, 0.29289322f},
      {EaseSineOut, 0.70710678f},  {EaseCircIn, 0.13397460f},   {EaseCircOut, 0.86602540f},
      {EaseExpoIn, 0.03125f},      {EaseExpoOut, 0.96875f},     {EaseBackIn, -0.08769750f},
      {EaseBackOut, 1.08769750f},  {EaseBounceOut, 0.765625f},  {EaseBounceIn, 0.234375f},
      {EaseElasticIn, -0.015625f}, {EaseElasticOut, 1.015625f},
  };
  // The In and Out values of a curve add up to 1, as Out is In turned round. For example, ExpoIn
  // gives 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125, and ExpoOut gives 0.96875.
  for (const Case& c : cases) EXPECT_NEAR(c.fn(0.5f, 0.0f, 1.0f, 1.0f), c.expected, 2e-6f);
  // The in-out forms at a quarter: the In curve run twice as fast over half the change.
  EXPECT_NEAR(EaseQuadInOut(0.25f, 0, 1, 1), 0.125f, 1e-6f);
  // Past the middle the Out half applies: 1 - (2 * 0.25)^3 / 2 = 1 - 0.0625 = 0.9375.
  EXPECT_NEAR(EaseCubicInOut(0.75f, 0, 1, 1), 0.9375f, 1e-6f);
  EXPECT_NEAR(EaseQuartInOut(0.25f, 0, 1, 1), 0.03125f, 1e-6f);
  EXPECT_NEAR(EaseQuintInOut(0.75f, 0, 1, 1), 0.984375f, 1e-6f);
  EXPECT_NEAR(EaseExpoInOut(0.25f, 0, 1, 1), 0.015625f, 1e-6f);
  // Half of the BounceIn value at 0.5: 0.234375 / 2 = 0.1171875.
  EXPECT_NEAR(EaseBounceInOut(0.25f, 0, 1, 1), 0.1171875f, 1e-6f);
}

TEST(Easing, NegativeChangeRunsDownward) {
  // 10 - 4 * 0.25 = 9, and for the cubic below 10 - 4 * 0.875 = 6.5.
  EXPECT_FLOAT_EQ(EaseQuadIn(0.5f, 10.0f, -4.0f, 1.0f), 9.0f);
  EXPECT_FLOAT_EQ(EaseCubicOut(0.5f, 10.0f, -4.0f, 1.0f), 6.5f);
  EXPECT_LT(EaseSineInOut(0.9f, 10.0f, -4.0f, 1.0f), EaseSineInOut(0.1f, 10.0f, -4.0f, 1.0f));
}

TEST(Easing, QuadInOutRisesMonotonically) {
  float previous = EaseQuadInOut(0.0f, 2.0f, 5.0f, 3.0f);
  for (int i = 1; i <= 300; ++i) {
    // The time is computed from i rather than summed up, so no rounding error builds up and the
    // last step lands on the full duration. That is why `previous` can be compared with the end
    // value 2 + 5 after the loop.
    float value = EaseQuadInOut(3.0f * i / 300.0f, 2.0f, 5.0f, 3.0f);
    EXPECT_GE(value, previous) << i;
    previous = value;
  }
  EXPECT_FLOAT_EQ(previous, 7.0f);
}

TEST(Easing, BackDipsBeforeAndOvershootsAfter) {
  // Each start value lies on the wrong side of the extreme looked for, so samples of the curve
  // replace it.
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    lowest = std::fmin(lowest, EaseBackIn(t, 0.0f, 1.0f, 1.0f));
    highest = std::fmax(highest, EaseBackOut(t, 0.0f, 1.0f, 1.0f));
  }
  // The dip and the overshoot are a tenth of the change. Samples lie 0.001 apart and may miss the
  // exact peak, hence the wider tolerance.
  EXPECT_NEAR(lowest, -0.1f, 1e-3f);
  EXPECT_NEAR(highest, 1.1f, 1e-3f);
}

// Compared without a tolerance, because a power of two never reaches zero: the bare formula would
// leave a small remainder at the flat end.
TEST(Easing, ExpoEndsAreExact) {
  EXPECT_EQ(EaseExpoIn(0.0f, 5.0f, 3.0f, 2.0f), 5.0f);  // not 5 + 3/1024
  EXPECT_EQ(EaseExpoOut(2.0f, 5.0f, 3.0f, 2.0f), 8.0f);
  EXPECT_EQ(EaseExpoInOut(0.0f, 5.0f, 3.0f, 2.0f), 5.0f);
  EXPECT_EQ(EaseExpoInOut(2.0f, 5.0f, 3.0f, 2.0f), 8.0f);
  EXPECT_EQ(EaseElasticIn(2.0f, 5.0f, 3.0f, 2.0f), 8.0f);
  EXPECT_EQ(EaseElasticOut(0.0f, 5.0f, 3.0f, 2.0f), 5.0f);
}

TEST(Easing, ElasticInOutSwingsWithItsPeriod) {
  // With d = 1 the period is 0.45 of the doubled time, so the second half crosses its end value
  // every 0.1125 in t, starting at 0.55625; between crossings it swings to either side.
  for (int k = 0; k < 4; ++k) {
    float t = 0.55625f + 0.1125f * k;
    EXPECT_NEAR(EaseElasticInOut(t, 0.0f, 1.0f, 1.0f), 1.0f, 1e-5f) << k;
    // Half the distance between two crossings lies well inside a swing. For k = 0 this is t =
    // 0.6125, above the end value; for k = 1 it is 0.725, below it.
    float between = EaseElasticInOut(t + 0.05625f, 0.0f, 1.0f, 1.0f) - 1.0f;
    EXPECT_NE(between, 0.0f);
    EXPECT_EQ(between > 0, k % 2 == 0) << k;
  }
}

TEST(Easing, BounceOutTouchesTheEndAtEachBreakpoint) {
  // Kept in double so that stepping back by 1e-4 stays precise. After the conversion to float the
  // time may fall on either side of a breakpoint, and both pieces have to give 1 there.
  for (double u : {1.0 / 2.75, 2.0 / 2.75, 2.5 / 2.75, 1.0}) {
    EXPECT_NEAR(EaseBounceOut(float(u), 0.0f, 1.0f, 1.0f), 1.0f, 1e-5f) << u;
    // No jump across the breakpoint.
    float before = EaseBounceOut(float(u - 1e-4), 0.0f, 1.0f, 1.0f);
    // The first piece has a slope of 2 * 7.5625 / 2.75 = 5.5 at its end, so 1e-4 earlier it is
    // about 0.00055 below 1, inside the tolerance.
    EXPECT_NEAR(before, 1.0f, 2e-3f) << u;
  }
}

TEST(Easing, ZeroDurationGivesTheEndValue) {
  for (const Curve& curve : AllCurves()) {
    // Dividing by the duration would give NaN or infinity. The answer must be 2 + 3 = 5 whatever
    // the time, even at time 0.
    EXPECT_EQ(curve.fn(0.0f, 2.0f, 3.0f, 0.0f), 5.0f) << curve.name;
    EXPECT_EQ(curve.fn(1.0f, 2.0f, 3.0f, 0.0f), 5.0f) << curve.name;
  }
}

TEST(Easing, TimesBeyondTheDurationExtrapolate) {
  EXPECT_FLOAT_EQ(EaseLinearNone(2.0f, 0.0f, 1.0f, 1.0f), 2.0f);
  // The square loses the sign: (-1)^2 = 1, so a time before the start gives a value above it.
  EXPECT_FLOAT_EQ(EaseQuadIn(-1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
  // The circle has no value past its ends; the curve holds its edge value instead of NaN.
  EXPECT_FLOAT_EQ(EaseCircIn(1.0000001f, 0.0f, 1.0f, 1.0f), 1.0f);
  // The bare formula would take the root of 1 - (-1.5)^2 = -1.25.
  EXPECT_FLOAT_EQ(EaseCircOut(-0.5f, 0.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_FALSE(std::isnan(EaseCircInOut(3.0f, 0.0f, 1.0f, 1.0f)));
}

TEST(Easing, ModesNameTheirInOutCurvesAndNoneOrUnknownNameNothing) {
  const std::vector<EaseEquation> byMode = {EaseBackInOut,   EaseBounceInOut,  EaseCircInOut,
                                            EaseCubicInOut,  EaseElasticInOut, EaseExpoInOut,
                                            EaseLinearInOut, EaseQuadInOut,    EaseQuartInOut,
                                            EaseQuintInOut,  EaseSineInOut};
  // Modes count from 1 and the table from 0, hence mode - 1 below.
  for (int mode = 1; mode <= 11; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(EaseInOutOfMode(mode), byMode[static_cast<std::size_t>(mode - 1)]);
  }
  // A caller gets a null pointer for these modes and has to check it before calling through it.
  for (int mode : {0, -1, 12, 1000}) EXPECT_EQ(EaseInOutOfMode(mode), nullptr) << mode;
}
