#pragma once
// Creates the game object that serves from then on and brings it up in its mode.

#include <memory>

#include "game/shell/app/VelmorGame.h"

class VelmorLauncher {
 public:
  VelmorLauncher() = delete;
  // Mode 1: developer mode inside the host's window (handle and callback); any other mode: game
  // mode in a render window of its own. The new game becomes the game reference.
  static std::shared_ptr<VelmorGame> Initialize(int mode, int windowHandle,
                                                VelmorGame::Function hostCallback);
  // The game the launcher made last.
  inline static std::shared_ptr<VelmorGame> LaunchedGame;
};
