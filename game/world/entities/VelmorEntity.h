#pragma once
// Level entities: placed props (doors, crates, barrels, consoles, containers) that can be used,
// opened and closed, attacked, blown up, moved by physics or hold an inventory; the base of every
// item. The entity element of level, library and entity files; the meshes hung under the pivot;
// the physics body the control mechanism describes; the per-step update, hits, hit points and
// explosions; and the path-grid side (the use node and the tiles the entity blocks).

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "game/world/objects/VelmorBaseObject.h"
#include "game/world/objects/VelmorBrushInfo.h"

class CTVCollisionResult;
class Velmor3DMesh;
class VelmorActor;
class VelmorInventory;
class VelmorParticleSystem;
class VelmorPathNode;
class VelmorPhysicsMaterial;
class VelmorRigidBody;
class VelmorSoundSample;
class VelmorStaticBody;

// What physics body an entity gets, and the body once it exists.
class VelmorEntityControlMechanism {
 public:
  static constexpr int PHYSICSBODYTYPE_NONE = 0;
  static constexpr int PHYSICSBODYTYPE_BOUNDINGBOX = 1;
  static constexpr int PHYSICSBODYTYPE_BOUNDINGSPHERE = 2;
  static constexpr int PHYSICSBODYTYPE_BOUNDINGCYLINDER = 3;
  static constexpr int PHYSICSBODYTYPE_CONVEXHULL = 4;
  static constexpr int PHYSICSBODYTYPE_MANUALBOUNDINGBOX = 5;
  static constexpr int PHYSICSBODYTYPE_MANUALBOUNDINGSPHERE = 6;
  static constexpr int PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX = 7;
  static constexpr int PHYSICSBODYTYPE_NOCONTROLBOUNDINGSPHERE = 8;
  static constexpr int PHYSICSBODYTYPE_NOCONTROLBOUNDINGCYLINDER = 9;
  static constexpr int PHYSICSBODYTYPE_NOCONTROLCONVEXHULL = 10;
  static constexpr int PHYSICSBODYTYPE_STATICCONVEXHULL = 11;

  int BodyType = PHYSICSBODYTYPE_NONE;
  std::shared_ptr<VelmorRigidBody> RigidBody;
  std::shared_ptr<VelmorStaticBody> StaticBody;
  int ContinuousCollision = 0;

  // The rigid body goes; the static body is left to its owner.
  int Destroy();
  // "BodyType" and "ContinuousCollision" of the "ControlMechanism" element. The self-controlled
  // kinds 1 to 4 are written under their short names and read back as the kinds 7 to 10; text
  // that names no kind leaves BodyType alone.
  int SaveToNode(xmlNode* node);
  int LoadFromNode(xmlNode* node);
  // BodyType as a 32-bit little-endian integer. Load leaves BodyType alone and answers -1 when the
  // stream ends first.
  int Save(std::ostream& out) const;
  int Load(std::istream& in);
  // The body type only.
  std::shared_ptr<VelmorEntityControlMechanism> Clone() const;

  // "NONE", "BOX" ... for a kind; "" for a value that is none.
  static std::string BodyTypeText(int bodyType);
};

class VelmorEntity : public VelmorBaseObject, public VelmorBrushInfo {
 public:
  static constexpr int ENTITYTYPE_NONE = 0;
  static constexpr int ENTITYTYPE_INVENTORYITEM = 1;
  static constexpr int ENTITYTYPE_WEAPON = 2;
  static constexpr int ENTITYTYPE_ARMOR = 3;
  static constexpr int ENTITYTYPE_AMMO = 4;
  static constexpr int EXPLOSIONTYPE_NORMAL = 0;
  static constexpr int EXPLOSIONTYPE_STUN = 1;
  static constexpr int EXPLOSIONTYPE_EMP = 2;

  VelmorEntity();
  ~VelmorEntity() override;
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_ENTITY;
    return 0;
  }

  // ---- Fields ----
  int EntityType = ENTITYTYPE_NONE;
  int OverrideStaticBoundings = 0;
  std::string BaseMeshFilenameAndPath;
  std::string ShadowMeshFilenameAndPath;
  std::string PhysicsMeshFilenameAndPath;
  std::shared_ptr<Velmor3DMesh> BaseMesh, ShadowMesh, PhysicsMesh;
  std::shared_ptr<Velmor3DMesh> BaseMesh_Preload, ShadowMesh_Preload, PhysicsMesh_Preload;
  std::string PhysicsMaterialName;
  int ControlsPhysics = 0;
  int PhysicsControlled = 0;
  std::shared_ptr<VelmorEntityControlMechanism> PhysicsControlMechanism;
  int PhysicsPaused = 0;
  cTV_3DVECTOR ManualBoundingBoxMin, ManualBoundingBoxMax;
  cTV_3DVECTOR ManualBoundingSphereCenter;
  float ManualBoundingSphereRadius = 0.0f;
  int Enabled = 0;
  int ObstructPaths = 0;
  std::shared_ptr<VelmorPathNode> UseNode;
  int HitPoints = 0;
  int MaximumHitPoints = 0;
  float Mass = 0.0f;
  int Useable = 0;
  int UseAPCost = 0;
  int SpecifyUseNode = 0;
  int UseNodeOffsetX = 0, UseNodeOffsetZ = 0;
  int HasInventory = 0;
  std::shared_ptr<VelmorInventory> Inventory;
  int Attackable = 0;
  float ShadowOffsetX = 0.0f, ShadowOffsetY = 0.0f, ShadowOffsetZ = 0.0f;
  float BaseOffsetX = 0.0f, BaseOffsetY = 0.0f, BaseOffsetZ = 0.0f;
  float PhysicsOffsetX = 0.0f, PhysicsOffsetY = 0.0f, PhysicsOffsetZ = 0.0f;
  int UnMissable = 0;
  float BaseScale = 1.0f, ShadowScale = 1.0f, PhysicsScale = 1.0f;
  int ConsecutiveActorCollisions = 0;
  float ExplosionRadius = 0.0f;
  float ExplosionDuration = 0.0f;
  float ExplosionStrength = 0.0f;
  float ExplosionMassLimit = 0.0f;
  int ExplodeWhenFrozen = 0;
  int ExplosionType = EXPLOSIONTYPE_NORMAL;
  std::string OnDestroyParticleSystemCategory, OnDestroyParticleSystemName;
  std::shared_ptr<VelmorParticleSystem> OnDestroyParticleSystem;
  cTV_3DVECTOR OnDestroyParticleSystemOffset;
  std::string OnExplodeParticleSystemCategory, OnExplodeParticleSystemName;
  std::shared_ptr<VelmorParticleSystem> OnExplodeParticleSystem;
  cTV_3DVECTOR OnExplodeParticleSystemOffset;
  std::string OnHitParticleSystemCategory, OnHitParticleSystemName;
  std::shared_ptr<VelmorParticleSystem> OnHitParticleSystem;
  cTV_3DVECTOR OnHitParticleSystemOffset;
  std::shared_ptr<VelmorSoundSample> OnUseSound, OnOpenSound, OnCloseSound, OnExplodeSound;
  std::string OnUseSoundFilename, OnOpenSoundFilename, OnCloseSoundFilename, OnExplodeSoundFilename;
  int Exploding = 0;
  float ExplosionTime = 0.0f;

  // ---- Reading, writing, copying ----
  // A new entity of the class the element's "EntityType" names, filled from the element; null
  // (with a log line naming the file and element) for a type that names no class.
  static std::shared_ptr<VelmorEntity> CreateFromNode(xmlNode* node);
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  // The entity from a stand-alone file (any root element); null when the file is missing.
  static std::shared_ptr<VelmorEntity> ImportFromFile(const std::string& path);
  static std::shared_ptr<VelmorEntity> LoadFromLibrary(const std::string& category,
                                                       const std::string& name);
  // A new entity of the class EntityType names; null when it names none.
  static std::shared_ptr<VelmorEntity> CreateOfType(int entityType);
  int SaveToNode(xmlNode* node) override;
  int SaveToFile(const std::string& path);
  int Export(const std::string& path) override;
  virtual std::shared_ptr<VelmorEntity> Clone(int flag);
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  virtual int CloneTo(VelmorEntity& target, int flag);
  // Hooks of the item classes: more attributes and children on the same element.
  virtual int SaveEntitySpecificsToNode(xmlNode* /*node*/) { return 0; }
  virtual int LoadEntitySpecificsFromNode(xmlNode* /*node*/) { return 0; }
  virtual int CloneEntitySpecifics(VelmorEntity& /*target*/) { return 0; }

  // ---- Accessors ----
  virtual int IsUseable() { return Useable; }
  virtual int IsAttackable() { return Attackable; }
  // Also makes the use control when there is none yet.
  int MakeUseable();
  int MakeUnUseable() {
    Useable = 0;
    return 0;
  }
  int MakeAttackable() {
    Attackable = 1;
    return 0;
  }
  int MakeUnAttackable() {
    Attackable = 0;
    return 0;
  }
  virtual int AffectsPaths() { return ObstructPaths; }
  virtual int IsInventoryEntity() { return 0; }
  int IsExploding() const { return Exploding; }
  int IsNotExploding() const { return Exploding == 0 ? 1 : 0; }
  int GetHitPoints() const { return HitPoints; }
  int SetHitPoints(int value) {
    HitPoints = value;
    return 0;
  }
  int GetMaximumHitPoints() const { return MaximumHitPoints; }
  // Nothing in the game calls it; it completes the class's operations.
  int SetMaximumHitPoints(int value) {
    MaximumHitPoints = value;
    return 0;
  }
  // UseAPCost, 5 for a container (HasInventory 1), 0 for any other HasInventory.
  int GetUseAPCost() const;
  int GetTargetType() override { return 1; }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Entity.lua"; }
  int AcceptsOnCreateScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnCollisionScripts() override { return 1; }
  int AcceptsOnAttackedScripts() override { return 1; }
  int AcceptsOnUseScripts() override { return 1; }
  int AcceptsOnOpenScripts() override { return 1; }
  int AcceptsOnCloseScripts() override { return 1; }
  int AcceptsOnExplodeScripts() override { return 1; }
  int AcceptsOnHitScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }

  // ---- Life cycle ----
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int PostInstantiate(int flag) override;
  int Destroy() override;
  int InstantiateMeshes(int mode);
  int PreloadMeshes();
  int LoadBaseMesh(const std::string& file, const std::string& cacheName, int keepBrushes,
                   int usePreloaded);
  int LoadShadowMesh(const std::string& file, const std::string& cacheName, int flag,
                     int usePreloaded);
  int LoadPhysicsMesh(const std::string& file, const std::string& cacheName, int flag,
                      int usePreloaded);
  int InstantiateBaseBrushInfo();

  // ---- Brushes and shadows ----
  // The brush arrays sized to the base mesh's groups, all empty, and the shadow half: one -1
  // entry per base group, AllOneShadowBrush 1 (each half only when its mesh exists).
  int InitBrushInfo();
  using VelmorBrushInfo::InitBrushInfo;
  int InitShadowBrushInfo();
  // Paint the base mesh (group -1: every group) and record the brush's library names.
  int PaintBest(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  int PaintFallback(const std::shared_ptr<VelmorBrush>& brush, int group, int flag);
  // The recorded brushes onto the preloaded base mesh; a brush the library lacks is logged.
  int PreloadBaseBrushInfo();
  // The shadow mesh's shadow-caster brushes, chosen from the base mesh's brushes.
  int InstantiateShadowBrushInfo();
  // 1: the brushes resolved again from their names; 0: the held brushes painted again.
  int Repaint(int flag);
  int UpdateDynamicShadowmap();
  // The shadow-receiving shader takes this frame's light view-projection (every receiving
  // entity of the current level).
  static int UpdateShadows();
  int UpdateShadow();
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int EnableShadowReceiving() override;
  int DisableShadowReceiving() override;
  int EnableDynamicLighting() override;
  int DisableDynamicLighting() override;

  int DetermineStaticBoundings();
  int DetermineDynamicBoundingBox();
  int FinalizePosition() { return DetermineDynamicBoundingBox(); }
  int AddInventory();
  // Nothing in the game calls it; it completes the class's operations.
  int RemoveInventory();

  // ---- Switches and transforms ----
  int IsEnabled() override { return Enabled; }
  int Enable() override;
  int Disable() override;
  int ToggleEnabled() { return Enabled == 1 ? Disable() : Enable(); }
  // One mesh shown or hidden, when it exists.
  int EnableBase() override;
  int DisableBase() override;
  int EnableShadow() override;
  int DisableShadow() override;
  int EnablePhysics() override;
  int DisablePhysics() override;
  // Every existing mesh's bounding box shown or hidden.
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int ShowBoundingBox() { return EnableBoundingBoxes(); }
  int HideBoundingBox() { return DisableBoundingBoxes(); }
  int Occlude() override;
  int UnOcclude() override;
  int SetPosition(float x, float y, float z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int GetScale(float& x, float& y, float& z) override;
  int SetScale(float x, float y, float z) override;
  int ForcePositionUpdate() override;
  // Turns the pivot and keeps the stored orientation in step (the body is not matched).
  int TurnByAxis(float x, float y, float z, float angle) override;
  // Turns the pivot by Euler angles and matches the body (the stored orientation stays).
  int Turn(float x, float y, float z);

  // ---- Per-mesh offsets and scales: stored, and applied to the mesh relative to the pivot ----
  int SetBaseMeshOffset(float x, float y, float z);
  int SetShadowMeshOffset(float x, float y, float z);
  int SetPhysicsMeshOffset(float x, float y, float z);
  cTV_3DVECTOR GetBaseMeshOffset() const { return {BaseOffsetX, BaseOffsetY, BaseOffsetZ}; }
  cTV_3DVECTOR GetShadowMeshOffset() const { return {ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ}; }
  cTV_3DVECTOR GetPhysicsMeshOffset() const {
    return {PhysicsOffsetX, PhysicsOffsetY, PhysicsOffsetZ};
  }
  // The mesh gets the uniform scale (s, s, s), without the object's scale.
  int SetBaseMeshScale(float s);
  int SetShadowMeshScale(float s);
  int SetPhysicsMeshScale(float s);
  float GetBaseMeshScale() const { return BaseScale; }
  float GetShadowMeshScale() const { return ShadowScale; }
  float GetPhysicsMeshScale() const { return PhysicsScale; }
  // A level-editing step: the mesh's stored scale and offset baked into its vertices.
  int FinalizeBaseTransforms();
  int FinalizeShadowTransforms();
  int FinalizePhysicsTransforms();
  // The file name stored and the mesh written in the engine's mesh format.
  int SaveBaseMesh(const std::string& file);
  int SaveShadowMesh(const std::string& file);
  int SavePhysicsMesh(const std::string& file);
  // The three meshes loaded again from their files (each file doubling as the cache name).
  int ReloadMeshes();

  // ---- Physics body ----
  int InstantiatePhysics();
  int RemovePhysics();
  int RemoveCurrentControl();
  // Nothing in the game calls it; it completes the class's operations.
  int SetPhysicsControlNone();
  int SetPhysicsControlInventoryEntity(float x, float y, float z);
  int SetPhysicsControlAutoBoundingBox(float x, float y, float z, int removeFirst, int noControl);
  int SetPhysicsControlAutoBoundingSphere(float x, float y, float z, int removeFirst,
                                          int noControl);
  int SetPhysicsControlAutoBoundingCylinder(float x, float y, float z, int removeFirst,
                                            int noControl);
  int SetPhysicsControlAutoConvexHull(float x, float y, float z, int removeFirst, int noControl);
  int SetPhysicsControlStaticConvexHull(float x, float y, float z, int removeFirst);
  // Nothing in the game calls these; they complete the class's operations.
  int SetPhysicsControlManualBoundingBox(float x, float y, float z, int removeFirst);
  int SetPhysicsControlManualBoundingSphere(float x, float y, float z, int removeFirst);

  int MatchPhysicsBodyToObject() override;
  virtual int MatchObjectToPhysicsBody();
  virtual int Freeze();
  int FreezeAndEnableDebug();
  // Nothing in the game calls it; it completes the class's operations.
  int SetPhysicsMaterial(const std::shared_ptr<VelmorPhysicsMaterial>& material);
  int PreventFallingThroughFloor();
  cTV_3DVECTOR GetLinearVelocity(int flag);

  // ---- Behaviour ----
  static int UpdateAll(float delta);
  virtual int Update(float delta);
  virtual int UpdateEntitySpecifics() { return 0; }
  virtual int UpdateProjectileInMotion(float /*delta*/) { return 0; }
  int Use(const std::shared_ptr<VelmorActor>& actor);
  int Open() override;
  int Close() override;
  int FakeGettingHit();
  // The effects of the entity: moved to the pivot (plus the effect's offset) and un-paused; the
  // explosion holds the turn end until it has played.
  virtual int TriggerOnDestroyParticleSystem();
  virtual int TriggerOnExplodeParticleSystem();
  // The hit effect restarted at a point of the world.
  int TriggerOnHitParticleSystem(float x, float y, float z);
  // The three effects placed in the level (named after the entity, never saved with it).
  virtual int InstantiateParticleSystems(int mode);
  // The four samples loaded from their files (missing ones skipped); InstantiateSounds loads
  // them unless the entity was preloaded.
  int PreloadSounds();
  int InstantiateSounds();
  int MakeOpenSound();
  int MakeCloseSound();
  int ParentToLevel(const std::shared_ptr<VelmorLevel>& level) override;
  int Injure(int damage);
  int Die();
  int TakeExplosionDamage(const cTV_3DVECTOR& centre, float radius, float minimum,
                          float maximum) override;
  virtual int Explode();
  int BeginExploding() {
    ExplosionTime = 0.0f;
    Exploding = 1;
    return 0;
  }
  int StopExploding() {
    Exploding = 0;
    return 0;
  }
  virtual int UpdateExploding(float delta);
  float GetDistanceToEntity(VelmorEntity& other) const;
  // In the ground plane, between the stored positions.
  float GetDistanceToActor(const VelmorActor& actor) const;
  int GetCenterPoint(float& x, float& y, float& z);

  // ---- Turn-end arbitration and the bodies' rest ----
  // A resolved attack arriving (VelmorEntityHit.cpp): pushes the body, plays the hit effect and
  // event and shows the "Hit"/"Missed" note; the hit points are not touched.
  int GetsHit(const std::shared_ptr<VelmorHitResult>& result) override;
  int IsHappyToEndTurn(int longWait) override;
  int ForceTurnEnd() override;
  int IsNotWaking();
  int FreezeOrKillIfWaking();
  int FreezeOrKill();
  // Nothing in the game calls it; it completes the class's operations.
  virtual int Wake() { return 0; }
  static int WakeLoose() { return 0; }
  static int CountWaking();
  // Nothing in the game calls it; it completes the class's operations.
  static int NoneWaking();
  static int FreezeOrKillWaking();

  // ---- Path grid ----
  // The tile the entity is used from (cached in UseNode). An offset tile off the grid gives none.
  std::shared_ptr<VelmorPathNode> GetUseNode(int recalculate);
  virtual int PlaceIntoMap();
  // Sets (1) or clears (0) OccupiedByEntity on the current level's tiles under the entity.
  virtual int PlotInPathSystem(int value);

  // ---- Use and weapon-target controls, their overlays and outlines (VelmorEntityUseControls.cpp)
  // Made at instantiation outside developer mode, disabled until the game's use or target mode.
  virtual int CreateUseMousePickController();
  virtual int CreateWeaponTargetMousePickController();
  using PickResult = std::shared_ptr<CTVCollisionResult>;
  static int EntityGetsUsedCallback(int x, int y, const PickResult& r,
                                    const std::shared_ptr<void>& o);
  static int ShowEntityUseInformationCallback(int x, int y, const PickResult& r,
                                              const std::shared_ptr<void>& o);
  static int HideEntityUseInformationCallback(int x, int y, const PickResult& r,
                                              const std::shared_ptr<void>& o);
  static int EntityGetsAttackedCallback(int x, int y, const PickResult& r,
                                        const std::shared_ptr<void>& o);
  // Combat's: the chance shown (game/combat/TargetPreview.cpp).
  static int ShowEntityTargetInformationCallback(int x, int y, const PickResult& r,
                                                 const std::shared_ptr<void>& o);
  static int HideEntityTargetInformationCallback(int x, int y, const PickResult& r,
                                                 const std::shared_ptr<void>& o);
  int ShowUseInformation(const std::shared_ptr<VelmorActor>& actor, int cost);
  int HideUseInformation();
  int ShowTargetInformation(const std::shared_ptr<VelmorActor>& actor, int cost, int chance);
  int ShowReloadInformation(const std::shared_ptr<VelmorActor>& actor, int cost);
  int HideTargetInformation();
  int CreateUseIndicator(const std::string& text);
  int DestroyUseIndicator();
  int CreateTargetIndicator(const std::string& text);
  int DestroyTargetIndicator();
  int EnableUseOutline();
  int DisableUseOutline();
  int EnableTargetOutline();
  int DisableTargetOutline();
  int SetOutline(int enable, float r, float g, float b, float a);

  // ---- Developer command ----
  // Makes every barrel of the current level explosive and writes the Lua that blows each one up
  // when hit into "ExtraCode.lua" of the user data folder. The file it wrote; "" without a level
  // or when it cannot be written.
  static std::string MakeBarrelsExplode();

  // ---- Resources ----
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // The number of live entities (constructed, not yet destroyed).
  static int LiveCount();

 private:
  bool listed_ = false;
  // Leaves the count of live entities (once).
  void LeaveList();
  // The rigid body of the mechanism, when there is one.
  VelmorRigidBody* Body() const;
  // Builds a rigid body of one kind: steps shared by the builders.
  int BuildRigidBody(
      int kind, int noControlKind, float x, float y, float z, int removeFirst, int noControl,
      const std::function<void(VelmorRigidBody&, const cTV_3DVECTOR&, const cTV_3DVECTOR&)>& shape);
  int RunEventHoldingCutscenes(const std::string& functionName);
  // Calls the level script's function with the entity as its one argument.
  int RunEventWithObject(const std::string& functionName);
};

// The plain entity of entity type none.
class VelmorGeneralEntity : public VelmorEntity {
 public:
  int UpdateEntitySpecifics() override { return 0; }
};
