// The object indicator on the demo data: its glide out and back through the half-second cycle,
// standing still when hidden, disabled or without a box, and its element read and written back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/resources/VelmorTexture.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "tests/gui/gadgets/GadgetKindTestSupport.h"

namespace velmor::test {
namespace {

constexpr const char* kIndicator =
    "<Child GadgetType=\"ObjectIndicator\" GadgetName=\"Here\" XPosition=\"200\""
    " YPosition=\"150\" Width=\"32\" Height=\"24\" BoxWidth=\"20\" BoxHeight=\"10\""
    " SectionU1=\"0\" SectionV1=\"0\" SectionU2=\"0.5\" SectionV2=\"0.5\" SectionWidth=\"2\""
    " SectionHeight=\"2\" DisableAlphaWrite=\"True\" SectionTextureType=\"0\""
    " ImageName=\"Textures\\Essential\\Red.png\"/>";

class ObjectIndicatorTest : public GadgetKindTest {
 protected:
  // Where the indicator drew its image this step.
  static std::pair<float, float> DrawnAt(VelmorGUIGadget& g, bool enabled = true) {
    for (const auto& call : Drawn(g, enabled)) {
      if (call.call == "Draw_Texture") return {Arg(call, 1), Arg(call, 2)};
    }
    return {-1.0f, -1.0f};
  }
};

TEST_F(ObjectIndicatorTest, ItGlidesOutByItsBoxAndBackEveryHalfSecond) {
  auto loaded = Load(kIndicator);
  auto& ind = dynamic_cast<VelmorGUIObjectIndicator&>(*loaded->GetGadgetByName("Here"));
  EXPECT_EQ(DrawnAt(ind), std::make_pair(200.0f, 150.0f));
  struct Case {
    float elapsed;  // seconds into the cycle
    float x, y;
  };
  // Circular easing: out fast, back slowly; a quarter second is the far point.
  for (const Case& c :
       {Case{0.125f, 200.0f - 20.0f * 0.8660254f, 150.0f - 10.0f * 0.8660254f},
        Case{0.25f, 180.0f, 140.0f},
        Case{0.375f, 180.0f + 20.0f * (1.0f - 0.8660254f), 140.0f + 10.0f * (1.0f - 0.8660254f)},
        Case{0.5f, 200.0f, 150.0f}}) {
    ind.Elapsed = c.elapsed;
    int x = 0, y = 0;
    ind.ImagePosition(x, y);
    EXPECT_EQ(x, static_cast<int>(c.x)) << c.elapsed;
    EXPECT_EQ(y, static_cast<int>(c.y)) << c.elapsed;
  }
  // The GUI's steps advance it: after whole half seconds it is back at its place.
  ind.Elapsed = 0.0f;
  for (int i = 0; i < 15; ++i) Step(0, 0, 0);
  EXPECT_NEAR(ind.Elapsed, 0.5f, 1e-4);
  EXPECT_EQ(DrawnAt(ind), std::make_pair(200.0f, 150.0f));
  Step(0, 0, 0, 0.25f);
  EXPECT_NEAR(ind.Elapsed, 0.25f, 1e-4);
  EXPECT_EQ(DrawnAt(ind), std::make_pair(180.0f, 140.0f));
  // Alpha writing is switched off around the image and back on.
  const auto calls = Drawn(ind);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_NE(calls.front().ToString(), calls.back().ToString());
  // Disabled it stands still, greyed.
  EXPECT_EQ(DrawnAt(ind, false), std::make_pair(200.0f, 150.0f));
  // Hidden it neither moves on nor asks for redraws, nor draws.
  ind.Hide();
  const float before = ind.Elapsed;
  Step(0, 0, 0, 0.1f);
  EXPECT_EQ(ind.Elapsed, before);
  EXPECT_TRUE(Drawn(ind).empty());
}

TEST_F(ObjectIndicatorTest, WithoutABoxItStandsStillAndItsElementReadsBack) {
  auto loaded = Load(kIndicator);
  auto& ind = dynamic_cast<VelmorGUIObjectIndicator&>(*loaded->GetGadgetByName("Here"));
  std::string text;
  auto again = RoundTrip(*loaded, &text);
  auto* copy = dynamic_cast<VelmorGUIObjectIndicator*>(again->GetGadgetByName("Here"));
  ASSERT_NE(copy, nullptr) << text;
  EXPECT_EQ(copy->BoxWidth, 20);
  EXPECT_EQ(copy->BoxHeight, 10);
  EXPECT_EQ(copy->width, 32);
  EXPECT_EQ(copy->DisableAlphaWrite, 1);
  EXPECT_EQ(copy->Section->U2, 0.5f);
  EXPECT_EQ(copy->Image->FilenameAndPath, "Textures/Essential/Red.png");
  EXPECT_EQ(WrittenAttributes(ind),
            (std::vector<std::string>{"GadgetType", "GadgetName", "XPosition", "YPosition", "Width",
                                      "Height", "BoxWidth", "BoxHeight", "SectionU1", "SectionV1",
                                      "SectionU2", "SectionV2", "SectionWidth", "SectionHeight",
                                      "SectionTextureType", "ImageName", "DisableAlphaWrite"}));
  ind.BoxWidth = ind.BoxHeight = 0;
  for (float t : {0.1f, 0.25f, 0.4f}) {
    ind.Elapsed = t;
    EXPECT_EQ(DrawnAt(ind), std::make_pair(200.0f, 150.0f)) << t;
  }
}

}  // namespace
}  // namespace velmor::test
