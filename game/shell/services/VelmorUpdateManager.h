#pragma once
// Updates on request from a script: the vendor's own update service, or else the updater program
// "WyUpdate.exe" in the base folder, started without a shell and waited for.

class VelmorUpdateManager {
 public:
  VelmorUpdateManager() = delete;
  static constexpr const char* UpdaterProgram = "WyUpdate.exe";
  static constexpr const char* UpToDateNotice =
      "You have the most recent version. No new updates are available.";
  static int UpdateNow();
};
