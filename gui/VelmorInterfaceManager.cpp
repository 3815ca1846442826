/*
 * Keeps one slot per standard screen for its interface and one for the name of its file, both
 * indexed by the Screen value. ReadInterfaceFiles takes the file names from attributes of an XML
 * node and LoadStandardInterfaces builds the interfaces from them, so they must run in that order.
 * Each interface is hidden and disabled once loaded; ShowAndEnable brings it up. A screen without
 * an interface has a null slot, which the show and hide methods pass over.
 */
#include "gui/VelmorInterfaceManager.h"

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/VelmorInterface.h"

namespace {

struct Screens {
  std::array<std::shared_ptr<VelmorInterface>, VelmorInterfaceManager::ScreenCount> interfaces;
  std::array<std::string, VelmorInterfaceManager::ScreenCount> files;
};

Screens& State() {
  static Screens state;
  return state;
}

const velmor::ClassStateReset kManagerState("VelmorInterfaceManager", velmor::StateLayer::Gui,
                                            [] { State() = Screens{}; });

// Indexed by Screen, so the entries must stand in the order of that enum; one inserted in the
// middle would shift the names of all screens after it.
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
    "DeveloperInterface"};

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

int VelmorInterfaceManager::LoadStandardInterfaces() {
  for (int s = 0; s < ScreenCount; ++s) {
    const auto screen = static_cast<Screen>(s);
    auto& slot = State().interfaces[static_cast<std::size_t>(s)];
    if (screen == MainGameGame) {
      // Overlays may have made it already (an indicator before the screens were loaded).
      slot = VelmorInterface::FindByName("MainGameGameInterface");
      // Creating one while another is registered would replace it in the name registry and leave
      // its overlays on an interface no longer found by name.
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
    // The developer screen goes through its own method so that its Hide gets 1; the other screens'
    // Hide gets 0.
    if (screen == Developer) {
      HideAndDisableDeveloperInterface(1, 1);
    } else {
      HideAndDisable(screen, 1);
    }
  }
  return 0;
}

int VelmorInterfaceManager::UnloadStandardInterfaces() {
  for (auto& slot : State().interfaces) {
    // Destroy is called explicitly because other holders, such as the name registry, may keep the
    // object alive after the slot lets go. The file names stay, so the screens can be loaded
    // again.
    if (slot) slot->Destroy();
    slot.reset();
  }
  return 0;
}

int VelmorInterfaceManager::HideAndDisable(Screen screen, int recursive) {
  // A copy of the pointer, not a reference to the slot, keeps the interface alive even if the slot
  // is emptied during Hide or Disable.
  const std::shared_ptr<VelmorInterface> i = Get(screen);
  if (!i) return 0;
  i->Hide(0);
  i->Disable(recursive);
  return 0;
}

int VelmorInterfaceManager::ShowAndEnable(Screen screen, int recursive) {
  const std::shared_ptr<VelmorInterface> i = Get(screen);
  if (!i) return 0;
  i->Show(0);
  i->Enable(recursive);
  return 0;
}

int VelmorInterfaceManager::HideAndDisableDeveloperInterface(int recursive, int silent) {
  const std::shared_ptr<VelmorInterface> i = Get(Developer);
  if (!i) return 0;
  i->Hide(silent);
  i->Disable(recursive);
  return 0;
}
