#pragma once
// A soldier's identity card: a name plate with portrait, name, hit and action points in the
// soldier's own 512 x 256 surface, shown as an image overlay of the in-game interface 2.5 units
// above the soldier while the mouse is over it (when the player has ID cards switched on). One
// card per soldier; the class keeps every live card.

#include <list>
#include <memory>

class CTVRenderSurface;
class VelmorActor;
class VelmorGUIImageOverlay;
class VelmorTexture;

class VelmorActorIDCard {
 public:
  static constexpr float HeightAboveActor = 2.5f;
  static constexpr int SurfaceWidth = 512, SurfaceHeight = 256;

  VelmorActorIDCard() = default;
  // A card dropped without Destroy leaves the class list all the same.
  ~VelmorActorIDCard();
  VelmorActorIDCard(const VelmorActorIDCard&) = delete;
  VelmorActorIDCard& operator=(const VelmorActorIDCard&) = delete;

  std::shared_ptr<VelmorGUIImageOverlay> Overlay;
  std::shared_ptr<CTVRenderSurface> RenderSurface;
  std::shared_ptr<VelmorTexture> Texture;
  // 1 while the card waits for its redraw at the next UpdateAll.
  int NeedsUpdating = 0;

  // A hidden card anchored above the actor, marked for its first drawing.
  static std::shared_ptr<VelmorActorIDCard> Create(VelmorActor& actor);
  // Releases the surface, its texture and the overlay; the card leaves the class list.
  int Destroy();
  // Only while ID cards are switched on in the game settings.
  int Show();
  int Hide();
  int MarkForUpdate();
  int SetPositionToActor(const VelmorActor& actor);
  // Redraws the card for the actor and clears the mark.
  int Update(VelmorActor& actor);

  // ---- Class-wide ----
  // Once until Shutdown: the card background and the three text colours; on entering game mode.
  static int Initialize();
  // Releases the card background; on leaving game mode and at shutdown.
  static int Shutdown();
  static int IsInitialized();
  // With a level loaded, redraws the card of every soldier of the level that is marked.
  static int UpdateAll();
  // With a level loaded, hides every card.
  static int HideAllOverlays();
  // Every live card.
  static std::list<VelmorActorIDCard*>& All();
};
