#include "game/shell/app/VelmorApplication.h"

#include <exception>
#include <memory>

#include "foundation/debug/TDebugger.h"
#include "game/shell/app/PelltorGame.h"
#include "game/shell/app/VelmorEngineModule.h"
#include "game/shell/app/VelmorExceptionHandler.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/DisplayLoss.h"
#include "platform/os/MessageQueue.h"

namespace {

// The serious log's line for a display that went away: the process ends right after it.
void NoteDisplayLost() {
  TDebugger::DebugLog("The connection to the display was lost; the game ends", 1);
  TDebugger::Flush();
}

}  // namespace

int VelmorRunApplication() {
  EngineModuleInit();
  platform::os::SetDisplayLostNotice(&NoteDisplayLost);
  // The hard end after a quit signal (a finaliser that never returns, say) keeps what led up to it.
  platform::os::SetHardEndNotice(&TDebugger::FlushFromSignal);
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
