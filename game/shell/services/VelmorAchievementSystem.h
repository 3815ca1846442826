#pragma once
// The game's achievements: read from the definitions file at start-up and marked as won when a
// script asks. Winning is kept in memory only; no store is told and nothing is written, whatever
// the system kind. Never instantiated; the state is class-wide.

#include <map>
#include <memory>
#include <string>

#include "game/shell/services/VelmorAchievement.h"

class VelmorAchievementSystem {
 public:
  VelmorAchievementSystem() = delete;

  static constexpr int SYSTEM_NONE = 0;
  static constexpr int SYSTEM_STEAM = 1;
  static constexpr int SYSTEM_IMPULSE = 2;

  // Reads the definitions (archives first, then the disk) in place of any read before: the root's
  // "System" attribute gives the kind ("Steam" 1, "Impulse" 2, else 0) and every child element
  // named "VelmorAchievement" one achievement under its name (a later one of the same name replaces
  // the earlier). A file that cannot be read or parsed is reported to the serious-error log and
  // leaves no achievements and kind 0. Always 0.
  static int Init(const std::string& file);
  // Nothing to load or store for any system kind. Always 0.
  static int Load();
  static int Save(const std::shared_ptr<VelmorAchievement>& achievement);
  // The name unchanged.
  static std::string GetName(const std::string& name);
  // Marks the achievement of that name as won and calls Save for it; an unknown name does nothing.
  // The second argument is not used. Always 0.
  static int Activate(const std::string& name, const std::string& unused = "");

  static int SystemKind();
  // The achievement of that name, or null.
  static std::shared_ptr<VelmorAchievement> Find(const std::string& name);
  static const std::map<std::string, std::shared_ptr<VelmorAchievement>>& Achievements();
};
