#pragma once
// The game's actors as the game shell and the tactical layer use them: the animation names set up
// at start-up, the class-wide per-step update and pausing, and the fields the path grid, the prone
// check and the AI triggers read. The actor rules fill in the rest.

#include <map>
#include <memory>
#include <string>

#include "engine/objects/VelmorReferenceCounter.h"
#include "game/world/VelmorBaseObject.h"

class VelmorLineOfSightEvent;
class VelmorPathNode;
class VelmorPlayer;
class VelmorUnseenMesh;
class VelmorWeapon;

class VelmorActor : public VelmorBaseObject {
 public:
  static constexpr int STANCE_STANDING = 0;
  static constexpr int STANCE_DUCKED = 1;
  static constexpr int STANCE_PRONE = 2;
  static constexpr int STANCE_RUNNING = 3;
  static constexpr int STANCE_UNABLETOLIEPRONE = 4;

  static int InitAnimationNames() { return 0; }
  static int UpdateAll(const std::shared_ptr<VelmorPlayer>& /*currentPlayer*/, float /*delta*/) {
    return 0;
  }
  static int PauseAll() { return 0; }
  static int ResumeAll() { return 0; }

  // The actor's position in the world.
  virtual int GetGlobalPosition(float& x, float& y, float& z) {
    x = XPos;
    y = YPos;
    z = ZPos;
    return 0;
  }
  int GetPosition(float& x, float& y, float& z) { return GetGlobalPosition(x, y, z); }
  // The current weapon's range factor at that distance (1.0 until the combat rules give one).
  virtual float GetCurrentToHitPoints(float /*distance*/) { return 1.0f; }

  // The tile the actor stands on, and the tile of its last-known position.
  std::shared_ptr<VelmorPathNode> PathNode;
  std::shared_ptr<VelmorPathNode> UnseenPathNode;
  // 1 when the local side sees it; 1 when it is shown at its last-known position.
  int Visible = 0;
  int UnseenVisible = 0;
  // Extra footprint radius in tiles.
  int AdditionalPathRadius = 0;
  int Team = 0;
  int Stance = STANCE_STANDING;
  int ActionPoints = 0;
  int Enabled = 1;
  float HearingSkill = 0.0f;
  std::shared_ptr<VelmorWeapon> Weapon;

  // ---- Line of sight (game/tactics/sight/): what this soldier sees, remembers and does not see ----
  // Soldiers of other teams by name; weak, so that two soldiers listing each other keep neither.
  using ActorMap = std::map<std::string, std::weak_ptr<VelmorActor>>;
  ActorMap VisibleActors, InvisibleActors, UnseenVisibleActors;
  // The latest pending sight event with this soldier seeing, by the seen soldier's name.
  std::map<std::string, std::weak_ptr<VelmorLineOfSightEvent>> LOSEventMap;
  int Hidden = 0;
  int NonCombatant = 0;
  int ReactionsSkill = 0;
  // The tile where it was last seen, and the grey marker shown there.
  int UnseenPathNodeMapX = 0, UnseenPathNodeMapZ = 0;
  std::shared_ptr<VelmorUnseenMesh> UnseenMesh;
  // Eye points (tile centre, the tile's height toward the facing, plus the stance's eye height).
  cTV_3DVECTOR GetCurrentEyePosition() const;
  cTV_3DVECTOR GetProspectiveEyePosition(const VelmorPathNode* tile, int stance,
                                         int direction) const;
  // The body's box in world space, and the same box moved to another position.
  virtual void GetBodyBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max) const;
  void GetProspectiveBoundingBox(const cTV_3DVECTOR& position, cTV_3DVECTOR& min,
                                 cTV_3DVECTOR& max) const;
  // Shows or hides the body; the marker is a frozen copy of the body where it stands.
  virtual int Show() { return 0; }
  virtual int Hide() { return 0; }
  int MakeUnseenMesh();
  int MatchUnseenMeshToActor();

 private:
  struct CountedName {
    static constexpr const char* value = "VelmorActor";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};
