// Image maps on the demo theme: the mouse kept from the world only over opaque pixels, the map and
// its items read and written back, and the items' answers to the mouse.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/resources/VelmorTexture.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageMap.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "tests/gui/gadgets/GadgetKindTestSupport.h"

namespace velmor::test {
namespace {

using ImageMapTest = GadgetKindTest;

// The theme's cursor (its top-left 32 x 32 pixels): an arrow, opaque down its left edge from the
// tip, transparent to the right of the tip.
std::string CursorMap(const std::string& obstructs, const std::string& children = "") {
  return "<Child GadgetType=\"ImageMap\" GadgetName=\"Map\" XPosition=\"100\" YPosition=\"100\""
         " Width=\"32\" Height=\"32\" Layer=\"2\" ObstructsMouse=\"" +
         obstructs +
         "\" SectionU1=\"0\" SectionV1=\"0\" SectionU2=\"0.0625\" SectionV2=\"0.0625\""
         " SectionWidth=\"32\" SectionHeight=\"32\" DisableAlphaWrite=\"True\""
         " SectionTextureType=\"0\" ImageName=\"Interfaces\\GI.png\">" +
         children + "</Child>";
}

constexpr const char* kItems =
    "<SubPart GadgetType=\"ImageMapCircularPointOfInterest\" GadgetName=\"Poi\" Caption=\"A well\""
    " XPosition=\"300\" YPosition=\"300\" Width=\"20\" Height=\"20\" Layer=\"3\"/>"
    "<SubPart GadgetType=\"ImageMapCircularRolloverButton\" GadgetName=\"Go\" Caption=\"Go there\""
    " XPosition=\"400\" YPosition=\"300\" Width=\"40\" Height=\"40\" Layer=\"3\""
    " SectionU1=\"0\" SectionV1=\"0\" SectionU2=\"1\" SectionV2=\"1\" SectionWidth=\"4\""
    " SectionHeight=\"4\" SectionTextureType=\"0\" ImageName=\"Textures\\Essential\\White.png\"/>"
    "<SubPart GadgetType=\"ImageMapRolloverCheckbox\" GadgetName=\"Box\" Caption=\"\""
    " XPosition=\"500\" YPosition=\"300\" Width=\"30\" Height=\"30\" Layer=\"3\""
    " SectionTextureType=\"0\" ImageName=\"Textures/Essential/White.png\""
    " OffSectionTextureType=\"0\" OffImageName=\"Textures/Essential/Invisible.png\""
    " OnSectionTextureType=\"0\" OnImageName=\"Textures/Essential/Red.png\""
    " DisableAlphaWrite=\"True\" State=\"0\"/>"
    "<SubPart GadgetType=\"Label\" GadgetName=\"NotAnItem\" Caption=\"x\"/>"
    "<Child GadgetType=\"ImageMapCircularPointOfInterest\" GadgetName=\"Ignored\"/>"
    "<Child GadgetType=\"Label\" GadgetName=\"Legend\" XPosition=\"600\" YPosition=\"300\""
    " Caption=\"Legend\" FontName=\"Vera8\"/>";

bool Obstructed() {
  return GUIHost::Get().MouseState()->ObstructedByGUI == 1;
}

TEST_F(ImageMapTest, OnlyOpaquePixelsOfAShownEnabledObstructingMapKeepTheMouseFromTheWorld) {
  auto loaded = Load(CursorMap("True"));
  auto& map = dynamic_cast<VelmorGUIImageMap&>(*loaded->GetGadgetByName("Map"));
  ASSERT_EQ(map.AlphaMap.DimN(), 32);
  struct Case {
    int x, y;
    bool opaque;
  };
  for (const Case& c : {Case{100, 100, true}, Case{100, 110, true}, Case{120, 100, false},
                        Case{131, 131, false}, Case{99, 110, false}, Case{100, 132, false}}) {
    Step(c.x, c.y, 0);
    EXPECT_EQ(Obstructed(), c.opaque) << c.x << "," << c.y;
  }
  map.Hidden = 1;
  Step(100, 110, 0);
  EXPECT_FALSE(Obstructed());
  map.Hidden = 0;
  map.Disable(1);
  Step(100, 110, 0);
  EXPECT_FALSE(Obstructed());

  // Not obstructing, every click reaches the world; a map larger than its texture's block does
  // not obstruct past the texture.
  auto open = Load(CursorMap("False"));
  auto& wide = dynamic_cast<VelmorGUIImageMap&>(*open->GetGadgetByName("Map"));
  map.Destroy();
  Step(100, 110, 0);
  EXPECT_FALSE(Obstructed());
  wide.ObstructsMouse = 1;
  wide.width = 4000;
  wide.Section->U1 = 0.99f;
  wide.CalculateAlphaMap();
  EXPECT_EQ(wide.AlphaMap.DimN(), 6);  // 512 - 506 texture columns are left
  Step(2000, 110, 0);
  EXPECT_FALSE(Obstructed());
}

TEST_F(ImageMapTest, TheMapWritesItsChildrenAndItemsApartAndReadsThemBack) {
  auto loaded = Load(CursorMap("True", kItems));
  auto& map = dynamic_cast<VelmorGUIImageMap&>(*loaded->GetGadgetByName("Map"));
  ASSERT_EQ(map.SubPartList.size(), 3u);  // the label under "SubPart" is no item
  EXPECT_EQ(loaded->GetGadgetByName("Ignored"), nullptr);
  ASSERT_NE(dynamic_cast<VelmorGUILabel*>(loaded->GetGadgetByName("Legend")), nullptr);
  EXPECT_EQ(map.ChildList.size(), 4u);
  EXPECT_EQ(map.DisableAlphaWrite, 1);
  EXPECT_EQ(map.LoadsChildrenNormally(), 0);
  auto* box = dynamic_cast<VelmorGUIImageMapRolloverCheckbox*>(loaded->GetGadgetByName("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->OnImage->FilenameAndPath, "Textures/Essential/Red.png");

  std::string text;
  auto again = RoundTrip(*loaded, &text);
  auto* map2 = dynamic_cast<VelmorGUIImageMap*>(again->GetGadgetByName("Map"));
  ASSERT_NE(map2, nullptr) << text;
  EXPECT_EQ(map2->DisableAlphaWrite, 1);
  EXPECT_EQ(map2->ObstructsMouse, 1);
  EXPECT_EQ(map2->Image->FilenameAndPath, "Interfaces/GI.png");
  EXPECT_EQ(map2->SubPartList.size(), 3u) << text;
  EXPECT_EQ(map2->ChildList.size(), 4u) << text;
  auto* go = dynamic_cast<VelmorGUIImageMapCircularRolloverButton*>(again->GetGadgetByName("Go"));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Caption, "Go there");
  EXPECT_EQ(go->width, 40);
  EXPECT_EQ(go->Image->FilenameAndPath, "Textures/Essential/White.png");
  auto* box2 = dynamic_cast<VelmorGUIImageMapRolloverCheckbox*>(again->GetGadgetByName("Box"));
  ASSERT_NE(box2, nullptr);
  EXPECT_EQ(box2->OffImage->FilenameAndPath, "Textures/Essential/Invisible.png");
  EXPECT_EQ(box2->OnImage->FilenameAndPath, "Textures/Essential/Red.png");
  EXPECT_EQ(box2->DisableAlphaWrite, 1);
  EXPECT_EQ(WrittenAttributes(*box2).back(), "DisableAlphaWrite");
  // Items go out as "SubPart", the label as "Child".
  EXPECT_NE(text.find("<SubPart GadgetType=\"ImageMapRolloverCheckbox\""), std::string::npos);
  EXPECT_NE(text.find("<Child GadgetType=\"Label\" GadgetName=\"Legend\""), std::string::npos);
}

TEST_F(ImageMapTest, AMapWrittenAndReadAgainWritesTheSameText) {
  // A file whose map says a layer other than the one it takes on the screen.
  std::string map = CursorMap("True", kItems);
  map.replace(map.find("Layer=\"2\""), 9, "Layer=\"7\"");
  auto loaded = Load(map);
  std::string first, second, third;
  auto again = RoundTrip(*loaded, &first);
  ASSERT_NE(again, nullptr);
  auto twice = RoundTrip(*again, &second);
  ASSERT_NE(twice, nullptr);
  RoundTrip(*twice, &third);
  EXPECT_EQ(second, first);
  EXPECT_EQ(third, second);
  // The items sit one layer over their map, however often the file is written and read.
  for (const auto& ui : {loaded, again, twice}) {
    const VelmorGUIGadget* map = ui->GetGadgetByName("Map");
    const VelmorGUIGadget* poi = ui->GetGadgetByName("Poi");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(poi->Layer, map->Layer + 1);
  }
}

TEST_F(ImageMapTest, ItemsAnswerTheMouseAsTheirKindSays) {
  auto loaded = Load(CursorMap("True", kItems));
  auto& poi =
      dynamic_cast<VelmorGUIImageMapCircularPointOfInterest&>(*loaded->GetGadgetByName("Poi"));
  auto& go = dynamic_cast<VelmorGUIImageMapCircularRolloverButton&>(*loaded->GetGadgetByName("Go"));
  auto& box = dynamic_cast<VelmorGUIImageMapRolloverCheckbox&>(*loaded->GetGadgetByName("Box"));
  // The point of interest: a tooltip with its caption, nothing drawn.
  ASSERT_NE(poi.CanvasHotSpot->ToolTip, nullptr);
  EXPECT_EQ(poi.CanvasHotSpot->ToolTip->Caption, "A well");
  EXPECT_EQ(poi.CanvasHotSpot->Name, "Poi_ImageMapItem:Canvas");
  Step(310, 310, 0);
  Step(310, 310, 0);
  EXPECT_EQ(poi.MouseIsOver, 1);
  EXPECT_TRUE(Drawn(poi).empty());
  // The rollover button lights up only under the mouse (its circle, not its corners).
  EXPECT_TRUE(Drawn(go).empty());
  Step(402, 302, 0);
  Step(402, 302, 0);
  EXPECT_EQ(go.MouseIsOver, 0);
  Step(420, 320, 0);
  Step(420, 320, 0);
  EXPECT_EQ(go.MouseIsOver, 1);
  EXPECT_EQ(Drawn(go).size(), 1u);
  EXPECT_TRUE(Drawn(go, false).empty());
  go.Disable(0);
  EXPECT_EQ(go.MouseIsOver, 0);
  // The checkbox: each click flips it; on shows the on picture, off the off or, under the mouse,
  // the highlight picture; no gadget action is posted.
  const int onTexture = box.OnImage->TVTextureHandle;
  const int offTexture = box.OffImage->TVTextureHandle;
  const int litTexture = box.Image->TVTextureHandle;
  const auto texture = [&] {
    const auto calls = Drawn(box);
    return calls.empty() ? -1 : static_cast<int>(Arg(calls[calls.size() / 2], 0));
  };
  EXPECT_EQ(texture(), offTexture);
  Click(510, 310);
  EXPECT_EQ(box.GetBoolean(), 1);
  EXPECT_EQ(texture(), onTexture);
  Click(510, 310);
  EXPECT_EQ(box.GetBoolean(), 0);
  EXPECT_EQ(texture(), litTexture);
  Step(700, 700, 0);
  Step(700, 700, 0);
  EXPECT_EQ(texture(), offTexture);
  EXPECT_TRUE(GadgetActions().empty());
  box.SetBoolean(1);
  const auto greyed = Drawn(box, false);
  ASSERT_EQ(greyed.size(), 1u);
  EXPECT_EQ(static_cast<int>(Arg(greyed[0], 0)), onTexture);
}

TEST_F(ImageMapTest, MapsAndRolloverButtonsMadeByCodeTakeTheWholeWhiteTexture) {
  auto map = ui->AddImageMap(10, 20, 200, 100, nullptr);
  ASSERT_NE(map->Image, nullptr);
  EXPECT_EQ(map->Image->FilenameAndPath, "Textures/Essential/White.png");
  EXPECT_EQ(map->Section->Width, map->Image->GetWidth());
  EXPECT_EQ(map->ChildList.size(), 0u);
  auto button = ui->AddImageMapCircularRolloverButton(30, 40, 20, 20, map.get());
  EXPECT_EQ(button->MyParent, map.get());
  EXPECT_EQ(button->Image->FilenameAndPath, "Textures/Essential/White.png");
  EXPECT_EQ(button->Layout, ui.get());
  EXPECT_EQ(ui->ChildList.size(), 1u);
}

}  // namespace
}  // namespace velmor::test
