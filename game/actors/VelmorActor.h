#pragma once
// A soldier (or creature) placed in a level: its data and definition file, its two skinned models
// (the base model that is drawn and the shadow model that only casts the shadow) hung from its own
// pivot, its animation categories and the animation each state plays, its eyes and sight lists,
// outlines and physics sight lines, and the fields the path grid, the action queue, line of sight,
// the AI and the HUD read and write directly. Attack, damage and equipment rules come later and
// hook in through the virtual operations marked so.

#include <array>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/VelmorReferenceCounter.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/actors/VelmorActionModes.h"
#include "game/actors/VelmorActorAnimation.h"
#include "game/actors/VelmorAnimationCategories.h"
#include "game/world/objects/VelmorBaseObject.h"

class CTVCollisionResult;
class Velmor3DActor;
class VelmorActorAIInfo;
class VelmorActorIDCard;
class VelmorIndicator3D;
class VelmorSoundSample;
class VelmorTexture;
class VelmorEntity;
class VelmorInventory;
class VelmorLineOfSightEvent;
class VelmorPath;
class VelmorArmor;
class VelmorBrush;
class VelmorPathNode;
class VelmorPlayer;
class VelmorProspectiveActorState;
class VelmorUnseenMesh;
class VelmorTriggerZone;
class VelmorWeapon;

class VelmorActor : public VelmorBaseObject,
                    public VelmorAnimationCategories,
                    public VelmorActionModes {
 public:
  static constexpr int STANCE_STANDING = 0;
  static constexpr int STANCE_DUCKED = 1;
  static constexpr int STANCE_PRONE = 2;
  static constexpr int STANCE_RUNNING = 3;
  static constexpr int STANCE_UNABLETOLIEPRONE = 4;

  // The AI states a computer soldier's scripts keep in State.
  static constexpr int STATE_STATIC = 0;
  static constexpr int STATE_ATTACK = 1;
  static constexpr int STATE_DEFEND = 2;
  static constexpr int STATE_PROTECT = 3;
  static constexpr int STATE_FLANK = 4;
  static constexpr int STATE_FINDSNIPERPOINT = 5;
  static constexpr int STATE_SNIPE = 6;
  static constexpr int STATE_FINDAMBUSHPOINT = 7;
  static constexpr int STATE_AMBUSH = 8;
  static constexpr int STATE_FINDHIDEPOINT = 9;
  static constexpr int STATE_HIDE = 10;
  static constexpr int STATE_FLEE = 11;
  static constexpr int STATE_HUNT = 12;
  static constexpr int STATE_SNEAK = 13;
  static constexpr int STATE_LURE = 14;
  static constexpr int STATE_SCOUT = 15;
  static constexpr int STATE_REACHPoint = 16;
  static constexpr int WEAPONSTANCE_MELEE = 1;
  static constexpr int WEAPONSTANCE_WEAPON1 = 2;
  static constexpr int WEAPONSTANCE_WEAPON2 = 3;
  static constexpr int WEAPONSTANCE_PROJECTILE = 4;
  static constexpr int HITDIRECTION_FRONT = 1;
  static constexpr int HITDIRECTION_BACK = 2;
  static constexpr int TEAM_NEUTRALS = 0;
  static constexpr int TEAM_GOODIES = 1;
  static constexpr int TEAM_BADDIES = 2;
  static constexpr int TEAM_COUNT = 3;
  static constexpr int ATTACKOBJECT_NONE = 0;
  static constexpr int ATTACKOBJECT_ENTITY = 1;
  static constexpr int ATTACKOBJECT_ACTOR = 2;
  static constexpr int ATTACKOBJECT_AREA = 3;
  static constexpr int USEOBJECT_NONE = 0;
  static constexpr int USEOBJECT_ENTITY = 1;
  static constexpr int USEOBJECT_ACTOR = 2;
  static constexpr float StandardAPCostPerMetre = 2.0f;
  static constexpr float DiagonalMultiplier = 0.707106769f;
  static constexpr float RunningTurnSpeed = 0.2f;
  static constexpr float StandingTurnSpeed = 0.1f;
  static constexpr float DuckedTurnSpeed = 0.08f;
  static constexpr float ProneTurnSpeed = 0.02f;
  static constexpr float DeathNoiseVolume = 0.75f;
  static constexpr float DeathNoiseRadius = 8.0f;

  // ---- Class-wide ----
  // The category names by number, filled at start-up.
  static std::vector<std::string> AnimationCategoryNames;
  // Action-point cost of a straight and a diagonal tile step by stance (the game's definition
  // file fills them; index 4 copies prone).
  static std::array<float, 5> MoveAPCostStraight, MoveAPCostDiagonal;
  // Packed outline colours: selection, highlight, target.
  static std::array<int, 3> OutlineColors;
  // Every soldier constructed and not yet destroyed.
  static std::list<VelmorActor*> AllActors;
  static std::weak_ptr<VelmorActor> ClickingActor;

  static int InitAnimationNames();
  // Once a step in game mode, unless paused: every soldier's animation triggers and the busy
  // states that end with their animation, then the action queue for the soldier processing it.
  static int UpdateAll(const std::shared_ptr<VelmorPlayer>& currentPlayer, float delta);
  // Every soldier of the current level pauses its animation; resuming plays each on at the speed
  // it was started with.
  static int PauseAll();
  static int ResumeAll();

  // The pivot's world position (the base model's without a pivot, the stored one without both).
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int GetPosition(float& x, float& y, float& z) override;
  // The range factor of the current weapon at that distance (the unarmed one is MeleeSkill / 100).
  virtual float GetCurrentToHitPoints(float distance);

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
  // 0 until the soldier is enabled; a definition file without "Enabled" reads 1.
  int Enabled = 0;
  float HearingSkill = 0.0f;
  std::shared_ptr<VelmorWeapon> Weapon;

  // ---- Line of sight (game/tactics/sight/): what it sees, remembers and does not see ----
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
  virtual int Show();
  virtual int Hide();
  int MakeUnseenMesh();
  int MatchUnseenMeshToActor();

  // ---- Orders through the action queue: state, transforms and animations the queue's events use
  // (game/tactics/actions/ActorQueueServices.cpp) ----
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
  // Length in seconds of a stance change for a soldier without a model to time it by.
  float StanceChangeAnimationTime = 0.5f;
  cTV_3DQUATERNION Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
  // The speed of the animation last begun.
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
  int SetPosition(float x, float y, float z) override;
  int SetPosition(const cTV_3DVECTOR& p) { return SetPosition(p.x, p.y, p.z); }
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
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
  // 1 when a prone body on the node may lie facing each direction a turn from `fromDirection` to
  // `toDirection` sweeps (the turn's own steps, except that four half turns sweep the other way
  // round), 0 at the first that it may not, and for equal or invalid directions.
  static int NewIsProneTurningPossible(int fromDirection, int toDirection,
                                       const VelmorPathNode* node);
  // The same two on the soldier's own tile: whether he may turn lying down there, and the facings
  // such a turn passes.
  int IsProneTurningPossible(int fromDirection, int toDirection) const;
  std::vector<int> CalculateTurnSteps(int fromDirection, int toDirection) const;
  // Plans a walk along the path from the state (one move per tile step, a turn before each change
  // of direction), pays its action points and begins the queue. Returns 0. With `cutscene` 1 the
  // walk is laid into the cutscene timeline from `time` instead, from the actor's planned state
  // there, and the end time of its last step is returned.
  float NewWalkAlongPath(const std::shared_ptr<VelmorPath>& path,
                         const VelmorProspectiveActorState& state, int cutscene, float time);
  // Queues a turn to the direction (getting up first where a prone soldier cannot turn) and begins
  // the queue; nothing when already facing it.
  int TurnTo(int direction);
  // Queues the stance change (prone where the tile refuses it becomes unable-to-lie-prone), then
  // opening the inventory when `openInventory` is 1, and begins the queue; nothing at all when
  // already in that stance.
  int NewSetStance(int stance, int unused, int openInventory);

  // ---- Stance changed at once, the inventory order, and a walk or a turn stopped early
  // (game/actors/VelmorActorStance.cpp) ----
  // Queues opening the inventory when the actor can afford it, and begins the queue.
  int OpenInventory();
  // Changes the stance without the queue, playing the transition; the game stays busy until the
  // transition's animation has played (then the inventory opens when `openInventory` was set).
  int SetStance(int stance, int proneRefusal, int openInventory);
  // Nothing in the game calls it; it completes the class's operations.
  int SetStanceAndOpenInventory(int stance, int proneRefusal) {
    return SetStance(stance, proneRefusal, 1);
  }
  // End the walk (on the tile reached) or the turn (at the facing reached) in progress, giving
  // back the points paid for the tiles not walked.
  int StopWalkingEarly();
  int StopTurningEarly();
  int RefundUnusedWalkActionPoints();
  // The per-step update's share of a stance changed at once: 1 in the step its transition ends.
  int UpdateStanceChange(float dt);

  // ---- Turns, selection and the human's two-click walk target (players and controllers) ----
  int TurnHasEnded = 0;
  int Stunned = 0;
  std::shared_ptr<VelmorArmor> Armor;
  // Floor tile pressed and waiting for the release, tile selected as walk target, and 1 while the
  // press on the selected tile waits for the release that confirms it.
  std::shared_ptr<VelmorPathNode> ClickingWalkTargetNode;
  std::shared_ptr<VelmorPathNode> SelectedWalkTargetNode;
  int ConfirmingWalkTarget = 0;
  int SelectionOutline = 0;
  // 1 while the soldiers' selection controllers are switched on (class-wide).
  static int SelectionMPControllersEnabled;

  int IsStunned() const { return Stunned; }
  // Off when the selected-soldier glow setting is on or `force` is 1.
  int DisableSelectionOutline(int force);
  static int EnableSelectionMPControllers();
  static int DisableSelectionMPControllers();
  // Every enabled soldier of the current level on the current player's team or in sight.
  static int ReactivateAllSelectionMPControllers();
  static int DeactivateAllSelectionMPControllers();
  int ReActivateSelectionMPController();
  int DeactivateSelectionMPController();

  VelmorActor();
  ~VelmorActor() override;
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_ACTOR;
    return 0;
  }
  int GetTargetType() override { return 2; }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Actor.lua"; }
  int AcceptsOnCreateScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnAttackedScripts() override { return 1; }
  int AcceptsOnDieScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }
  // 1 when any actor of the current level is busy in a hit reaction or a fall.
  static int AnyFalling();

  // ---- Data (defaults as constructed; the definition file fills most of them) ----
  int State = 0;
  int DeathDirection = 0;
  // The walk, turn, stance change, attack, use and fall in progress.
  std::shared_ptr<VelmorPath> RefundingPath, WalkingPath;
  int WalkFromNode = 0, WalkToNode = 0;
  float WalkTween = 0.0f;
  int WalkDiagonal = 0;
  int TurnFromDirection = 0, TurnToDirection = 0;
  std::optional<cTV_3DQUATERNION> TurnFromQuat, TurnToQuat1, TurnToQuat2, TurnToQuat3, TurnToQuat4;
  float TurnFromYOffset = 0.0f, TurnToYOffset1 = 0.0f, TurnToYOffset2 = 0.0f, TurnToYOffset3 = 0.0f,
        TurnToYOffset4 = 0.0f;
  cTV_3DQUATERNION CurrentTurnQuat{0.0f, 0.0f, 0.0f, 1.0f};
  float TurnTween = 0.0f;
  int TurnSteps = 0, CurrentTurnStep = 0;
  float StanceChangeTween = 0.0f;
  int StanceChangeAnimEnded = 0;
  float AttackTween = 0.0f, UseTween = 0.0f;
  std::optional<cTV_3DQUATERNION> CurrentFallQuat, FallFromQuat, FallToQuat;
  float HitTime = 0.0f, ReloadTime = 0.0f, UseTime = 0.0f;
  int AttackMode = ATTACKMODE_NONE;
  int WeaponStance = WEAPONSTANCE_MELEE;
  std::string GeneralAIFolder, GeneralAIScriptPrefix;
  int CurrentAnimationCategory = 0;
  float LastFrameAnimationTime = 0.0f;
  std::array<int, ANIMCATEGORY_ARRAYSIZE> AnimCategoryID{};
  std::array<std::string, ANIMCATEGORY_ARRAYSIZE> AnimCategoryName{};
  std::array<float, ANIMCATEGORY_ARRAYSIZE> AnimCategorySpeed{};
  std::array<float, ANIMCATEGORY_ARRAYSIZE> AnimCategoryBlendTime{};
  std::array<std::vector<VelmorAnimationTrigger>, ANIMCATEGORY_ARRAYSIZE> AnimCategoryTriggers{};
  int Electrical = 0, Organic = 1;
  int StunTurns = 0;
  std::shared_ptr<Velmor3DActor> BaseActor, ShadowActor;
  std::shared_ptr<Velmor3DActor> BaseActor_Preload, ShadowActor_Preload;
  float UnseenMeshPositionX = 0.0f, UnseenMeshPositionY = 0.0f, UnseenMeshPositionZ = 0.0f;
  float UnseenMeshOrientationX = 0.0f, UnseenMeshOrientationY = 0.0f, UnseenMeshOrientationZ = 0.0f,
        UnseenMeshOrientationW = 0.0f;
  int AllOneBaseBrush = 0, AllOneBaseFallbackBrush = 0;
  std::vector<std::string> BaseBrushCategoryInfo, BaseBrushNameInfo;
  std::vector<std::string> BaseFallbackBrushCategoryInfo, BaseFallbackBrushNameInfo;
  int HitPoints = 0, MaximumHitPoints = 0, MaximumActionPoints = 0;
  int PassiveAttackActionPoints = 0, PassiveDefenseActionPoints = 0;
  int FrontArmor_Projectile = 0, FrontArmor_Energy = 0, FrontArmor_Edged = 0, FrontArmor_Blunt = 0,
      FrontArmor_Incendiary = 0, FrontArmor_Explosive = 0;
  int RearArmor_Projectile = 0, RearArmor_Energy = 0, RearArmor_Edged = 0, RearArmor_Blunt = 0,
      RearArmor_Incendiary = 0, RearArmor_Explosive = 0;
  int Useable = 0, UseAPCost = 0;
  int HandgunSkill = 0, RifleSkill = 0, ThrowingSkill = 0, MeleeSkill = 0, SpeedSkill = 0,
      EnduranceSkill = 0, AgilitySkill = 0, StrengthSkill = 0;
  int MeleeDamage = 0;
  std::string PortraitTextureFilename;
  std::shared_ptr<VelmorTexture> PortraitTexture;
  float PortraitU0 = 0.0f, PortraitV0 = 0.0f, PortraitU1 = 0.0f, PortraitV1 = 0.0f;
  std::shared_ptr<VelmorInventory> Inventory;
  std::shared_ptr<VelmorWeapon> WeaponTwo;
  float ShadowOffsetX = 0.0f, ShadowOffsetY = 0.0f, ShadowOffsetZ = 0.0f;
  float BaseOffsetX = 0.0f, BaseOffsetY = 0.0f, BaseOffsetZ = 0.0f;
  float BaseScale = 1.0f, ShadowScale = 1.0f;
  int Playing = 0;
  // The index in AnimationList of the animation last selected.
  int CurrentAnimation = 0;
  std::vector<std::shared_ptr<VelmorActorAnimation>> AnimationList;
  std::string BaseActorFilenameAndPath, ShadowActorFilenameAndPath;

  // Bones, offsets, rotations and attack times per weapon kind and hand (0 first, 1 second).
  struct WeaponMount {
    std::string ParentBoneName, PositionBoneName;
    int ParentBoneID = 0, PositionBoneID = 0;
    float OffsetX = 0.0f, OffsetY = 0.0f, OffsetZ = 0.0f;
    float RotationX = 0.0f, RotationY = 0.0f, RotationZ = 0.0f;
  };
  static constexpr int MOUNT_MELEE = 0, MOUNT_HANDGUN = 1, MOUNT_RANGED = 2, MOUNT_PROJECTILE = 3;
  std::array<std::array<WeaponMount, 4>, 2> WeaponMounts{};
  // Per hand: melee, handgun, ranged, projectile underarm, projectile overarm.
  std::array<std::array<float, 5>, 2> AttackAnimTimes{};
  // Per hand: the five shots of an automatic handgun and ranged attack.
  std::array<std::vector<float>, 2> HandgunWeaponAutoAttackAnimTimes{std::vector<float>(5),
                                                                     std::vector<float>(5)};
  std::array<std::vector<float>, 2> RangedWeaponAutoAttackAnimTimes{std::vector<float>(5),
                                                                    std::vector<float>(5)};
  float MeleeRange = 0.0f;
  int MeleeAPCost = 0;
  int UseTargetType = USEOBJECT_NONE;
  std::weak_ptr<VelmorEntity> UseTargetEntity;
  std::weak_ptr<VelmorActor> UseTargetActor;
  std::string EyelineBoneName;
  int EyelineBoneID = 0;
  std::array<float, 5> EyeBoneOffset{};
  int EyeBoneOffsetsCalculated = 0;
  std::vector<std::string> VisibleActorNames, InvisibleActorNames, UnseenVisibleActorNames;
  int VisiblyBeingHit = 0, Dead = 0;
  int RunCapable = 0, WalkCapable = 0, DuckCapable = 0, ProneCapable = 0;
  int MeleeCapable = 0, HandgunCapable = 0, RifleCapable = 0, ProjectileCapable = 0;
  int NumMeleeAttacks = 0;
  std::string Footstep1SoundFilename, Footstep2SoundFilename, HitSoundFilename, DieSoundFilename,
      HitFloorSoundFilename, MeleeAttackSoundFilename;
  // The samples of those files (Null for an empty file name).
  std::shared_ptr<VelmorSoundSample> Footstep1Sound, Footstep2Sound, MeleeAttackSound, HitSound,
      DieSound, HitFloorSound;
  int NumFootsteps = 0, CurrentFootstep = 0;
  int StatsConfirmed = 0;
  int Crippled = 0;
  int Attackable = 0;
  int Unmissable = 0;
  std::string CopyAnimActorCategory, CopyAnimActorName;
  std::shared_ptr<VelmorActorAIInfo> AIInfo;
  int AttacksTriggered = 0, WeaponUpdateForced = 0;
  // The pivot every part of the soldier hangs from (hides the base object's).
  std::shared_ptr<Velmor3DMesh> Pivot;

  // ---- Derived combat values ----
  int IsOrganic() const { return Organic; }
  int IsElectrical() const { return Electrical; }
  int IsUseable() const { return Useable; }
  int IsEnabled() override { return Enabled; }
  // Own armour plus the worn armour's for one hit; 0 for another direction or damage type.
  int GetArmorValue(int hitDirection, int damageType) const;
  // (front + rear) / 2 truncated, each side capped at 100.
  int GetProjectileArmorRating() const;
  int GetEnergyArmorRating() const;
  int GetEdgedArmorRating() const;
  int CanMiss() const;
  int GetAttackingDamageType() const;
  float GetCurrentIdealAPCostPerMetre() const;
  int GetWeaponType(int slot) const;
  float GetWeaponRange() const;
  int IsCarryingEntity(const VelmorBaseObject* entity) const;
  // The zone's answer whether this soldier stands in it (active or not, whatever the team).
  // Nothing in the game calls it; it completes the class's operations.
  int IsInTriggerZone(VelmorTriggerZone& zone);
  // A copy with the settings of the definition (no equipment, standing); flag 0 instantiates it
  // when this one is instantiated.
  std::shared_ptr<VelmorActor> Clone(int doNotInstantiate);
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  int CloneBaseBrushInfo(VelmorActor& target) const;
  // Gives `to` the definition's attributes and skills the element stores (not the state of this
  // soldier's game), from the element's own list of them.
  void CopyStoredDefinitionTo(VelmorActor& to);

  // ---- Definition file ----
  // A new soldier from its element (not instantiated; the shared base attributes are the level's
  // business). Problems are warning lines naming the element's file and line.
  static std::shared_ptr<VelmorActor> CreateFromNode(xmlNode* element);
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* element) override {
    return CreateFromNode(element);
  }
  // A soldier placed in a level: its element as above, where an element without "ActorName"
  // takes the level object's "Name" (levels written before soldiers had files).
  static std::shared_ptr<VelmorActor> CreateFromLevelNode(xmlNode* element);
  int SaveToNode(xmlNode* element) override;
  int LoadBaseBrushInfoFromNode(xmlNode* element);
  int SaveBrushInfoToNode(xmlNode* element) const;
  // A stand-alone file whose root is "VelmorActor" (nothing for an empty path), written through a
  // temporary file renamed over the old one.
  int SaveToFile(const std::string& path);
  int Export(const std::string& path) override;
  // Null (with a warning naming the file) when the file is missing or does not parse.
  static std::shared_ptr<VelmorActor> ImportFromFile(const std::string& path);
  static std::shared_ptr<VelmorActor> LoadFromLibrary(const std::string& category,
                                                      const std::string& name);

  // ---- Animation records and playback (base and shadow models alike) ----
  int PopulateAnimations();
  int CountAnimations() const { return static_cast<int>(AnimationList.size()); }
  std::shared_ptr<VelmorActorAnimation> GetAnimation(int index) const;
  std::string GetAnimationName(int index) const;
  int RenameAnimation(int index, const std::string& name);
  // Nothing in the game calls it; it completes the class's operations.
  int ExtractAnimationSequence(int source, float start, float end, const std::string& name);
  int ExtractVirtualAnimationSequence(int source, float start, float end, const std::string& name);
  int DeleteAnimationSequence(int index);
  int SetAnimationSequence(float index);
  int PlayAnimation(float speed, int animation);
  // Nothing in the game calls it; it completes the class's operations.
  int PlayCustomAnimation(float start, float end, float speed);
  int PauseAnimation();
  int StopAnimation();
  int IsPlaying() const { return Playing; }
  int SetKeyFrame(float time);
  int SetAnimationTime(float time);
  float GetAnimationTime() const;
  float GetCurrentAnimationLength() const;
  // Nothing in the game calls it; it completes the class's operations.
  float GetCurrentAnimationTime() const { return GetAnimationTime(); }
  // Fires the triggers of the current category that playback passed since the last step.
  int UpdateAnimationTriggers();
  int SetAnimationCategory(int category, const std::string& name);
  // Nothing in the game calls these; they complete the class's operations.
  int SetAnimationSpeed(int category, float speed);
  int SetAnimationBlendTime(int category, float time);

  // The events the triggers fire.
  virtual int MakeReloadSound();
  virtual int TriggerAttack();
  virtual int MakeFootStepSound();
  virtual int MakeHitFloorSound();
  virtual int MakeDieSound();
  virtual int MakeHitSound();
  virtual int MakeMeleeAttackSound();

  // ---- Animation state selection ----
  int BeginIdleAnimation(int randomStart);
  int BeginReloadAnimation();
  int BeginUseAnimation();
  int BeginGetHitAnimation(int direction);
  int BeginGetHitAndFallAnimation(int direction, int instant);
  int BeginAttackAnimation(int underarm);
  // The category that state plays now (-1 when the tables give none); the Begin operations play
  // it.
  int IdleCategory() const;
  int WalkCategory() const;
  int ReloadCategory() const;
  int HitCategory(int direction) const;
  int FallCategory(int direction) const;
  int AttackCategory(int underarm) const;
  static int StanceChangeCategory(int fromStance, int toStance);

  // ---- Meshes, brushes and presence ----
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int PostInstantiate(int flag) override;
  int Destroy() override;
  int PreloadActorMeshes();
  int InstantiateActorMeshes(int flag);
  int LoadBaseActor(const std::string& file, const std::string& name, int keepBrushes,
                    int usePreloaded);
  int LoadShadowActor(const std::string& file, const std::string& name, int ignored,
                      int usePreloaded);
  int DetermineStaticBoundings();
  // Nothing in the game calls it; it completes the class's operations.
  int ReloadActors();
  int SetBaseActorOffset(float x, float y, float z);
  int SetShadowActorOffset(float x, float y, float z);
  int SetBaseActorScale(float s);
  int SetShadowActorScale(float s);
  int GetBaseActorOffset(float& x, float& y, float& z) const;
  int GetShadowActorOffset(float& x, float& y, float& z) const;
  float GetBaseActorScale() const { return BaseScale; }
  float GetShadowActorScale() const { return ShadowScale; }
  // The model written as the engine's actor file, with its animation ranges.
  int SaveBaseActor(const std::string& path, int ignored);
  int SaveShadowActor(const std::string& path, int ignored);
  // Both models take the animations of a file (a notice when either model is missing); a single
  // animation imported is named after the file.
  int ImportAnimations(const std::string& path);
  // Every animation of the base model written to a file.
  int ExportAnimations(const std::string& path);
  int InitBrushInfo();
  // The base model painted with the brush (every group with -1), its library place recorded in
  // the brush names; the same for the fallback brush.
  int PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  int PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  int InstantiateBaseBrushInfo();
  // With dynamic lighting on (and shaders for it), the shadow model casts through the dynamic
  // shadows' own brush.
  int InstantiateShadowBrushInfo();
  // The brushes painted on the models loaded ahead, so that instantiating them paints nothing.
  int PreloadBaseBrushInfo();
  // Takes the game values of the library entry the soldier names, once, unless the level came from
  // a saved game (whose soldiers carry their own).
  int ConfirmStatsFromLibrary();
  int PreloadSounds();
  // PreloadSounds unless the soldier was preloaded.
  int InstantiateSounds();
  int CreateIDCard();

  // ---- Mouse-pick controllers (none in developer mode or without the model they pick on) ----
  int CreateSelectionMousePickController();
  int CreateWeaponTargetMousePickController();
  int CreateUnseenWeaponTargetMousePickController();
  int CreateUseMousePickController();
  int CreateUnseenUseMousePickController();
  // 1 when this soldier is the one bound to the current player's controller.
  int IsBound() const;
  // The card over the soldier's head: portrait, name, hit and action points. The screens make it,
  // redraw it, move it, show and hide it (told through ScreenNotices); the soldier only holds it.
  std::shared_ptr<VelmorActorIDCard> IDCard;
  // The floating "Stunned" note while stunned.
  std::shared_ptr<VelmorIndicator3D> StunIndicator;
  int CreateStunIndicator();
  int Enable() override;
  int Disable() override;
  int DisableWithoutTellingLOSManager();
  int ToggleEnabled();
  int EnableBase() override;
  int DisableBase() override;
  int EnableShadow() override;
  int DisableShadow() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int EnableShadowReceiving() override;
  int DisableShadowReceiving() override;
  int ForcePositionUpdate() override;
  cTV_3DQUATERNION GetQuaternion() override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int TurnByAxis(float x, float y, float z, float angle) override;
  int GetScale(float& x, float& y, float& z) override;
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // ---- Eyes, sight lists, prospective positions ----
  // Nothing in the game calls it; it completes the class's operations.
  int CalculateEyeBoneOffsets();
  int SetReachPointState(const std::shared_ptr<VelmorPathNode>& node);
  std::shared_ptr<VelmorPathNode> GetReachPointNode() const;
  // Rebuilds the three sight maps of every soldier of the current level from the stored names.
  static int FindAllVisibleInvisibleAndUnseenActors();

  // ---- Outlines, placement, physics sight lines ----
  int SetOutline(int on, float r, float g, float b, float a);
  int EnableSelectionOutline();
  int EnableHighlightOutline();
  int DisableHighlightOutline();
  int EnableTargetOutline();
  int DisableTargetOutline();
  static int SetClickingActor(const std::shared_ptr<VelmorActor>& actor);
  static int ForceCollisionsAll();
  int SetMapLocation(const std::shared_ptr<VelmorPathNode>& node);
  int Occlude() override;
  int UnOcclude() override;
  // The body's middle and three-quarter height above the soldier's position.
  int GetCenterPoint(float& x, float& y, float& z) const;
  int GetThreeQuarterPoint(float& x, float& y, float& z) const;
  // 1 when a physics ray between the two centre points (moved to the prospective states when
  // given) hits nothing.
  int WouldHavePhysicsLineOfSightToActor(VelmorActor& other,
                                         const VelmorProspectiveActorState* ownState,
                                         const VelmorProspectiveActorState* otherState);
  int HasPhysicsLineOfSightToActor(VelmorActor& other);
  // Toward the entity's centre; a ray that first hits the entity's own body counts as free.
  int WouldHavePhysicsLineOfSightToEntity(VelmorEntity& entity,
                                          const VelmorProspectiveActorState* ownState);
  int HasPhysicsLineOfSightToEntity(VelmorEntity& entity);
  int EnableDynamicLighting() override;
  int DisableDynamicLighting() override;

  // ---- Points, team and attack costs ----
  int GetHitPoints() const { return HitPoints; }
  int GetMaximumHitPoints() const { return MaximumHitPoints; }
  int GetActionPoints() const { return ActionPoints; }
  int GetMaximumActionPoints() const { return MaximumActionPoints; }
  int GetPassiveAttackActionPoints() const { return PassiveAttackActionPoints; }
  int GetPassiveDefenseActionPoints() const { return PassiveDefenseActionPoints; }
  int GetTeam() const { return Team; }
  // Nothing in the game calls it; it completes the class's operations.
  int SetTeam(int team) {
    Team = team;
    return 0;
  }
  // Kept within 0..MaximumHitPoints.
  int SetHitPoints(int n);
  // Nothing in the game calls it; it completes the class's operations.
  int SetMaximumHitPoints(int n);
  int SetMaximumActionPoints(int n);
  // Without limits: action points may go negative.
  int SetActionPoints(int n);
  int SubtractPassiveAttackActionPoints(int n);
  // Not below 0.
  int SubtractPassiveDefenseActionPoints(int n);
  int CanAffordActionPoints(int n) const { return ActionPoints >= n ? 1 : 0; }
  int CanAffordPassiveAttackPoints(int n) const { return PassiveAttackActionPoints >= n ? 1 : 0; }
  // Nothing in the game calls it; it completes the class's operations.
  int CanAffordPassiveDefensePoints(int n) const { return PassiveDefenseActionPoints >= n ? 1 : 0; }
  int CanTargetAllies() const;
  int CausesPain() const;
  // -1 unarmed or for a weapon without ammunition; else 1 when the inventory holds its class.
  int HasAmmunitionForCurrentWeapon() const;
  int GetAttackActionPoints(int mode) const;
  int GetCurrentAttackActionPoints() const;
  int SubtractAttackActionPoints();
  int SubtractAttackActionPoints_Passive();
  int CanAffordToAttack() const;
  int CanAffordToPassiveAttack() const;
  int CanAffordToReload() const;
  // The current attack mode's cost of the soldier bound to the current player's controller.
  static int GetCurrentAttackCost();
  int SetAttackMode(int mode) {
    AttackMode = mode;
    return 0;
  }
  int GetStance() const { return Stance; }

  // ---- Turn end, stun and passive modes (VelmorActorTurnEnd.cpp) ----
  // At the end of the team's turn its stunned soldiers and their stunned weapons (held or in the
  // inventory) lose a turn of stun; at the start of its turn each soldier gets its action points
  // back (a crippled one a quarter of them) and loses the passive points it kept.
  static int ProcessStunnedActors(int team);
  static int ReplenishAllActionPoints(int team);
  // Every remaining action point goes into reaction fire, or into defence.
  int SetupPassiveAttackMode();
  int SetupPassiveDefenseMode();
  // A computer soldier marks its own turn as over.
  int EndTurn();
  // Stunned for the turns the blast at that distance gives (added to any left); none for 0.
  int Stun(float distance, float radius, float strength);
  int UnStun();

  // ---- Hits (VelmorActorHits.cpp) ----
  // A resolved attack arriving: "Missed" over a miss, else the damage through Injure and the
  // floating "Hit"/"Heal" note.
  int GetsHit(const std::shared_ptr<VelmorHitResult>& result) override;
  // Damage scaled by the mission's difficulty for the soldier's team, truncated; negative heals.
  int Injure(int damage);
  float GetDamageModifier() const;

  // ---- Damage, falls and death (VelmorActorDamage.cpp) ----
  // Direction is a hit direction (1 front, 2 behind); the body falls away from the hit onto a
  // neighbouring tile with room. The player's squad is crippled instead of falling or dying.
  int Fall(int direction);
  // The same without blending, ending in the lying pose and the death at once.
  int InstantFall(int direction);
  int Die();
  int Kill();
  int InstantKill();
  int Cripple();
  int DropPossessions();
  // The neighbouring tile ahead (2) or behind (1) by the facing; null off the map or without one.
  std::shared_ptr<VelmorPathNode> GetFallNode(int direction) const;
  std::shared_ptr<VelmorPathNode> GetAlternativeFallNode(int direction) const;
  int IsAbleToFallInDirection(int direction) const;
  cTV_3DQUATERNION GetFallFromQuat() const;
  std::optional<cTV_3DQUATERNION> GetFallToQuat(int direction) const;
  int IsFalling() const { return CurrentlyFalling; }
  int IsDead() const { return Dead; }
  int CanStillGetHit() override;
  int IsHappyToEndTurn(int longWait) override;
  int ForceTurnEnd() override;
  float GetDieAnimationLength() const;
  // Nothing in the game calls it; it completes the class's operations.
  int SetToEndCurrentAnimation();
  int TakeExplosionDamage(const cTV_3DVECTOR& centre, float radius, float edgeDamage,
                          float centreDamage) override;
  // The step's advance of a running hit reaction or fall (the per-step actor update calls it for
  // the busy modes 18 to 20): the reaction ends in idling, the fall turns the body and dies.
  int UpdateHitAndFall(float delta);

  // ---- Equipment ----
  int EquipWeapon(const std::shared_ptr<VelmorWeapon>& weapon, int playSound);
  int EquipWeaponTwo(const std::shared_ptr<VelmorWeapon>& weapon);
  // The whole weapon set of one hand (bones, offsets, rotations, attack and automatic-attack
  // times of every weapon kind) given to the other. Only the data: a weapon already hung keeps
  // its place until it is equipped again, as with the console's mount changes.
  int CopyWeaponOneToWeaponTwo();
  int CopyWeaponTwoToWeaponOne();
  int EquipArmor(const std::shared_ptr<VelmorArmor>& armor);
  int UnEquipWeapon(int keepAnimation);
  int UnEquipWeaponTwo(int keepAnimation);
  int UnEquipArmor(int flag);
  int SetWeaponStance(int weaponStance, int keepAnimation);
  int PlaceItemInHand(const std::shared_ptr<VelmorEntity>& item);
  int ForceWeaponUpdate();
  // The bone (of the base 3D actor) a weapon hangs on as first (slot 1) or second (slot 2) weapon,
  // and the mount set its offset and rotation come from; -1 for a weapon that is not mounted.
  int WeaponBone(const VelmorWeapon& weapon, int slot, int& mountSet) const;

  // ---- Use and attack orders, reloads and distances (VelmorActorOrders.cpp) ----
  // Each order turns the soldier to the target when needed, queues the reactions and the act and
  // begins the queue; facing, stance and position are read from the bound soldier.
  int UseActor(const std::shared_ptr<VelmorActor>& target);
  int UseEntity(const std::shared_ptr<VelmorEntity>& entity);
  int WalkToAndUseEntity(const std::shared_ptr<VelmorEntity>& entity);
  int PickUpInventoryEntity(const std::shared_ptr<VelmorEntity>& item);
  int NewTurnToAndUseActor(int direction, const std::shared_ptr<VelmorActor>& target);
  int NewTurnToAndUseEntity(int direction, const std::shared_ptr<VelmorEntity>& entity);
  int NewAlreadyFacingUseActor(const std::shared_ptr<VelmorActor>& target);
  // The use of a soldier already faced: the order NewAlreadyFacingUseActor plans.
  int AlreadyFacingUseActor(const std::shared_ptr<VelmorActor>& target);
  int NewAlreadyFacingUseEntity(const std::shared_ptr<VelmorEntity>& entity);
  int ClearUseTargets();
  int GetUseAPCost() const { return UseAPCost; }
  // The flags have no effect.
  int AttackActor(const std::shared_ptr<VelmorActor>& target, int flag);
  int AttackEntity(const std::shared_ptr<VelmorEntity>& entity);
  int NewTurnToAndAttackActor(int direction, const std::shared_ptr<VelmorActor>& target, int flag);
  int NewTurnToAndAttackEntity(int direction, const std::shared_ptr<VelmorEntity>& entity);
  int NewAlreadyFacingAttackActor(const std::shared_ptr<VelmorActor>& target, int flag);
  int NewAlreadyFacingAttackEntity(const std::shared_ptr<VelmorEntity>& entity);
  // A melee strike of `attacker`, applied at once (combat's: game/combat/WeaponAttack.cpp).
  static int MeleeAttack(const std::shared_ptr<VelmorActor>& attacker, int targetKind,
                         const std::shared_ptr<VelmorActor>& targetActor,
                         const std::shared_ptr<VelmorEntity>& targetEntity, int* completed);
  // Walks the path (paying it) and then opens the inventory screen, opens the entity's inventory
  // or uses the entity, turning to it first.
  int NewWalkAlongPathThenOpenInventory(const std::shared_ptr<VelmorPath>& path);
  int NewWalkAlongPathThenOpenEntityInventory(const std::shared_ptr<VelmorPath>& path,
                                              const std::shared_ptr<VelmorEntity>& entity);
  int NewWalkAlongPathThenUseEntity(const std::shared_ptr<VelmorPath>& path,
                                    const std::shared_ptr<VelmorEntity>& entity);
  int GetCurrentDirectionToActor(const VelmorActor& other) const;
  static int GetDirectionToEntity(const VelmorProspectiveActorState& state,
                                  const VelmorEntity& entity);
  // Rounds one attack uses, the reload's cost (-1 for a weapon without ammunition); both need a
  // weapon in hand.
  int GetCurrentAttackAmmoCost() const;
  int GetCurrentReloadAPCost() const;
  int HasEnoughAmmoToAttack() const;
  int ReloadCurrentWeapon();
  // In the ground plane, between the stored positions.
  float GetDistanceToActor(const VelmorActor& other) const;
  float GetDistanceToEntity(const VelmorEntity& entity) const;
  float GetDistanceToPoint(float x, float z) const;
  // The tiles a large soldier attacks from and is attacked at (its own tile, or its ghost's, for
  // an ordinary soldier), and the distance between them.
  std::shared_ptr<VelmorPathNode> GetAttackingPathNode(const VelmorActor& target) const;
  std::shared_ptr<VelmorPathNode> GetDefendingPathNode(const VelmorActor& attacker) const;
  float GetAttackingDistanceToActor(const VelmorActor& target) const;

  // ---- Attack in progress and the per-step update (VelmorActorAttackInProgress.cpp) ----
  // Fires the triggers' pending shots; 1 when the attack ends (game/combat/AttackStrikes.cpp).
  int UpdateAttackInProgress(float progress, const std::shared_ptr<VelmorActor>& target,
                             int* shots);
  int UpdateAttackInProgressWeapon(float progress, const std::shared_ptr<VelmorActor>& target,
                                   int* shots, int slot);
  // The share of the current animation played after `seconds` at 30 frames a second.
  float GetAnimationProgress(float seconds) const;
  std::shared_ptr<VelmorWeapon> GetWeapon(int slot) const;
  float GetMeleeWeaponAttackAnimTime(int slot) const;
  float GetHandgunWeaponAttackAnimTime(int slot) const;
  float GetRangedWeaponAttackAnimTime(int slot) const;
  float GetProjectileUnderarmWeaponAttackAnimtime(int slot) const;
  // Nothing in the game calls it; it completes the class's operations.
  float GetProjectileOverarmWeaponAttackAnimtime(int slot) const;
  float GetHandgunWeaponAutoAttackAnimTimes(int slot, int index) const;
  float GetRangedWeaponAutoAttackAnimTimes(int slot, int index) const;
  int SetAnimationCategory(int category, const std::shared_ptr<VelmorActorAnimation>& animation);
  // 1 seen by the observer, 3 remembered as its ghost, 2 neither; and the tile it believes.
  int GetCurrentVisibilityForActor(const VelmorActor& observer) const;
  std::shared_ptr<VelmorPathNode> GetBelievedPathNode(const VelmorActor& observer) const;

  // ---- Mouse-pick callbacks, text overlays and the use cell (VelmorActorMousePick.cpp) ----
  using PickResult = std::shared_ptr<CTVCollisionResult>;
  static int SelectActorCallback(int x, int y, const PickResult& r, const std::shared_ptr<void>& o);
  static int HighlightActorCallback(int x, int y, const PickResult& r,
                                    const std::shared_ptr<void>& o);
  static int UnhighlightActorCallback(int x, int y, const PickResult& r,
                                      const std::shared_ptr<void>& o);
  static int ActorGetsAttackedCallback(int x, int y, const PickResult& r,
                                       const std::shared_ptr<void>& o);
  static int ShowActorTargetInformationCallback(int x, int y, const PickResult& r,
                                                const std::shared_ptr<void>& o);
  static int HideActorTargetInformationCallback(int x, int y, const PickResult& r,
                                                const std::shared_ptr<void>& o);
  static int ActorGetsUsedCallback(int x, int y, const PickResult& r,
                                   const std::shared_ptr<void>& o);
  static int ShowActorUseInformationCallback(int x, int y, const PickResult& r,
                                             const std::shared_ptr<void>& o);
  static int HideActorUseInformationCallback(int x, int y, const PickResult& r,
                                             const std::shared_ptr<void>& o);
  int CreateUseIndicator(const std::string& caption);
  int CreateTargetIndicator(const std::string& caption);
  int CreateUnseenTargetIndicator(const std::string& caption);
  int DestroyUseIndicator();
  int DestroyTargetIndicator();
  int ShowUseInformation(const std::shared_ptr<VelmorActor>& user, int cost);
  int HideUseInformation();
  int ShowTargetInformation(const std::shared_ptr<VelmorActor>& attacker, int cost);
  int ShowReloadInformation(const std::shared_ptr<VelmorActor>& attacker, int cost);
  int HideTargetInformation();
  std::shared_ptr<VelmorPathNode> GetUsePathNode() const;

 private:
  struct CountedName {
    static constexpr const char* value = "VelmorActor";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};
