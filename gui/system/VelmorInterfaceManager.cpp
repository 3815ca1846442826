/*
 * Keeps one slot per Screen value holding the interface object, its file name and the last show or
 * hide request, and passes those requests on to the interface. ReadInterfaceFiles fills the file
 * names that LoadStandardInterfaces then imports from, so it has to run first. Show and hide calls
 * work before loading too: they record the request, and IsShown answers from that record while the
 * slot is empty.
 */
#include "gui/system/VelmorInterfaceManager.h"

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/system/VelmorInterface.h"

namespace {

struct Screens {
  std::array<std::shared_ptr<VelmorInterface>, VelmorInterfaceManager::ScreenCount> interfaces;
  std::array<std::string, VelmorInterfaceManager::ScreenCount> files;
  // What the manager last did with each screen (1 shown, 0 hidden), loaded or not.
  std::array<int, VelmorInterfaceManager::ScreenCount> shown{};
};

// The state is built on the first call, so it exists whichever source file's static initialisers
// run first.
Screens& State() {
  static Screens state;
  return state;
}

// The reset drops the references and clears file names and flags, but does not call Destroy;
// UnloadStandardInterfaces does that.
const velmor::ClassStateReset kManagerState("VelmorInterfaceManager", velmor::StateLayer::Toolkit,
                                            [] { State() = Screens{}; });

// Indexed by Screen, so the order must follow the enum exactly. A missing entry at the end would
// be a null pointer, from which ReadInterfaceFiles would build a string. The empty entry belongs
// to MainGameGame, which has no file.
constexpr const char* kAttributes[VelmorInterfaceManager::ScreenCount] = {
    "MainMenuInterface",
    "",
    "MainGameInterface",
    "InGameMenuInterface",
    "QuitGameInterface",
    "LoadingScreenInterface",
    "EndTurnInterface",
    "InventoryInterface",
    "ConsoleInterface",
    "HiddenMovementInterface",
    "CutsceneInterface",
    "LoadSGReallyDeleteInterface",
    "LoadSGInGameReallyDeleteInterface",
    "SaveSGReallyDeleteInterface",
    "SaveSGReallyOverwriteInterface",
    "MissionCompleteInterface",
    "MissionFailedInterface",
    "CreditsInterface",
    "CameraFadeInterface",
    "AdminOnlyInterface",
    "NoNetFrameworkInterface",
    "DifficultyInterface",
    "DeveloperInterface",
    "LoadSavedGameInGameInterface",
    "LoadSavedGameInterface",
    "SaveSavedGameInterface",
    "LoadModInGameInterface",
    "LoadModInterface"};

// Relies on the pages being the last block of the enum: a screen added after LoadSavedGameInGame
// counts as a page and is hidden silently at load.
bool IsPage(VelmorInterfaceManager::Screen screen) {
  return screen >= VelmorInterfaceManager::LoadSavedGameInGame;
}

}  // namespace

const char* VelmorInterfaceManager::Attribute(Screen screen) {
  return kAttributes[screen];
}

int VelmorInterfaceManager::ReadInterfaceFiles(const xmlNode* root) {
  for (int s = 0; s < ScreenCount; ++s) {
    const std::string attribute = kAttributes[s];
    State().files[static_cast<std::size_t>(s)] =
        attribute.empty() ? std::string() : velmor::xml::Attribute(root, attribute);
  }
  return 0;
}

std::string VelmorInterfaceManager::File(Screen screen) {
  return State().files[screen];
}

const std::shared_ptr<VelmorInterface>& VelmorInterfaceManager::Get(Screen screen) {
  return State().interfaces[screen];
}

// A screen with no file name or a failed import is skipped with its shown flag untouched, and
// loading goes on with the next one.
int VelmorInterfaceManager::LoadStandardInterfaces() {
  for (int s = 0; s < ScreenCount; ++s) {
    const auto screen = static_cast<Screen>(s);
    auto& slot = State().interfaces[static_cast<std::size_t>(s)];
    if (screen == MainGameGame) {
      // Overlays may have made it already (an indicator before the screens were loaded).
      slot = VelmorInterface::FindByName("MainGameGameInterface");
      if (!slot) slot = VelmorInterface::create("MainGameGameInterface");
    } else {
      const std::string file = File(screen);
      if (file.empty()) {
        TDebugger::DebugLog(std::string("Standard interfaces: the game definition names no ") +
                            kAttributes[s] + "; that screen is not loaded");
        continue;
      }
      slot = VelmorInterface::ImportInterface(file);
      if (!slot) {
        TDebugger::DebugLog(std::string("Standard interfaces: ") + kAttributes[s] + " \"" + file +
                                "\" could not be loaded",
                            1);
        continue;
      }
    }
    if (screen == Developer) {
      HideAndDisableDeveloperInterface(1, 1);
    } else if (IsPage(screen)) {
      // The pages start out disabled and hidden without their OnHide event.
      slot->Disable(1);
      slot->Hide(1);
      // This branch bypasses HideAndDisable, so it has to clear the flag itself.
      State().shown[static_cast<std::size_t>(s)] = 0;
    } else {
      HideAndDisable(screen, 1);
    }
  }
  return 0;
}

// File names and shown flags survive, so the screens can be loaded again without another
// ReadInterfaceFiles.
int VelmorInterfaceManager::UnloadStandardInterfaces() {
  for (auto& slot : State().interfaces) {
    if (slot) slot->Destroy();
    slot.reset();
  }
  return 0;
}

// The flag is set before the null check so that the request is remembered for a screen that is not
// loaded.
int VelmorInterfaceManager::HideAndDisable(Screen screen, int recursive) {
  State().shown[screen] = 0;
  // A copy rather than a reference: it keeps the interface alive through both calls even if its
  // OnHide event leads to the slot being emptied.
  const std::shared_ptr<VelmorInterface> i = Get(screen);
  if (!i) return 0;
  i->Hide(0);
  i->Disable(recursive);
  return 0;
}

int VelmorInterfaceManager::ShowAndEnable(Screen screen, int recursive) {
  State().shown[screen] = 1;
  const std::shared_ptr<VelmorInterface> i = Get(screen);
  if (!i) return 0;
  i->Show(0);
  i->Enable(recursive);
  return 0;
}

// A loaded screen is asked directly, because a call to its own Hide or Show bypasses the flag. For
// an empty slot, ShowAndEnable followed by IsShown gives 1.
int VelmorInterfaceManager::IsShown(Screen screen) {
  if (const std::shared_ptr<VelmorInterface>& i = Get(screen)) return i->Hidden == 0 ? 1 : 0;
  return State().shown[screen];
}

int VelmorInterfaceManager::HideAndDisableDeveloperInterface(int recursive, int silent) {
  State().shown[Developer] = 0;
  const std::shared_ptr<VelmorInterface> i = Get(Developer);
  if (!i) return 0;
  i->Hide(silent);
  i->Disable(recursive);
  return 0;
}
