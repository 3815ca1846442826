// The three value gauges on the demo theme: what each draws for its value, their elements read and
// written back, and a click that only posts a gadget action.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui/gadgets/VelmorGUIHorizontalBar.h"
#include "gui/gadgets/VelmorGUIRadialBar.h"
#include "gui/gadgets/VelmorGUIVerticalBar.h"
#include "gui/system/VelmorGUISystem.h"
#include "tests/gui/gadgets/GadgetKindTestSupport.h"

namespace velmor::test {
namespace {

using BarsTest = GadgetKindTest;

// The ranges are picked so that each share is easy to check by hand. Points starts at 10, not 0,
// so a share taken without subtracting the minimum would show up: (15 - 10) / (30 - 10) is a
// quarter, while 15 / 30 would be half.
constexpr const char* kBars =
    "<Child GadgetType=\"VerticalBar\" GadgetName=\"Health\" XPosition=\"10\" YPosition=\"20\""
    " Width=\"8\" Height=\"100\" Min=\"0\" Max=\"50\" Current=\"12.5\" Color=\"6\"/>"
    "<Child GadgetType=\"HorizontalBar\" GadgetName=\"Points\" XPosition=\"100\" YPosition=\"20\""
    " Width=\"200\" Height=\"10\" Min=\"10\" Max=\"30\" Current=\"15\" Color=\"1\"/>"
    "<Child GadgetType=\"RadialBar\" GadgetName=\"Ring\" XPosition=\"400\" YPosition=\"300\""
    " Width=\"100\" Height=\"100\" Color=\"2\" Min=\"0\" Max=\"100\" Current=\"55\""
    " InnerRadius=\"30\" OuterRadius=\"40\" Segments=\"10\"/>";

TEST_F(BarsTest, EachBarReadsItsElementAndWritesItBackInOrder) {
  auto loaded = Load(kBars);
  auto* v = dynamic_cast<VelmorGUIVerticalBar*>(loaded->GetGadgetByName("Health"));
  auto* h = dynamic_cast<VelmorGUIHorizontalBar*>(loaded->GetGadgetByName("Points"));
  auto* r = dynamic_cast<VelmorGUIRadialBar*>(loaded->GetGadgetByName("Ring"));
  ASSERT_TRUE(v && h && r);
  EXPECT_EQ(h->RenderWidth, 50.0f);  // a quarter of the way from 10 to 30
  EXPECT_EQ(r->AverageRadius, 35.0f);
  // A full turn over ten segments gives 360 / 10 = 36 degrees each.
  EXPECT_FLOAT_EQ(r->SegAngle, 36.0f);
  // Angles are those of segment centres. The top of the ring is -90, and half a segment further on
  // is -90 + 18 = -72.
  EXPECT_FLOAT_EQ(r->AngleOffset, -72.0f);
  EXPECT_FLOAT_EQ(r->ValuePerSegment, 10.0f);
  // Segments are sized along the outer circle, radius 40, not the average radius 35 on which they
  // are placed: about 25.13 each.
  EXPECT_FLOAT_EQ(r->SegWidth, 2.0f * std::numbers::pi_v<float> * 40.0f / 10.0f);
  // The comparison is on the exact order, so a new or moved attribute fails here. The ring writes
  // Color before its range, the horizontal bar after it.
  EXPECT_EQ(WrittenAttributes(*r),
            (std::vector<std::string>{"GadgetType", "GadgetName", "XPosition", "YPosition", "Width",
                                      "Height", "Color", "Min", "Max", "Current", "InnerRadius",
                                      "OuterRadius", "Segments"}));
  EXPECT_EQ(WrittenAttributes(*h),
            (std::vector<std::string>{"GadgetType", "GadgetName", "XPosition", "YPosition", "Width",
                                      "Height", "Min", "Max", "Current", "Color"}));

  std::string text;
  auto again = RoundTrip(*loaded, &text);
  // Floats are written with seven decimals. The values used here are exact in binary, which is why
  // the checks after the reload can ask for plain equality.
  EXPECT_NE(text.find("Current=\"12.5000000\""), std::string::npos) << text;
  auto* v2 = dynamic_cast<VelmorGUIVerticalBar*>(again->GetGadgetByName("Health"));
  auto* h2 = dynamic_cast<VelmorGUIHorizontalBar*>(again->GetGadgetByName("Points"));
  auto* r2 = dynamic_cast<VelmorGUIRadialBar*>(again->GetGadgetByName("Ring"));
  ASSERT_TRUE(v2 && h2 && r2);
  EXPECT_EQ(v2->GetMin(), 0.0f);
  EXPECT_EQ(v2->GetMax(), 50.0f);
  EXPECT_EQ(v2->GetCurrent(), 12.5f);
  EXPECT_EQ(v2->GetBarColor(), 6);
  EXPECT_EQ(v2->height, 100);
  EXPECT_EQ(h2->GetMin(), 10.0f);
  EXPECT_EQ(h2->GetMax(), 30.0f);
  // RenderWidth is not among the written attributes, so the reloaded bar has to work it out again
  // from Min, Max and Current.
  EXPECT_EQ(h2->RenderWidth, 50.0f);
  EXPECT_EQ(r2->GetSegments(), 10);
  EXPECT_EQ(r2->OuterRadius, 40.0f);
  EXPECT_EQ(r2->GetCurrent(), 55.0f);
  EXPECT_EQ(r2->GetBarColor(), 2);
  EXPECT_EQ(r2->X, 400);
}

TEST_F(BarsTest, AHorizontalBarFillsItsValuesShareOfTheWidth) {
  auto loaded = Load(kBars);
  auto& h = dynamic_cast<VelmorGUIHorizontalBar&>(*loaded->GetGadgetByName("Points"));
  h.SetCurrent(10.0f);
  EXPECT_TRUE(Drawn(h).empty());  // at the minimum nothing shows
  h.SetCurrent(30.0f);
  auto calls = Drawn(h);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Arg(calls[0], 1), 100.0f);
  EXPECT_EQ(Arg(calls[0], 3), 300.0f);  // the whole width: the swatch ends past the last pixel
  EXPECT_EQ(Arg(calls[0], 4), 30.0f);
  EXPECT_EQ(Drawn(h, false).size(), 1u);  // disabled alike
  // The ends do not cross; the value is not clamped.
  h.SetMin(40.0f);
  // A minimum of 40 stops at the maximum, 30, which leaves the range 30 to 30. The maximum of 5
  // below then stops at that same 30.
  EXPECT_EQ(h.GetMin(), 30.0f);
  h.SetMax(5.0f);
  EXPECT_EQ(h.GetMax(), 30.0f);
  // Opens the range to 10..30 again, so that 20 lies halfway and fills 100 of the 200 pixels.
  h.SetMin(10.0f);
  h.SetCurrent(20.0f);
  EXPECT_EQ(h.RenderWidth, 100.0f);
  // The field is set directly rather than through Hide(), so the drawing call itself must check
  // it.
  h.Hidden = 1;
  EXPECT_TRUE(Drawn(h).empty());
}

TEST_F(BarsTest, AVerticalBarFillsFromTheBottomAndAnEmptyRangeShowsNothing) {
  auto loaded = Load(kBars);
  auto& v = dynamic_cast<VelmorGUIVerticalBar&>(*loaded->GetGadgetByName("Health"));
  auto calls = Drawn(v);  // 12.5 of 50: the lowest quarter
  ASSERT_EQ(calls.size(), 1u);
  // The bottom edge is 20 + 100 = 120 and a quarter of the height is 25, so the fill starts at 120
  // - 25 = 95.
  EXPECT_EQ(v.RenderPos, 95.0f);
  EXPECT_EQ(Arg(calls[0], 1), 10.0f);
  EXPECT_EQ(Arg(calls[0], 2), 95.0f);
  EXPECT_EQ(Arg(calls[0], 3), 18.0f);
  EXPECT_EQ(Arg(calls[0], 4), 120.0f);
  // Unlimited, the share 80 / 50 = 1.6 would put the top at 120 - 160 = -40.
  v.SetCurrent(80.0f);  // past the maximum: full, not above the bar
  Drawn(v);
  EXPECT_EQ(v.RenderPos, 20.0f);
  // Minimum and maximum are now both 0, so a share would be 0 / 0. The bar must draw nothing
  // instead of using such a result.
  v.SetMax(0.0f);
  v.SetCurrent(0.0f);
  EXPECT_TRUE(Drawn(v).empty());
}

TEST_F(BarsTest, ARadialBarDrawsFullSegmentsClockwiseFromTheTopAndOnePartialOne) {
  auto loaded = Load(kBars);
  auto& r = dynamic_cast<VelmorGUIRadialBar&>(*loaded->GetGadgetByName("Ring"));
  const auto calls = Drawn(r);
  ASSERT_EQ(calls.size(), 6u);  // five full and the sixth covered to 55/60
  const float rad = std::numbers::pi_v<float> / 180.0f;
  for (std::size_t i = 0; i < 6; ++i) {
    // The partial segment is scaled by the value over that segment's upper end, 55 / 60, not by
    // the half of its own ten units that is covered.
    const float k = i < 5 ? 1.0f : 55.0f / 60.0f;
    // The factor scales the angle before the offset is added. The sixth segment lands at 180 * 55
    // / 60 - 72 = 93 degrees instead of 108, closer to the fifth at 72.
    const float a = static_cast<float>(i) * 36.0f * k - 72.0f;
    EXPECT_EQ(calls[i].call, "Draw_TextureRotated");
    // The centre is the gadget's corner plus half its size, 400 + 50 and 300 + 50. The swatch
    // centres lie on the average radius, 35.
    EXPECT_NEAR(Arg(calls[i], 1), 450.0f + std::cos(a * rad) * 35.0f, 1e-3) << i;
    EXPECT_NEAR(Arg(calls[i], 2), 350.0f + std::sin(a * rad) * 35.0f, 1e-3) << i;
    // Both sizes are one pixel larger than the geometry gives. The partial width is about 25.13 *
    // 55 / 60 + 1 = 24.04, and the thickness is 40 - 30 + 1 = 11.
    EXPECT_NEAR(Arg(calls[i], 3), r.SegWidth * k + 1.0f, 1e-3) << i;
    EXPECT_NEAR(Arg(calls[i], 4), 11.0f, 1e-3) << i;
    EXPECT_NEAR(Arg(calls[i], 5), a - 90.0f, 1e-3) << i;
  }
  // Segment 0 sits just right of the top: the ring fills clockwise (y grows downwards).
  EXPECT_GT(Arg(calls[0], 1), 450.0f);
  EXPECT_LT(Arg(calls[0], 2), 350.0f);
  r.SetCurrent(100.0f);
  // A value that ends exactly on a segment border adds no empty partial segment after the tenth.
  EXPECT_EQ(Drawn(r).size(), 10u);
  r.SetCurrent(0.0f);
  const auto none = Drawn(r);
  ASSERT_EQ(none.size(), 1u);  // one segment of no width
  EXPECT_NEAR(Arg(none[0], 3), 1.0f, 1e-3);
  // With no segments there is no angle or value per segment to divide out, so even the single
  // empty swatch of the zero value is gone.
  r.SetSegments(0);
  EXPECT_TRUE(Drawn(r).empty());
}

TEST_F(BarsTest, AClickOnAnyBarPostsOneGadgetActionFromIt) {
  auto loaded = Load(kBars);
  struct Case {
    const char* name;
    int x, y;
  };
  // The point for Ring is its centre, inside the inner radius of 30 where nothing is drawn, so the
  // clickable area covers more than the visible ring.
  for (const Case& c : {Case{"Health", 14, 60}, Case{"Points", 150, 25}, Case{"Ring", 450, 350}}) {
    VelmorGUIGadget* bar = loaded->GetGadgetByName(c.name);
    // The mouse rests on the bar with the button up first, so the next step is a new press.
    // GadgetActions() also empties the queue, which leaves only this click's events for the check
    // below.
    Step(c.x, c.y, 0);
    EXPECT_TRUE(GadgetActions().empty()) << c.name;
    Step(c.x, c.y, 1);
    Step(c.x, c.y, 0);
    EXPECT_EQ(GadgetActions(), (std::vector<const VelmorScriptableObject*>{bar})) << c.name;
  }
  // A press that leaves the bar before the release posts nothing.
  Step(150, 25, 1);
  // The button stays down while the mouse moves to y 200, below Points, which ends at 30, and
  // outside the other two bars as well.
  Step(150, 200, 1);
  Step(150, 200, 0);
  EXPECT_TRUE(GadgetActions().empty());
}

}  // namespace
}  // namespace velmor::test
