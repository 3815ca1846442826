// The screens the demo ships, as the game loads them from its own game definition, against every
// gadget name the game's code and its shipped scripts ask for: a screen that lacks one fails here
// instead of writing a line into the serious log while somebody plays. Also what start-up binds
// on them: the signed-in user's name on both menus, and the menu opening on its game page.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/Files.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/Logs.h"
#include "tests/support/MenuTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using Screens = VelmorInterfaceManager;

fs::path SourceRoot() {
  return fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path();
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every first group of `pattern` in the files under `folder` whose names end with one of `ends`;
// each name with the file it came from.
void Collect(const fs::path& folder, const std::vector<std::string>& ends,
             const std::regex& pattern, std::set<std::pair<std::string, std::string>>& names) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = entry.path().string();
    bool wanted = false;
    for (const std::string& end : ends) {
      wanted = wanted || (file.size() >= end.size() && file.ends_with(end));
    }
    if (!wanted) continue;
    const std::string text = Slurp(entry.path());
    // The regular expression is slow on big files: only those that hold a look-up are searched.
    if (text.find("GetGadgetByName") == std::string::npos &&
        text.find("Find") == std::string::npos && text.find("Gadget(") == std::string::npos) {
      continue;
    }
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) {
      names.insert({(*m)[1].str(), fs::relative(entry.path(), SourceRoot()).string()});
    }
  }
}

// The gadget of that name on any live screen, found without the look-up's log line.
VelmorGUIGadget* AnywhereQuietly(const std::string& name) {
  for (const auto& screen : VelmorInterface::All()) {
    for (const auto& child : screen->ChildList) {
      if (VelmorGUIGadget* found = child->GetGadgetByName(name)) return found;
    }
  }
  return nullptr;
}

class StandardScreensGadgetsTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    // The demo's own game definition, naming every screen it ships.
    fs::copy_file(SourceRoot() / "data" / "Game.XML", base_.File("Game.XML"),
                  fs::copy_options::overwrite_existing);
  }

  // The serious log the running game writes (in the folder its definition names).
  static std::vector<std::string> SeriousLines() {
    TDebugger::Flush();
    const fs::path file = VelmorGame::DataFolder + "SeriousErrors.txt";
    return fs::exists(file) ? LinesOf(Slurp(file)) : std::vector<std::string>{};
  }

  // Imports every screen file of the demo that is not loaded yet (those its scripts import when
  // they need them), so that the names their scripts ask for can be looked up.
  static void ImportTheOtherScreens() {
    for (const auto& entry : fs::directory_iterator(fs::path("Interfaces"))) {
      if (entry.path().extension() != ".xml") continue;
      const XmlDocument doc = XmlDocument::Parse(Slurp(entry.path()), entry.path().string());
      const xmlNode* root = doc.Root();
      if (!root || xml::Attribute(root, "InterfaceName").empty()) continue;  // not a screen
      if (VelmorInterface::FindByName(xml::Attribute(root, "InterfaceName"))) continue;
      EXPECT_NE(VelmorInterface::ImportInterface("Interfaces/" + entry.path().filename().string()),
                nullptr)
          << entry.path();
    }
  }
};

TEST_F(StandardScreensGadgetsTest, EveryNamedScreenLoadsAndStartUpFindsEveryGadgetItAsks) {
  StartAtMenu();
  // Every screen the definition names is loaded (it names no developer screen, nor the notices
  // of run requirements this system always meets).
  int named = 0;
  for (int s = 0; s < Screens::ScreenCount; ++s) {
    const auto screen = static_cast<Screens::Screen>(s);
    if (screen == Screens::MainGameGame || Screens::File(screen).empty()) continue;
    ++named;
    EXPECT_NE(Screens::Get(screen), nullptr) << Screens::Attribute(screen);
  }
  EXPECT_EQ(named, Screens::ScreenCount - 4);
  EXPECT_NE(VelmorDialogueBox::BoxInterface, nullptr);

  // Start-up looked up the HUD's buttons and readouts, the previews, the briefing, the pages'
  // entries, the console's, the dialogue box's, the loading tip, the fading messages, the cutscene
  // screen's, the welcome labels and the menu's game page: none was missing.
  std::vector<std::string> missing;
  for (const std::string& line : SeriousLines()) {
    if (line.find("FAILED TO FIND THE GADGET") == std::string::npos) continue;
    missing.push_back(line);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(StandardScreensGadgetsTest, EveryGadgetNameTheCodeAndTheShippedScriptsAskForIsOnAScreen) {
  StartAtMenu();
  ImportTheOtherScreens();

  // The names written out in the look-ups of the game's code and of every shipped script.
  std::set<std::pair<std::string, std::string>> names;
  const std::vector<std::string> code{".cpp", ".h"};
  for (const char* folder : {"game", "gui", "engine", "app"}) {
    Collect(SourceRoot() / folder, code, std::regex(R"re(GetGadgetByName\(\s*"(\w+)"\s*\))re"),
            names);
    Collect(SourceRoot() / folder, code,
            std::regex(R"re(FindGadget<\w+>\([^;]*?,\s*"(\w+)"\s*\))re"), names);
    Collect(SourceRoot() / folder, code, std::regex(R"re(\bFind<\w+>\(\s*"(\w+)"\s*\))re"), names);
  }
  const std::vector<std::string> scripts{".lua"};
  Collect(SourceRoot() / "data", scripts,
          std::regex(R"re(GetGadgetByName\([^,()]+,\s*"(\w+)"\s*\))re"), names);
  // The options screen's own shorthand for its look-up.
  Collect(SourceRoot() / "data", scripts, std::regex(R"re(\bGadget\(\s*"(\w+)"\s*\))re"), names);
  // So that a changed way of writing a look-up cannot empty the list unseen.
  ASSERT_GT(names.size(), 30u);

  for (const auto& [name, file] : names) {
    EXPECT_NE(AnywhereQuietly(name), nullptr) << name << ", asked for in " << file;
  }
}

TEST_F(StandardScreensGadgetsTest, BothMenusWelcomeTheSignedInUserAndTheMenuOpensOnItsGamePage) {
  const ScopedEnv user("username", "Ada");
  StartAtMenu();
  for (const Screens::Screen screen : {Screens::MainMenu, Screens::MainGameInGameMenu}) {
    ASSERT_NE(Screens::Get(screen), nullptr);
    auto* label = dynamic_cast<VelmorGUILabel*>(
        Screens::Get(screen)->GetGadgetByName("WelcomeUsernameLabel"));
    ASSERT_NE(label, nullptr) << Screens::Attribute(screen);
    EXPECT_EQ(label->Caption, "Currently signed in as: Ada");
  }
  auto* tab = dynamic_cast<VelmorGUITab*>(MenuGadget("GameTab"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Active, 1);
  EXPECT_EQ(MenuGadget("WelcomeUsernameLabel")->Hidden, 0);

  // Left on another page, the menu comes back on the game page.
  tab->Tabber->DeactivateAllTabs();
  ASSERT_EQ(tab->Active, 0);
  Screens::HideAndDisableMainMenuInterface(1);
  VelmorGame::ShowMainMenu();
  EXPECT_EQ(Menu()->Hidden, 0);
  EXPECT_EQ(tab->Active, 1);
  EXPECT_EQ(MenuGadget("WelcomeUsernameLabel")->Hidden, 0);
}

// The developer screen the definition names: hidden at start-up without its OnHide event, then
// shown and enabled, its OnShow event raised, when the game begins.
TEST_F(StandardScreensGadgetsTest, TheDeveloperScreenIsHiddenSilentlyThenOpenedWhenTheGameBegins) {
  WriteFile(base_.File("Interfaces/Developer.xml"),
            "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Developer\" Layer=\"9\">\n"
            "  <Child GadgetType=\"Button\" GadgetName=\"DevButton\" XPosition=\"10\""
            " YPosition=\"10\" Width=\"80\" Caption=\"Dev\"/>\n</VelmorInterface>\n");
  WriteFile(base_.File("Interfaces/Developer.lua"),
            "DeveloperShown, DeveloperHidden = 0, 0\n"
            "function Developer_OnShow() DeveloperShown = DeveloperShown + 1 end\n"
            "function Developer_OnHide() DeveloperHidden = DeveloperHidden + 1 end\n");
  SetGameDefinition(base_.File("Game.XML"), {{"DeveloperInterface", "Interfaces/Developer.xml"}});
  VelmorGame& game = StartAtMenu();
  const auto& developer = Screens::Get(Screens::Developer);
  ASSERT_NE(developer, nullptr);
  EXPECT_EQ(developer->Hidden, 1);
  EXPECT_EQ(developer->GetGadgetByName("DevButton")->Enabled, 0);
  EXPECT_TRUE(LuaTrue("DeveloperHidden == 0 and DeveloperShown == 0"));

  game.InitiallyOpenDeveloperInterface();
  EXPECT_EQ(developer->Hidden, 0);
  EXPECT_EQ(developer->GetGadgetByName("DevButton")->Enabled, 1);
  EXPECT_TRUE(LuaTrue("DeveloperHidden == 0 and DeveloperShown == 1"));
}

}  // namespace
}  // namespace velmor::test
