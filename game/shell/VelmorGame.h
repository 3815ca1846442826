#pragma once
// The game object, as far as the graphics engine reads and writes it: the mode flags, the data
// folder, the in-game flag, the frame-drawn flag of two-phase loading and the render window's
// handle. The game's start-up, loop and state come with the game object itself.

#include <string>

class VelmorGame {
 public:
  VelmorGame() { Game = this; }
  ~VelmorGame() {
    if (Game == this) Game = nullptr;
  }
  VelmorGame(const VelmorGame&) = delete;
  VelmorGame& operator=(const VelmorGame&) = delete;

  // The newest game object, or null.
  inline static VelmorGame* Game = nullptr;
  inline static int MODE_DEV = 0;
  inline static int MODE_GAME = 0;
  // The per-user data folder, ending in "/".
  inline static std::string DataFolder;
  // 1 between EnterGameMode and ExitGameMode (missions, not menus).
  inline static int InGameMode = 0;
  // Set by every frame; cleared by a load request, which waits for it.
  inline static int FrameDrawnSinceLoadRequest = 0;

  int GraphicsWindowHandle = 0;
};
