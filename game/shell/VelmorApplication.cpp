#include "game/shell/VelmorApplication.h"

#include <exception>
#include <memory>

#include "foundation/debug/TDebugger.h"
#include "game/shell/PelltorGame.h"
#include "game/shell/VelmorEngineModule.h"
#include "game/shell/VelmorExceptionHandler.h"
#include "game/shell/VelmorGame.h"

int VelmorRunApplication() {
  EngineModuleInit();
  // The application's own game object; it serves only to reach Run and Shutdown, while the
  // launcher's game takes over as the game reference.
  auto application = std::make_unique<PelltorGame>();
  // A failure that reaches this guard has been reported; the exit code says so rather than
  // ending as if the player had quit.
  int exitCode = 0;
  try {
    VelmorGame::Run(1);
  } catch (const std::exception& e) {
    VelmorExceptionHandler::HandleException(e);
    exitCode = 1;
  }
  try {
    VelmorGame::Shutdown();
  } catch (const std::exception& e) {
    VelmorExceptionHandler::HandleException(e);
    exitCode = 1;
  }
  TDebugger::Flush();
  return exitCode;
}
