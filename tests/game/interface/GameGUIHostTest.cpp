// The game's GUI host, through the running game: a screen imported while the game runs has its
// captions in the player's language, is handed with its gadgets to the scripts' registration
// functions, runs its companion script in the game's machine, and its events run there too.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

class GameGUIHostTest : public GameTest {
 protected:
  // A global of the game's main machine as text ("nil" for none).
  static std::string Global(const std::string& name) {
    lua_State* L = VelmorGame::Game->Script->LuaVM;
    lua_getglobal(L, name.c_str());
    std::string out = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    lua_pop(L, 1);
    return out;
  }
};

TEST_F(GameGUIHostTest, AScreenImportedInTheGameIsTranslatedAndReachesTheGamesScripts) {
  // The fixture's game plays in English; its word table's English differs from the original text.
  WriteFile(base_.File("GameText.xml"),
            "<GameText>"
            "<Text Original=\"Quit\" English=\"Leave\"/>"
            "<Text Original=\"Hello\" English=\"Hello, sergeant\"/>"
            "</GameText>");
  std::filesystem::create_directories(base_.File("Interfaces"));
  WriteFile(base_.File("Interfaces/HostCheck.xml"),
            "<VelmorInterface InterfaceName=\"HostCheck\">"
            "<Child GadgetType=\"Label\" GadgetName=\"Greeting\" Caption=\"Hello\" "
            "XPosition=\"10\" YPosition=\"10\"/>"
            "</VelmorInterface>");
  WriteFile(base_.File("Interfaces/HostCheck.lua"),
            "CompanionRan = 'yes'\n"
            "function HostCheck_OnShow() Shown = 'yes' end\n");
  VelmorGame& running = Start();
  ASSERT_EQ(running.Script->RunLuaScriptFromString(
                "Registered = ''\n"
                "function RegisterVelmorInterface(i) Registered = Registered .. 'screen ' end\n"
                "function RegisterVelmorGadget(g) Registered = Registered .. 'gadget ' end\n"),
            "");

  const auto screen = VelmorInterface::ImportInterface("Interfaces/HostCheck.xml");
  ASSERT_TRUE(screen);
  VelmorGUIGadget* greeting = screen->GetGadgetByName("Greeting");
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->Caption, "Hello, sergeant");
  EXPECT_EQ(greeting->CaptionIndex, 1);
  EXPECT_EQ(Global("Registered"), "screen gadget ");
  EXPECT_EQ(Global("CompanionRan"), "yes");
  EXPECT_EQ(Global("Shown"), "nil");
  screen->Show(0);
  EXPECT_EQ(Global("Shown"), "yes");
  screen->Destroy();
}

}  // namespace
}  // namespace velmor::test
