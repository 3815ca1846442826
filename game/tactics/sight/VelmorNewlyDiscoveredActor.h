#pragma once
// The enemies the player's side has just discovered, behind the HUD's new-enemies button: each
// discovery plays the alert sound and counts on the button's caption; the button cycles the camera
// through them. The list is emptied at every turn change.

#include <memory>
#include <string>

class VelmorActor;

class VelmorNewlyDiscoveredActor {
 public:
  std::shared_ptr<VelmorActor> Actor;

  // Lists a combatant enemy of the current player's team that one of its soldiers just saw.
  static int Add(const std::shared_ptr<VelmorActor>& seen,
                 const std::shared_ptr<VelmorActor>& seer);
  static int Remove(const std::shared_ptr<VelmorActor>& actor);
  static int Clear();
  // Brings the next listed soldier into view and moves the cycling index on.
  static int ShowNext();

  static int Count();
  // The soldier ShowNext brought into view last.
  static std::shared_ptr<VelmorActor> LastShown();
  // Puts the list's caption, shown and enabled state on the HUD's button (after the HUD screen was
  // shown and enabled as a whole).
  static int RefreshButton();
  // The new-enemies button as the HUD shows it.
  static std::string ButtonCaption();
  static int ButtonShown();
};
