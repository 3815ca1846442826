#pragma once
// The enemies the player's side has just discovered, behind the HUD's new-enemies button: each
// discovery plays the alert sound and counts on the button's caption; the button cycles the camera
// through them. The list is emptied at every turn change; a game saved in the middle of a turn
// keeps it, so that the loaded turn shows the button the save saw.

#include <memory>
#include <string>

class VelmorActor;
struct _xmlNode;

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

  // Adds the list to a saved game's element: a child "NewlyDiscoveredActors" with the cycling index
  // and one entry per listed soldier, in discovery order. Nothing is added while the list is empty,
  // so a save without new enemies reads as saves always have.
  static int SaveToNode(_xmlNode* parent);
  // Lists again the soldiers of the current level that the saved child of `parent` names, without
  // the alert (the player heard it before the save), and shows the button for them. An entry that
  // names no enemy of the current player's side still standing in the level is reported and left
  // out. A parent without the child (a game saved before the list was kept) changes nothing.
  static int LoadFromNode(const _xmlNode* parent);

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
