/*
 * Creates a game, records it in LaunchedGame before any setup runs, then brings up engine, game
 * and GUI in that order, with DevInit last in mode 1.
 */
#include "game/shell/app/VelmorLauncher.h"

std::shared_ptr<VelmorGame> VelmorLauncher::Initialize(int mode, int windowHandle,
                                                       VelmorGame::Function hostCallback) {
  auto game = std::make_shared<VelmorGame>();
  LaunchedGame = game;
  if (mode == 1) {
    game->InitEngine_Dev(windowHandle, std::move(hostCallback));
    game->SetUp();
    game->InitGUI();
    game->DevInit();
  } else {
    game->InitEngine_Game();
    game->SetUp();
    game->InitGUI();
  }
  return game;
}
