#pragma once
// The game started on the demo data (interfaces, theme, fonts, scripts, missions) with the test
// fixture's game definition naming the demo's screens, and the mouse driven through the 3D
// stand-in's input state one game step at a time, as a user moves and clicks it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/core/Input.h"
#include "platform/os/Cursor.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

class MenuGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.path().filename() == "Game.XML") continue;
      fs::copy(entry.path(), base_.Path() / entry.path().filename(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    SetGameDefinition(base_.File("Game.XML"),
                      {{"MainMenuInterface", "Interfaces/MainMenu.xml"},
                       {"LoadingScreenInterface", "Interfaces/LoadingScreen.xml"},
                       {"CameraFadeInterface", "Interfaces/CameraFade.xml"}});
  }

  // Started, with the starting script run: the main menu is open.
  VelmorGame& StartAtMenu() {
    VelmorGame& game = Start();
    game.RunStartingScript();
    platform::gfx::InputState::Instance().Reset();
    // The pointer is read from the screen: where the window's client area starts there.
    platform::os::Cursor::SetPosition(0, 0);
    int x = 0, y = 0;
    VelmorGame::GraphicsEngine->GetMousePosition(x, y);
    originX_ = -x;
    originY_ = -y;
    return game;
  }

  static std::shared_ptr<VelmorInterface> Menu() {
    return VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu);
  }
  static VelmorGUIGadget* MenuGadget(const std::string& name) {
    return Menu() ? Menu()->GetGadgetByName(name) : nullptr;
  }
  // The options screen the menu loads with itself.
  static std::shared_ptr<VelmorInterface> Options() {
    return VelmorInterface::FindByName("Options");
  }
  static VelmorGUIGadget* OptionsGadget(const std::string& name) {
    return Options() ? Options()->GetGadgetByName(name) : nullptr;
  }

  // The display pixel that the GUI mouse reads as the virtual point (x, y).
  static int PixelX(int x) {
    return qnGUISystem::GUIOffsetX +
           static_cast<int>(std::ceil(static_cast<float>(x) * qnGUISystem::GUIScaleX));
  }
  static int PixelY(int y) {
    return qnGUISystem::GUIOffsetY +
           static_cast<int>(std::ceil(static_cast<float>(y) * qnGUISystem::GUIScaleY));
  }

  // Puts the mouse at the virtual point with the left button down or up, then runs one game step.
  void Step(VelmorGame& game, int x, int y, bool down) {
    MovePointer(PixelX(x), PixelY(y));
    platform::gfx::InputState::Instance().MouseButton(0, down);
    VelmorGame::UpdateInput(static_cast<float>(VelmorGame::FixedDelta));
    DrainWindowMessages();
    game.Update();
  }
  // Puts the pointer at the window pixel (x, y).
  void MovePointer(int x, int y) const {
    platform::gfx::InputState::Instance().MouseMoveTo(x, y);
    platform::os::Cursor::SetPosition(x + originX_, y + originY_);
  }
  // Moves onto the point, presses and releases there, a step each.
  void Click(VelmorGame& game, int x, int y) {
    Step(game, x, y, false);
    Step(game, x, y, true);
    Step(game, x, y, false);
  }
  void ClickGadget(VelmorGame& game, const VelmorGUIGadget& g) {
    Click(game, g.X + g.width / 2, g.Y + g.height / 2);
  }

  // Runs script text in the game's main machine; it must succeed.
  static void Lua(const std::string& text) {
    ASSERT_EQ(VelmorGame::Game->Script->RunLuaScriptFromString(text), "") << text;
  }
  static bool LuaTrue(const std::string& condition) {
    return VelmorGame::Game->Script->RunLuaScriptFromString("assert(" + condition + ")").empty();
  }

  int originX_ = 0, originY_ = 0;
};

}  // namespace velmor::test
