#pragma once
// The game's standard screens and the one place that shows and hides them. Hiding also disables
// (a hidden screen cannot take clicks) and showing also enables. The screens are loaded at
// start-up, in the order of Screen, from the files the game definition names (a screen without its
// file is a log line); the main-game interface is made empty as "MainGameGameInterface".

#include <array>
#include <memory>
#include <string>

class VelmorInterface;
typedef struct _xmlNode xmlNode;

class VelmorInterfaceManager {
 public:
  VelmorInterfaceManager() = delete;

  // In loading order, which is also the drawing order among interfaces of equal layer.
  enum Screen {
    MainMenu,
    MainGameGame,
    MainGameHUD,
    MainGameInGameMenu,
    QuitGame,
    LoadingScreen,
    EndTurn,
    Inventory,
    Console,
    HiddenMovement,
    Cutscene,
    LoadSGReallyDelete,
    LoadSGInGameReallyDelete,
    SaveSGReallyDelete,
    SaveSGReallyOverwrite,
    MissionComplete,
    MissionFailed,
    Credits,
    CameraFade,
    AdminOnly,
    NoNetFramework,
    Difficulty,
    Developer,
    // The saved-game and mod pages, loaded after the screens above; their scripts show them.
    LoadSavedGameInGame,
    LoadSavedGame,
    SaveSavedGame,
    LoadModInGame,
    LoadMod,
    ScreenCount
  };

  // The game-definition attribute naming each screen's file ("" for the main-game interface).
  static const char* Attribute(Screen screen);
  // The files named by the game definition's root element.
  static int ReadInterfaceFiles(const xmlNode* root);
  static std::string File(Screen screen);

  // Imports (or makes) every standard screen in order, each hidden and disabled right after; the
  // developer interface silently.
  static int LoadStandardInterfaces();
  // Destroys every screen and forgets it.
  static int UnloadStandardInterfaces();

  static const std::shared_ptr<VelmorInterface>& Get(Screen screen);
  // Hide (its OnHide event fires), then disable; nothing for a screen that was not loaded.
  static int HideAndDisable(Screen screen, int recursive);
  // Show (its OnShow event fires), then enable with the hotspots marked recently enabled.
  static int ShowAndEnable(Screen screen, int recursive);
  static int HideAndDisableMainMenuInterface(int recursive) {
    return HideAndDisable(MainMenu, recursive);
  }
  static int ShowAndEnableMainMenuInterface(int recursive) {
    return ShowAndEnable(MainMenu, recursive);
  }
  static int HideAndDisableLoadingScreenInterface(int recursive) {
    return HideAndDisable(LoadingScreen, recursive);
  }
  static int ShowAndEnableLoadingScreenInterface(int recursive) {
    return ShowAndEnable(LoadingScreen, recursive);
  }
  static int HideAndDisableDeveloperInterface(int recursive, int silent);
  static int ShowAndEnableDeveloperInterface(int recursive) {
    return ShowAndEnable(Developer, recursive);
  }
  // 1 while the screen is shown: a loaded screen that is not hidden, or, for a screen the game
  // definition does not name, one last shown (not hidden) through this manager.
  static int IsShown(Screen screen);

  static int ShowAndEnableMainGameGameInterface(int recursive) {
    return ShowAndEnable(MainGameGame, recursive);
  }
  static int HideAndDisableMainGameGameInterface(int recursive) {
    return HideAndDisable(MainGameGame, recursive);
  }
  // The turn code's busy and settle steps and the computer's turns take the HUD out and back.
  static int ShowAndEnableMainGameHUDInterface(int recursive) {
    return ShowAndEnable(MainGameHUD, recursive);
  }
  static int HideAndDisableMainGameHUDInterface(int recursive) {
    return HideAndDisable(MainGameHUD, recursive);
  }
  static int HideAndDisableMainGameInGameMenuInterface(int recursive) {
    return HideAndDisable(MainGameInGameMenu, recursive);
  }
  static int ShowAndEnableHiddenMovementInterface(int recursive) {
    return ShowAndEnable(HiddenMovement, recursive);
  }
  static int HideAndDisableHiddenMovementInterface(int recursive) {
    return HideAndDisable(HiddenMovement, recursive);
  }
  static int ShowAndEnableMissionCompleteInterface(int recursive) {
    return ShowAndEnable(MissionComplete, recursive);
  }
  // Loading the standard screens hides the two result screens through HideAndDisable (screen).
  static int HideAndDisableMissionCompleteInterface(int recursive) {
    return HideAndDisable(MissionComplete, recursive);
  }
  static int ShowAndEnableMissionFailedInterface(int recursive) {
    return ShowAndEnable(MissionFailed, recursive);
  }
  static int HideAndDisableMissionFailedInterface(int recursive) {
    return HideAndDisable(MissionFailed, recursive);
  }
};
