// An image map in an interface file with its companion script, in the started game, clicked with
// the mouse as a user clicks it: its rollover button and rollover checkbox raise their "OnAction"
// script functions, the map's opaque pixels keep the click from the world.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIImageMap.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/input/VelmorMouseState.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

class ImageMapScriptTest : public MenuGameTest {};

TEST_F(ImageMapScriptTest, RolloverItemsRaiseTheirActionFunctionsWhenClicked) {
  VelmorGame& game = StartAtMenu();
  WriteFile((base_.Path() / "Interfaces/Map.xml").string(),
            "<VelmorInterface InterfaceName=\"Map\" Layer=\"5\">"
            "<Child GadgetType=\"ImageMap\" GadgetName=\"Chart\" XPosition=\"100\""
            " YPosition=\"500\" Width=\"200\" Height=\"200\" Layer=\"2\" ObstructsMouse=\"True\""
            " SectionU1=\"0\" SectionV1=\"0\" SectionU2=\"1\" SectionV2=\"1\" SectionWidth=\"4\""
            " SectionHeight=\"4\" SectionTextureType=\"0\""
            " ImageName=\"Textures\\Essential\\White.png\">"
            "<SubPart GadgetType=\"ImageMapCircularRolloverButton\" GadgetName=\"Go\""
            " Caption=\"Go there\" XPosition=\"120\" YPosition=\"520\" Width=\"40\" Height=\"40\""
            " Layer=\"3\" SectionTextureType=\"0\" ImageName=\"Textures/Essential/Red.png\"/>"
            "<SubPart GadgetType=\"ImageMapRolloverCheckbox\" GadgetName=\"Box\" Caption=\"\""
            " XPosition=\"200\" YPosition=\"520\" Width=\"30\" Height=\"30\" Layer=\"3\""
            " OffSectionTextureType=\"0\" OffImageName=\"Textures/Essential/Invisible.png\""
            " OnSectionTextureType=\"0\" OnImageName=\"Textures/Essential/Red.png\" State=\"0\"/>"
            "</Child></VelmorInterface>");
  WriteFile((base_.Path() / "Interfaces/Map.lua").string(),
            "goes, toggles = 0, 0\n"
            "function Map_Go_OnAction() goes = goes + 1 end\n"
            "function Map_Box_OnAction() toggles = toggles + 1 end\n");
  auto map = VelmorInterface::ImportInterface("Interfaces/Map.xml");
  ASSERT_NE(map, nullptr);
  map->Show(0);
  map->Enable(1);
  auto* box = dynamic_cast<VelmorGUIImageMapRolloverCheckbox*>(map->GetGadgetByName("Box"));
  ASSERT_NE(box, nullptr);

  Click(game, 140, 540);
  EXPECT_TRUE(LuaTrue("goes == 1 and toggles == 0"));
  Click(game, 215, 535);
  EXPECT_EQ(box->State, 1);
  Click(game, 215, 535);
  EXPECT_EQ(box->State, 0);
  EXPECT_TRUE(LuaTrue("goes == 1 and toggles == 2"));
  // A corner of the button's square lies outside its circle: nothing is raised there.
  Click(game, 122, 522);
  EXPECT_TRUE(LuaTrue("goes == 1"));
  // The mouse over an opaque pixel is kept from the world. The offset into the map is the pixel
  // of the texture, unscaled: the map's 4 x 4 texture covers its top-left corner only.
  Step(game, 102, 502, false);
  EXPECT_EQ(VelmorGame::MouseState->ObstructedByGUI, 1);
  Step(game, 250, 650, false);
  EXPECT_EQ(VelmorGame::MouseState->ObstructedByGUI, 0);
  map->Hide(0);
  Step(game, 102, 502, false);
  EXPECT_EQ(VelmorGame::MouseState->ObstructedByGUI,
            1);  // hiding the screen is not hiding the map
  map->GetGadgetByName("Chart")->Hide();
  Step(game, 102, 502, false);
  EXPECT_EQ(VelmorGame::MouseState->ObstructedByGUI, 0);
}

}  // namespace
}  // namespace velmor::test
