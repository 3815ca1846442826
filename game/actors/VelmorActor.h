#pragma once
// The game's actors as the game shell and the tactical layer use them: the animation names set up
// at start-up, the class-wide per-step update and pausing, and the fields the path grid, the prone
// check and the AI triggers read. The actor rules fill in the rest.

#include <memory>

#include "engine/objects/VelmorReferenceCounter.h"
#include "game/world/VelmorBaseObject.h"

class VelmorPathNode;
class VelmorPlayer;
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
  int GetGlobalPosition(float& x, float& y, float& z) override {
    x = XPos;
    y = YPos;
    z = ZPos;
    return 0;
  }
  int GetPosition(float& x, float& y, float& z) override { return GetGlobalPosition(x, y, z); }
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

  // What a level file needs of an actor until the actor file comes: its type code and its name.
  VelmorActor() { VelmorActor::SetObjectType(); }
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_ACTOR;
    return 0;
  }
  int SaveToNode(xmlNode* element) override;
  int AcceptsOnDieScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }
  // Whether any actor is falling (the falls come with the actors' damage).
  static int AnyFalling() { return 0; }

 private:
  struct CountedName {
    static constexpr const char* value = "VelmorActor";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};
