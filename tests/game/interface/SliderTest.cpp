// The slider and the progress bar: clicks and drags setting the percentage (past either end while
// dragging, clamped on release), the action raised on every step of a drag, the value ranges, and
// their elements written and read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "tests/game/interface/GadgetPlaySupport.h"

namespace velmor::test {
namespace {

using SliderTest = GadgetPlayTest;

const char* kSlidersXml =
    "  <Child GadgetType=\"Slider\" ContentType=\"Int\" GadgetName=\"Volume\" XPosition=\"100\" "
    "YPosition=\"300\" Width=\"200\" Height=\"16\" SliderMin=\"10\" SliderMax=\"20\" "
    "SliderPercentage=\"50\"/>\n"
    "  <Child GadgetType=\"Slider\" ContentType=\"Float\" GadgetName=\"Gamma\" XPosition=\"100\" "
    "YPosition=\"400\" Width=\"100\" Height=\"16\" SliderMin=\"0.5\" SliderMax=\"2.5\" "
    "SliderPercentage=\"25\"/>\n"
    "  <Child GadgetType=\"Slider\" ContentType=\"Double\" GadgetName=\"Odd\" XPosition=\"1\" "
    "YPosition=\"1\" Width=\"10\" Height=\"10\"/>\n"
    "  <Child GadgetType=\"ProgressBar\" GadgetName=\"Loading\" XPosition=\"100\" "
    "YPosition=\"500\" Width=\"300\" Height=\"20\" ProgressPercentage=\"42\"/>\n";
const char* kSlidersLua =
    "function Values_Volume_OnAction() VolumeActions = (VolumeActions or 0) + 1 end\n";

TEST_F(SliderTest, ClicksPutThePercentageUnderThePointerAndDragsClampOnRelease) {
  Load("Values", kSlidersXml, kSlidersLua);
  auto& volume = Get<VelmorGUISlider>("Volume");
  EXPECT_EQ(volume.ContentType, VelmorGUISlider::CONTENTTYPE_INT);
  EXPECT_EQ(volume.GetCurrentValue_Int(), 15);

  ClickAt(100, 305);
  EXPECT_FLOAT_EQ(volume.SliderPercentage, 0.0f);
  EXPECT_EQ(volume.GetCurrentValue_Int(), 10);
  ClickAt(200, 305);
  EXPECT_FLOAT_EQ(volume.SliderPercentage, 50.0f);
  EXPECT_FLOAT_EQ(volume.GetFloat(), 0.5f);
  EXPECT_EQ(ScriptNumber("VolumeActions"), 2);

  // Pressed at the middle and dragged far past the right end: beyond 100 while held, every step
  // raising the action, 100 once released.
  At(200, 305);
  At(200, 305, true);
  const int before = ScriptNumber("VolumeActions");
  float most = 0.0f;
  for (int x = 250; x <= 500; x += 50) {
    At(x, 305, true);
    most = std::max(most, volume.SliderPercentage);
  }
  EXPECT_GT(most, 100.0f);
  EXPECT_GE(ScriptNumber("VolumeActions") - before, 6);
  At(500, 305);
  EXPECT_FLOAT_EQ(volume.SliderPercentage, 100.0f);
  EXPECT_EQ(volume.GetCurrentValue_Int(), 20);

  // And past the left end: a drag moves the percentage by the pointer's way, from where it was.
  DragTo(290, 305, 0, 305);
  EXPECT_FLOAT_EQ(volume.SliderPercentage, 0.0f);

  volume.SetCurrentValue_Float(12);
  EXPECT_FLOAT_EQ(volume.SliderPercentage, 20.0f);
  Lua("local s = VelmorInterface_GetGadgetByName(VelmorInterfaces['Values'], 'Volume')\n"
      "VelmorGUIGadget_SetFloat(s, 0.75)\n"
      "assert(math.abs(VelmorGUIGadget_GetFloat(s) - 0.75) < 1e-6)");
  EXPECT_EQ(volume.GetCurrentValue_Int(), 17);
}

TEST_F(SliderTest, SlidersAndProgressBarsReadBackTheSame) {
  Load("Values", kSlidersXml);
  EXPECT_EQ(ui_->GetGadgetByName("Odd"), nullptr);  // an unknown content type makes no gadget
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* volume = dynamic_cast<VelmorGUISlider*>(again->GetGadgetByName("Volume"));
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->ContentType, VelmorGUISlider::CONTENTTYPE_INT);
  EXPECT_EQ(volume->iSliderMin, 10);
  EXPECT_EQ(volume->iSliderMax, 20);
  EXPECT_EQ(volume->iSliderDiff, 10);
  EXPECT_FLOAT_EQ(volume->SliderPercentage, 50.0f);
  EXPECT_EQ(volume->width, 200);
  EXPECT_EQ(volume->height, 16);
  auto* gamma = dynamic_cast<VelmorGUISlider*>(again->GetGadgetByName("Gamma"));
  ASSERT_NE(gamma, nullptr);
  EXPECT_EQ(gamma->ContentType, VelmorGUISlider::CONTENTTYPE_FLOAT);
  EXPECT_FLOAT_EQ(gamma->fSliderMin, 0.5f);
  EXPECT_FLOAT_EQ(gamma->fSliderMax, 2.5f);
  EXPECT_FLOAT_EQ(gamma->fSliderDiff, 2.0f);
  EXPECT_FLOAT_EQ(gamma->SliderPercentage, 25.0f);
  auto* bar = dynamic_cast<VelmorGUIProgressBar*>(again->GetGadgetByName("Loading"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPercentage(), 42);
  EXPECT_EQ(bar->Y, 500);
  EXPECT_EQ(bar->width, 300);

  // The interface's own additions.
  auto added = ui_->AddProgressBar(10, 10, 100, 10, 42.9f, nullptr);
  EXPECT_EQ(static_cast<VelmorGUIProgressBar&>(*added).GetPercentage(), 42);
  auto slider = ui_->AddSlider(10, 40, 100, 10, 0, 8, 2, nullptr);
  EXPECT_FLOAT_EQ(static_cast<VelmorGUISlider&>(*slider).SliderPercentage, 25.0f);
}

// The whole-number value truncates the whole value toward zero, the minimum included: a range
// below zero or running backwards must not round the other way; a percentage with no number in it
// answers the minimum, and one far out of range the nearest integer bound.
TEST_F(SliderTest, WholeNumberValuesTruncateTheWholeValue) {
  Load("Values", kSlidersXml);
  struct Case {
    int min, max;
    float percentage;
    int expected;
  };
  const Case cases[] = {
      {10, 20, 50.0f, 15}, {10, 20, 100.0f, 20},    {-10, 10, 12.5f, -7},
      {-10, 10, 87.5f, 7}, {20, 10, 25.0f, 17},     {0, 8, 99.0f, 7},
      {-10, 10, NAN, -10}, {0, 10, 1e30f, INT_MAX}, {0, 10, -1e30f, INT_MIN},
  };
  for (const Case& c : cases) {
    auto added = ui_->AddSlider(10, 40, 100, 10, c.min, c.max, c.min, nullptr);
    auto& slider = static_cast<VelmorGUISlider&>(*added);
    slider.SliderPercentage = c.percentage;
    EXPECT_EQ(slider.GetCurrentValue_Int(), c.expected)
        << c.min << ".." << c.max << " at " << c.percentage << "%";
  }
}

}  // namespace
}  // namespace velmor::test
