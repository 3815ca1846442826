/*
 * Builds a welcome text from the system's user name and passes it to two stored caption setters.
 * Init stores the setters before it runs UpdateUsername, which can be called again to refresh both
 * captions until Shutdown empties them. The two start-up checks use none of this state.
 */
#include "game/shell/services/VelmorUserAccountManager.h"

#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/win32/Win32Helpers.h"
#include "platform/os/System.h"

namespace {

VelmorUserAccountManager::CaptionSetter gMainMenuLabel;
VelmorUserAccountManager::CaptionSetter gInGameMenuLabel;

}  // namespace

int VelmorUserAccountManager::Init(CaptionSetter mainMenuLabel, CaptionSetter inGameMenuLabel) {
  gMainMenuLabel = std::move(mainMenuLabel);
  gInGameMenuLabel = std::move(inGameMenuLabel);
  UpdateUsername();
  return 0;
}

int VelmorUserAccountManager::UpdateUsername() {
  const std::string text = WelcomeText();
  // Calling an empty std::function throws, so each setter is tested first; either label may be
  // absent.
  if (gMainMenuLabel) gMainMenuLabel(text);
  if (gInGameMenuLabel) gInGameMenuLabel(text);
  return 0;
}

std::string VelmorUserAccountManager::WelcomeText() {
  return kWelcomePrefix + platform::os::UserName();
}

int VelmorUserAccountManager::CheckIsUserAdmin() {
  if (GetWindowsVersionName() == "Unknown") return 1;
  return IsUserAdmin();
}

int VelmorUserAccountManager::CheckIsNetFramework2Installed() {
  return 1;
}

void VelmorUserAccountManager::Shutdown() {
  gMainMenuLabel = nullptr;
  gInGameMenuLabel = nullptr;
}

namespace {
const velmor::ClassStateReset kAccountState("VelmorUserAccountManager", velmor::StateLayer::Game,
                                            &VelmorUserAccountManager::Shutdown);
}  // namespace
