/*
 * Exercises the number, interpolation, easing and array helpers with values whose results can be
 * worked out by hand, and then the hook that copies message boxes to the debug log. Many cases sit
 * at the edges: tolerances, halves, overflow, zero durations and indexes out of range. The
 * quaternion test builds its input with its own small quaternion code, so the conversion is
 * checked against an independent calculation. The last test changes process-wide state, the
 * debugger and the message box hook, and undoes both before it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "foundation/easing/Easing.h"
#include "foundation/win32/Utility.h"
#include "platform/os/MessageBox.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

TEST(NumberHelpers, Comparisons) {
  // A difference of 0.05 still counts as equal when the tolerance is 0.05.
  EXPECT_EQ(FloatEquals(1.0f, 1.05f, 0.05f), 1);
  EXPECT_EQ(FloatEquals(1.0f, 1.06f, 0.05f), 0);
  EXPECT_EQ(FloatEquals(-3.0f, -3.0f, 0.0f), 1);
  // The first value must be smaller by more than the tolerance: 1.05 is too close to 1.0, while
  // 1.2 is far enough.
  EXPECT_EQ(FloatLessWithin(1.0f, 1.05f, 0.05f), 0);
  EXPECT_EQ(FloatLessWithin(1.0f, 1.2f, 0.05f), 1);
  EXPECT_EQ(FloatLessWithin(2.0f, 1.0f, 0.05f), 0);
}

TEST(NumberHelpers, RoundingHalvesAwayFromZero) {
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(2.49), 2);
  EXPECT_EQ(RoundToInt(-2.49), -2);
  EXPECT_EQ(RoundToInt(0.0), 0);
  // Values beyond the int range stop at its ends and NaN becomes 0, since converting them directly
  // would be undefined behaviour.
  EXPECT_EQ(RoundToInt(1e12), INT_MAX);
  EXPECT_EQ(RoundToInt(-1e12), INT_MIN);
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);

  EXPECT_FLOAT_EQ(SnapToMultiple(7.4f, 5.0f), 5.0f);
  // 7.5 / 5 is 1.5, which rounds away from zero to 2 steps, or 10; the negative value mirrors it.
  EXPECT_FLOAT_EQ(SnapToMultiple(7.5f, 5.0f), 10.0f);
  EXPECT_FLOAT_EQ(SnapToMultiple(-7.5f, 5.0f), -10.0f);
  EXPECT_FLOAT_EQ(SnapToMultiple(0.26f, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(SnapToMultiple(3.3f, 0.0f), 3.3f);  // no step, no snapping
}

TEST(NumberHelpers, PowersOfTenAndTwo) {
  EXPECT_EQ(PowerOfTen(0), 1.0);
  EXPECT_EQ(PowerOfTen(3), 1000.0);
  EXPECT_DOUBLE_EQ(PowerOfTen(-2), 0.01);
  EXPECT_TRUE(std::isinf(PowerOfTen(400)));
  EXPECT_EQ(PowerOfTen(-400), 0.0);
  // INT_MIN has no positive counterpart in an int, so a negative exponent cannot simply be negated
  // here.
  EXPECT_EQ(PowerOfTen(INT_MIN), 0.0);
  EXPECT_EQ(NextPowerOfTwo(1), 1);
  EXPECT_EQ(NextPowerOfTwo(5), 8);
  EXPECT_EQ(NextPowerOfTwo(8), 8);
  EXPECT_EQ(NextPowerOfTwo(1025), 2048);
  // Zero and negative inputs give 1, the smallest power returned.
  EXPECT_EQ(NextPowerOfTwo(0), 1);
  EXPECT_EQ(NextPowerOfTwo(-7), 1);
}

TEST(Interpolation, LerpAndOverTime) {
  EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 0.25f), 3.0f);
  EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 1.5f), 8.0f);  // not clamped
  EXPECT_FLOAT_EQ(LerpOverTime(0.1f, 0.7f, 5000, 5000, 300), 0.1f);
  EXPECT_FLOAT_EQ(LerpOverTime(0.1f, 0.7f, 5000, 5300, 300), 0.7f);
  // The arguments are start value, end value, start time, current time and duration: 150 of 300 ms
  // is halfway, hence 5.
  EXPECT_FLOAT_EQ(LerpOverTime(0.0f, 10.0f, 5000, 5150, 300), 5.0f);
  // The millisecond timer wraps; 20 ms across the wrap is still 20 ms.
  EXPECT_FLOAT_EQ(LerpOverTime(0.0f, 10.0f, INT_MAX - 9, INT_MIN + 10, 40), 5.0f);
  EXPECT_FLOAT_EQ(LerpOverTime(1.0f, 4.0f, 100, 100, 0), 4.0f);  // no duration: done
  EXPECT_FLOAT_EQ(CosineInterpolate(2.0f, 4.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(CosineInterpolate(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(CosineInterpolate(2.0f, 4.0f, 1.0f), 4.0f);
  // The weight is (1 - cos(0.25 * pi)) / 2, about 0.146, so the curve starts slower than a
  // straight line.
  EXPECT_NEAR(CosineInterpolate(0.0f, 1.0f, 0.25f), 0.14644661f, 1e-6f);
  EXPECT_FLOAT_EQ(CosineInterpolateOverTime(2.0f, 4.0f, 0, 50, 100), 3.0f);
  // The target range comes before the source range: 5 is the middle of 0 to 10 and maps to the
  // middle of 0 to 100.
  EXPECT_FLOAT_EQ(MapRange(5.0f, 0.0f, 100.0f, 0.0f, 10.0f), 50.0f);
  EXPECT_FLOAT_EQ(MapRange(-1.0f, 10.0f, 20.0f, -2.0f, 0.0f), 15.0f);
  // A source range of zero width gives the low end of the target instead of a division by zero.
  EXPECT_FLOAT_EQ(MapRange(3.0f, 7.0f, 9.0f, 1.0f, 1.0f), 7.0f);
}

namespace {

struct Quat {
  double x, y, z, w;
};

// The product is not commutative: the result applies the rotation b first and then a.
Quat Multiply(const Quat& a, const Quat& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Builds a rotation about a unit axis. A quaternion holds half the angle, so degrees * pi / 360 is
// that half in radians: 60 degrees gives pi / 6.
Quat Axis(double x, double y, double z, double degrees) {
  double half = degrees * std::numbers::pi / 360.0;
  return {x * std::sin(half), y * std::sin(half), z * std::sin(half), std::cos(half)};
}

}  // namespace

TEST(Interpolation, QuaternionToEulerReversesYawPitchRoll) {
  // Each row is pitch, yaw and roll in degrees. The single-axis rows catch swapped axes or signs,
  // and the last row catches a wrong order of rotation.
  const double angles[][3] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, -60}, {20, -35, 70}};
  for (const auto& a : angles) {
    // Roll about Z first, then pitch about X, then yaw about Y.
    Quat q = Multiply(Axis(0, 1, 0, a[1]), Multiply(Axis(1, 0, 0, a[0]), Axis(0, 0, 1, a[2])));
    float pitch, yaw, roll;
    QuaternionToEuler(float(q.x), float(q.y), float(q.z), float(q.w), pitch, yaw, roll);
    EXPECT_NEAR(pitch, a[0], 1e-3) << a[0] << " " << a[1] << " " << a[2];
    EXPECT_NEAR(yaw, a[1], 1e-3);
    EXPECT_NEAR(roll, a[2], 1e-3);
  }
}

TEST(Interpolation, EaseSelectorPicksTheCurveByKind) {
  using Fn = float (*)(float, float, float, float);
  // The position in this table is the kind number, so its order must match the selector's.
  const Fn byKind[] = {
      EaseLinearNone,   EaseQuartIn, EaseQuartOut, EaseQuartInOut, EaseQuintIn,   EaseQuintOut,
      EaseQuintInOut,   EaseExpoIn,  EaseExpoOut,  EaseExpoInOut,  EaseElasticIn, EaseElasticOut,
      EaseElasticInOut, EaseBackIn,  EaseBackOut,  EaseBackInOut,  EaseBounceOut};
  for (int kind = 0; kind <= 16; ++kind)
    EXPECT_EQ(Ease(kind, 0.3f, 1.0f, 2.0f, 1.0f), byKind[kind](0.3f, 1.0f, 2.0f, 1.0f)) << kind;
  // Kinds just outside 0 to 16 give 0 rather than falling back to some curve.
  EXPECT_EQ(Ease(17, 0.3f, 1.0f, 2.0f, 1.0f), 0.0f);
  EXPECT_EQ(Ease(-1, 0.3f, 1.0f, 2.0f, 1.0f), 0.0f);
}

TEST(Arrays, InsertAndRemove) {
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
  std::vector<std::shared_ptr<int>> items{a, b};
  // The result is a new array with an empty slot at the index; items keeps its two elements for
  // the calls below.
  auto grown = ArrayInsert(items, 1);
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_EQ(grown[0], a);
  EXPECT_EQ(grown[1], nullptr);
  EXPECT_EQ(grown[2], b);
  // An index past the end puts the empty slot last.
  EXPECT_EQ(ArrayInsert(items, 99).back(), nullptr);
  auto shrunk = ArrayRemove(items, 0);
  ASSERT_EQ(shrunk.size(), 1u);
  EXPECT_EQ(shrunk[0], b);
  // Removing at an index that does not exist, on either side, returns both elements.
  EXPECT_EQ(ArrayRemove(items, 5).size(), 2u);
  EXPECT_EQ(ArrayRemove(items, -1).size(), 2u);
}

TEST(UtilityModule, MessageBoxTextReachesTheDebugLog) {
  velmor::test::TempDir dir;
  // The test opens the log itself, so the debugger must not be running yet.
  ASSERT_FALSE(TDebugger::IsInitialized());
  velmor::test::OpenLogIn(dir.Dir());
  UtilityModuleInit();
  UtilityModuleInit();  // runs once
  ::testing::internal::CaptureStderr();
  platform::os::ShowMessageBox("Velmor", "No new updates are available.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Velmor: No new updates are available.\n");
  TDebugger::Shutdown();
  // The same message ends in a bare line feed on stderr but in a carriage return and line feed in
  // the log.
  EXPECT_EQ(velmor::test::ReadLog(dir.Dir()), "Velmor: No new updates are available.\r\n");
  // The hook is process-wide; left in place, it would also catch message boxes of later tests.
  platform::os::SetMessageBoxHook(nullptr);
}
