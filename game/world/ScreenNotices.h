#pragma once
// What the world, the soldiers and the turns tell the game's screens, in one place. The screens
// (game/interface) sit above the world: nothing below them includes their headers. They install
// their answer when the game object is made; the world, the soldiers and the turns call the
// installed notices at the moments the screens must follow.
//
// The base class is the game without screens: every notice does nothing, as where the game has no
// HUD, no cards and no inventory screen (a headless run, a test of the world alone). It serves
// while nothing is installed. Keep it to what the screens must hear; a new screen that must follow
// the world widens it then.

#include <memory>
#include <string>

class VelmorActor;
class VelmorInventoryTheme;

namespace velmor {

class ScreenNotices {
 public:
  virtual ~ScreenNotices() = default;

  // The installed notices, or the ones that do nothing while none are installed.
  static ScreenNotices& Get();
  // Makes notices the ones called from now on; null goes back to the ones that do nothing. The
  // notices are not owned and must outlive their installation.
  static void Install(ScreenNotices* notices);

  // ---- The level ----
  // A level was read: the mission briefing words itself for a tutorial or for a mission.
  virtual void LevelRead(bool /*tutorial*/) {}
  // The game camera's heading in degrees (the unit scanner turns its map with it); each step of
  // the camera while a level is loaded.
  virtual void CameraHeading(float /*degrees*/) {}

  // ---- A soldier ----
  // The soldier's stance changed (the HUD shows the selected soldier's stance and buttons).
  virtual void StanceChanged(const std::shared_ptr<VelmorActor>& /*actor*/) {}
  // The soldier was instantiated for play: his ID card is made (held in actor.IDCard).
  virtual void ActorPlaced(VelmorActor& /*actor*/) {}
  // The soldier's points changed: his card redraws at its next update.
  virtual void ActorPointsChanged(VelmorActor& /*actor*/) {}
  // The soldier moved: his card follows.
  virtual void ActorMoved(VelmorActor& /*actor*/) {}
  // The mouse came onto the soldier (as a selection or as a target), or left him: his card shows
  // or hides.
  virtual void ActorHovered(VelmorActor& /*actor*/, bool /*over*/) {}
  // The soldier leaves the level: his card is released (the soldier drops it after).
  virtual void ActorRemoved(VelmorActor& /*actor*/) {}

  // ---- The turns ----
  // The newly discovered enemies: shown with the caption, or not shown.
  virtual void NewEnemies(bool /*shown*/, const std::string& /*caption*/) {}

  // ---- The inventory ----
  // The inventory screen opens on the theme's two sides: it shows their items.
  virtual void InventoryOpened(const VelmorInventoryTheme& /*theme*/) {}
  // It closes: what it shows goes back into the theme's two sides.
  virtual void InventoryClosed(const VelmorInventoryTheme& /*theme*/) {}
};

}  // namespace velmor
