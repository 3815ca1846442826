#include "game/interface/VelmorHUDCover.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "foundation/core/ClassStateRegistry.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

// The screens over a mission, by their interface names; each is looked up afresh, since the
// options and the leave question are loaded by the scripts when first wanted.
// The mission's result covers the HUD too: the mission is over, and a tooltip of the HUD's must
// not stay drawn under it.
constexpr std::array<const char*, 12> kCoveringScreens = {
    "InGameMenu", "SaveGame",          "LoadGameInGame",  "ModsInGame",
    "Options",    "SaveGameOverwrite", "SaveGameDelete",  "LoadGameInGameDelete",
    "QuitGame",   "LeaveMission",      "MissionComplete", "MissionFailed"};

// How far, in window pixels, the pointer may stray and still count as standing where it was: a
// hand's double click rarely lands its second press on the very pixel of the first.
constexpr int kPointerSlack = 6;

struct CoverState {
  int covered = 0;
  // Left of the grace after the last covering screen closed, and where the pointer stood then.
  float grace = 0.0f;
  int pointerX = 0, pointerY = 0;
};

CoverState& State() {
  static CoverState state;
  return state;
}

const velmor::ClassStateReset kCoverState("VelmorHUDCover", velmor::StateLayer::Screens,
                                          [] { State() = CoverState{}; });

// A screen is up while it is shown with something on it shown: the options screen closes by
// hiding its window and backdrop, not itself.
bool Up(const VelmorInterface& screen) {
  if (screen.Hidden != 0) return false;
  return std::any_of(screen.ChildList.begin(), screen.ChildList.end(),
                     [](const auto& g) { return g && g->Hidden == 0; });
}

bool AnyCoveringScreenUp() {
  for (const char* name : kCoveringScreens) {
    const auto screen = VelmorInterface::FindByName(name);
    if (screen && Up(*screen)) return true;
  }
  return false;
}

void CoverTheHud(int covered) {
  for (auto which : {VelmorInterfaceManager::MainGameHUD, VelmorInterfaceManager::MainGameGame}) {
    if (const auto& screen = VelmorInterfaceManager::Get(which)) screen->Covered = covered;
  }
}

}  // namespace

int VelmorHUDCover::Update(float delta) {
  CoverState& s = State();
  const VelmorMouseState* mouse = VelmorGame::MouseState.get();
  const bool shown = AnyCoveringScreenUp();
  if (shown) {
    s.grace = GraceSeconds;
    if (mouse) s.pointerX = mouse->MX, s.pointerY = mouse->MY;
  } else if (s.grace > 0.0f) {
    const bool moved = mouse && (std::abs(mouse->MX - s.pointerX) > kPointerSlack ||
                                 std::abs(mouse->MY - s.pointerY) > kPointerSlack);
    s.grace = moved ? 0.0f : s.grace - delta;
  }
  const int covered = shown || s.grace > 0.0f ? 1 : 0;
  if (covered == 1) {
    VelmorHUD::DisableAllKeyResponses();
    if (VelmorGame::MouseState) VelmorGame::MouseState->ObstructedByGUI = 1;
  } else if (s.covered == 1 && VelmorConsole::IsShown() == 0) {
    VelmorHUD::EnableAllKeyResponses();
  }
  // Set every step: a mission's load makes the HUD's screens afresh.
  CoverTheHud(covered);
  s.covered = covered;
  return 0;
}

int VelmorHUDCover::IsCovered() {
  return State().covered;
}
