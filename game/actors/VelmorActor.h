#pragma once
// The game's actors as the game shell and the tactical layer use them: the animation names set up
// at start-up, the class-wide per-step update and pausing, and the fields the path grid, the prone
// check and the AI triggers read. The actor rules fill in the rest.

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorReferenceCounter.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/world/VelmorBaseObject.h"

class VelmorPath;
class VelmorArmor;
class VelmorMousePickController;
class VelmorPathNode;
class VelmorPlayer;
class VelmorProspectiveActorState;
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

  // ---- Orders through the action queue: state, transforms and animations the queue's events use
  // (game/tactics/actions/ActorQueueServices.cpp; least forms until the actor rules come) ----
  static constexpr int ACTIONMODE_NONE = 0;
  static constexpr int ACTIONMODE_BUSY = 14;
  static constexpr int BUSYMODE_NONE = 0;
  static constexpr int BUSYMODE_PROCESSINGQUEUE = 2;
  int ActionMode = ACTIONMODE_NONE, OldActionMode = ACTIONMODE_NONE;
  int BusyMode = BUSYMODE_NONE, OldBusyMode = BUSYMODE_NONE;
  int OldStance = STANCE_STANDING;
  int CurrentlyFalling = 0;
  int VisiblyIdling = 0;
  int OcclusionSuspended = 0;
  // Seconds per metre of a move, and per 45-degree step of a turn, by stance.
  float StandingMoveTime = 0.0f, DuckedMoveTime = 0.0f, ProneMoveTime = 0.0f,
        RunningMoveTime = 0.0f;
  float StandingTurnTime = 0.0f, DuckedTurnTime = 0.0f, ProneTurnTime = 0.0f,
        RunningTurnTime = 0.0f;
  // Length in seconds of a stance-change animation (until the animation tables come).
  float StanceChangeAnimationTime = 0.5f;
  cTV_3DQUATERNION Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  // The animation last begun: "Idle", "Walk", "Turn" or "StanceChange", and its speed.
  std::string CurrentAnimation;
  float CurrentAnimationSpeed = 0.0f;

  // The shared owner of this actor: the one the tile it stands on holds (null when none).
  std::shared_ptr<VelmorActor> SharedSelf();
  // Stance, facing, world position and tile as a prospective state.
  VelmorProspectiveActorState GetCurrentState();
  int SetActionMode(int mode);
  int SetBusyMode(int mode);
  int RestoreOldActionMode();
  int SubtractActionPoints(int n);
  // The reachable tiles from the actor's tile on the current level's grid (show: draw them).
  int CalculatePossiblePaths(int show);
  virtual int SetPosition(float x, float y, float z);
  int SetPosition(const cTV_3DVECTOR& p) { return SetPosition(p.x, p.y, p.z); }
  virtual int SetQuaternion(const cTV_3DQUATERNION& q);
  // Leaves the old tile, occupies the new one.
  int SetPathNode(const std::shared_ptr<VelmorPathNode>& node);
  int SuspendOcclusion();
  int UnsuspendOcclusion();
  int BeginIdling(int keepBusy, int randomStart, int flag);
  int BeginWalkAnimation(float speed);
  int BeginTurnAnimation();
  int BeginStanceChangeAnimation(int fromStance, int toStance);
  float GetStanceChangeAnimationDuration(int fromStance, int toStance);
  // The directions passed through turning in 45-degree steps the shorter way, the target last;
  // empty for equal or invalid directions.
  static std::vector<int> NewDetermineTurnSteps(int fromDirection, int toDirection);
  // Plans a walk along the path from the state (one move per tile step, a turn before each change
  // of direction), pays its action points and begins the queue. Returns 0.
  float NewWalkAlongPath(const std::shared_ptr<VelmorPath>& path,
                         const VelmorProspectiveActorState& state, int cutscene, float time);
  // Queues a turn to the direction (getting up first where a prone soldier cannot turn) and begins
  // the queue; nothing when already facing it.
  int TurnTo(int direction);
  // Queues the stance change (prone where the tile refuses it becomes unable-to-lie-prone) and
  // begins the queue; nothing when already in that stance.
  int NewSetStance(int stance, int unused, int openInventory);

  // ---- Turns, selection and the human's two-click walk target (players and controllers) ----
  static constexpr int ACTIONMODE_MOVE = 1;
  static constexpr int ACTIONMODE_TURN = 3;
  int TurnHasEnded = 0;
  int Stunned = 0;
  std::shared_ptr<VelmorArmor> Armor;
  std::string DisplayName;
  // Floor tile pressed and waiting for the release, tile selected as walk target, and 1 while the
  // press on the selected tile waits for the release that confirms it.
  std::shared_ptr<VelmorPathNode> ClickingWalkTargetNode;
  std::shared_ptr<VelmorPathNode> SelectedWalkTargetNode;
  int ConfirmingWalkTarget = 0;
  // Click-to-select; null until the soldier makes it.
  std::shared_ptr<VelmorMousePickController> SelectionMPController;
  int SelectionOutline = 0;
  // 1 while the soldiers' selection controllers are switched on (class-wide).
  static int SelectionMPControllersEnabled;

  int IsStunned() const { return Stunned; }
  std::string GetDisplayName() const { return DisplayName; }
  // Off when the selected-soldier glow setting is on or `force` is 1.
  int DisableSelectionOutline(int force);
  static int EnableSelectionMPControllers();
  static int DisableSelectionMPControllers();
  // Every enabled soldier of the current level on the current player's team or in sight.
  static int ReactivateAllSelectionMPControllers();
  static int DeactivateAllSelectionMPControllers();
  int ReActivateSelectionMPController();
  int DeactivateSelectionMPController();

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
