/*
 * Answers an update request: when a vendor is set that has no update service of its own, the
 * updater program runs and the call blocks until it exits. Otherwise, also with no vendor set, a
 * notice box appears. The result is 0 either way.
 */
#include "game/shell/services/VelmorUpdateManager.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorVendor.h"
#include "platform/os/MessageBox.h"

extern char** environ;

namespace {

// Runs the program with no arguments and waits for it; its exit code is not used.
void RunAndWait(const std::string& program) {
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return;
  int status = 0;
  // A signal can interrupt the wait, so EINTR tries again; any other error ends it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int VelmorUpdateManager::UpdateNow() {
  if (VelmorGame::Vendor && VelmorGame::Vendor->ImplementsCustomUpdates() == 0) {
    RunAndWait(VelmorGame::BaseFolder + UpdaterProgram);
  } else {
    platform::os::ShowMessageBox(VelmorGame::ApplicationTitle, UpToDateNotice);
  }
  return 0;
}
