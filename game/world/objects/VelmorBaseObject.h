#pragma once
// The base of every object placed in a level (entities and items, actors, corpses, invisible
// actors, prefabs, areas, lights, trigger zones, particle systems and their parts, and the level
// itself): identity, the owning level and prefab, the stored transform, the shadow and developer
// flags, the names of the script functions bound to the object's events, the eight standard
// directions, the attributes every level object's element shares, the lifecycle the level drives
// (preload, instantiate, post-instantiate, destroy) and the turn-end arbitration.
//
// The base is never made alone (its constructor is protected). Operations a class must give itself
// have a plain body here: the transform ones keep the stored fields, the rest do nothing and
// answer 0, so a class that has no scene presence yet still behaves.
//
// One set of direction tables serves everything that faces a way: placement, SetStandardDirection
// and DirectionFromQuat read StandardDirectionQuaternions; turns, walks, stance changes, the path
// nodes' prone bodies and cutscenes read the same tables. An unturned model faces -z ("Down").

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/VelmorLibraryObject.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class Velmor3DMesh;
class VelmorHitResult;
class VelmorBoundingBox;
class VelmorGUITextOverlay;
class VelmorLevel;
class VelmorMousePickController;
class VelmorOcclusionController;
class VelmorPrefab;
class VelmorScriptControlSystem;

class VelmorBaseObject : public VelmorLibraryObject {
 public:
  // ---- Object type codes (there is no 13) ----
  static constexpr int OBJECTTYPE_ENTITY = 1;
  static constexpr int OBJECTTYPE_ACTOR = 2;
  static constexpr int OBJECTTYPE_PREFAB = 3;
  static constexpr int OBJECTTYPE_SOUNDEMITTER = 4;
  static constexpr int OBJECTTYPE_AREA = 5;
  static constexpr int OBJECTTYPE_LIGHT = 6;
  static constexpr int OBJECTTYPE_PARTICLESYSTEM = 7;
  static constexpr int OBJECTTYPE_PARTICLEEMITTER = 8;
  static constexpr int OBJECTTYPE_PARTICLEATTRACTOR = 9;
  static constexpr int OBJECTTYPE_EMITTERKEYFRAME = 10;
  static constexpr int OBJECTTYPE_PARTICLEKEYFRAME = 11;
  static constexpr int OBJECTTYPE_LEVEL = 12;
  static constexpr int OBJECTTYPE_TRIGGERZONE = 14;
  static constexpr int OBJECTTYPE_CORPSE = 15;
  static constexpr int OBJECTTYPE_INVISIBLEACTOR = 16;

  // ---- Standard directions ("Up" is the top of the tactical map) ----
  static constexpr int STANDARDDIRECTION_UP = 1;
  static constexpr int STANDARDDIRECTION_DOWN = 2;
  static constexpr int STANDARDDIRECTION_LEFT = 3;
  static constexpr int STANDARDDIRECTION_RIGHT = 4;
  static constexpr int STANDARDDIRECTION_UPLEFT = 5;
  static constexpr int STANDARDDIRECTION_UPRIGHT = 6;
  static constexpr int STANDARDDIRECTION_DOWNLEFT = 7;
  static constexpr int STANDARDDIRECTION_DOWNRIGHT = 8;
  static constexpr float QuatToDirTolerance = 0.001f;

  using QuaternionTable = std::array<std::optional<cTV_3DQUATERNION>, 9>;
  using ObjectMap = std::map<std::string, std::shared_ptr<VelmorBaseObject>>;

  ~VelmorBaseObject() override;
  VelmorBaseObject(const VelmorBaseObject&) = delete;
  VelmorBaseObject& operator=(const VelmorBaseObject&) = delete;

  // ---- Fields ----
  int DevModeEnabled = 0;
  std::shared_ptr<Velmor3DMesh> Pivot;
  std::weak_ptr<VelmorPrefab> Prefab;
  std::weak_ptr<VelmorLevel> Level;
  int ObjectType = 0;
  std::string Name;
  std::string DisplayName;
  int Preloaded = 0;
  int Instantiated = 0;
  int FinalReleaseMode = 0;
  int ShadowReceivingEnabled = 0;
  int ShadowCastingEnabled = 0;
  std::shared_ptr<VelmorMousePickController> SelectionMPController;
  std::shared_ptr<VelmorMousePickController> WeaponTargetMPController;
  std::shared_ptr<VelmorMousePickController> UnseenWeaponTargetMPController;
  std::shared_ptr<VelmorMousePickController> UseMPController;
  std::shared_ptr<VelmorMousePickController> UnseenUseMPController;
  std::shared_ptr<VelmorGUITextOverlay> TargetTextOverlay;
  std::shared_ptr<VelmorGUITextOverlay> UseTextOverlay;
  int Occluded = 0;
  std::shared_ptr<VelmorOcclusionController> OcclusionController;
  int StandardDirection = 0;
  float XPos = 0.0f, YPos = 0.0f, ZPos = 0.0f;
  float XOrientation = 0.0f, YOrientation = 0.0f, ZOrientation = 0.0f, WOrientation = 1.0f;
  float XScale = 1.0f, YScale = 1.0f, ZScale = 1.0f;
  cTV_3DVECTOR StaticBoxMin;
  cTV_3DVECTOR StaticBoxMax;
  cTV_3DVECTOR StaticCenterOffset;
  cTV_3DVECTOR StaticSphereCenter;
  float StaticSphereRadius = 0.0f;
  std::shared_ptr<VelmorBoundingBox> DynamicBoundingBox;
  int bUseFallbackMaterials = 0;
  std::string OnUseEventName;
  std::string OnDieEventName;
  std::string OnUpdateEventName;
  std::string OnOpenEventName;
  std::string OnCloseEventName;
  std::string OnPickUpEventName;
  std::string OnDestroyEventName;
  std::string OnExplodeEventName;
  std::string OnHitEventName;
  std::string OnTurnEndEventName;
  int DoNotSaveWithLevel = 0;
  std::shared_ptr<VelmorScriptControlSystem> ScriptControlSystem;
  int OpenStatus = 0;

  // ---- Class-wide ----
  // Makes sure the direction tables exist (they are constant from the start). Always 0.
  static int Init();
  // Number of level objects whose memory is not yet released.
  static int GetResourceUse();
  // The standard direction whose yaw quaternion matches q within QuatToDirTolerance on every
  // component (the first of 1..8), else 0. A negated quaternion does not match.
  static int DirectionFromQuat(const cTV_3DQUATERNION& q);
  // k = trunc(angle / 45): 0 or 8 -> 3, 1 -> 7, 2 -> 2, 3 -> 8, 4 -> 4, 5 -> 6, 6 -> 1, 7 -> 5,
  // anything else -> 0.
  static int GetDirectionFromAngle(float angle);
  // "Up", "Down", "Left", "Right", "Up-Left", "Up-Right", "Down-Left", "Down-Right"; "None(Down)"
  // for any other code.
  static std::string GetDirectionString(int code);
  // The attribute value of a code ("UpLeft" ...); "" for 0 and codes out of range.
  static std::string GetDirectionXmlValue(int code);

  // Yaw quaternion of each direction (entries 1..8; entry 0 empty).
  static const QuaternionTable StandardDirectionQuaternions;
  // Quarter turns about a horizontal axis per direction, and the same re-indexed by the direction
  // each one turns into.
  static const QuaternionTable TiltQuaternions;
  static const QuaternionTable TiltQuaternionsOpposite;
  static const QuaternionTable TiltQuaternionsQuarterClockwise;
  static const QuaternionTable TiltQuaternionsQuarterAnticlockwise;
  static constexpr cTV_3DQUATERNION IdentityQuaternion{0.0f, 0.0f, 0.0f, 1.0f};

  // StandardDirectionQuaternions and TiltQuaternions as plain arrays, entry 0 the identity (Down,
  // as GetDirectionString names it), for callers that index them by any code 0..8.
  static const std::array<cTV_3DQUATERNION, 9>& StandardDirectionQuats();
  static const std::array<cTV_3DQUATERNION, 9>& TiltQuats();

  // ---- Lifecycle and identity ----
  // Leaves the level's and the prefab's object maps, drops the script control system and the
  // occlusion controller, then releases the script handle. Classes release their own first.
  int Destroy() override;
  virtual std::string GetStandardScriptFileLocation() { return ""; }
  virtual int SaveInLevels() { return 1; }
  virtual int CanStillGetHit() { return 1; }
  virtual int Occlude();
  virtual int UnOcclude();
  virtual int IsOccluded() { return Occluded; }

  // ---- Scripted tweens ----
  virtual int Script_MoveTo(float x, float y, float z, float duration, int easeMode);
  virtual int Script_Scale(float fromX, float fromY, float fromZ, float toX, float toY, float toZ,
                           float duration, int easeMode);
  virtual int Script_MoveRelative(float dx, float dy, float dz, float duration, int easeMode);
  virtual int Script_Turn(float pitch, float yaw, float roll, float duration, int easeMode);

  // ---- Open and close (the bound event runs in the script machine of the object's level) ----
  virtual int Open();
  virtual int Close();
  virtual int IsOpen() { return OpenStatus; }
  virtual int IsClosed() { return 1 - OpenStatus; }

  // Constant answers per class; nothing reads them.
  virtual int AcceptsOnCreateScripts() { return 0; }
  virtual int AcceptsOnUpdateScripts() { return 0; }
  virtual int AcceptsOnTurnEndScripts() { return 0; }
  virtual int AcceptsOnCollisionScripts() { return 0; }
  virtual int AcceptsOnAttackedScripts() { return 0; }

  // Renaming does not re-key the object in its level's map.
  virtual int setName(const std::string& name);
  virtual std::string getName() { return Name; }
  virtual int SetDisplayName(const std::string& name);
  virtual std::string GetDisplayName() { return DisplayName; }

  // Writes the object alone into a new XML file (root element named by the class).
  virtual int Export(const std::string& /*path*/) { return 0; }
  // A new object of the same class with the same settings; flag 0 instantiates the copy when the
  // source is instantiated, 1 leaves it uninstantiated. Null where a class gives no copy.
  virtual std::shared_ptr<VelmorBaseObject> CloneBase(int /*flag*/) { return nullptr; }
  virtual int SetObjectType() { return 0; }
  virtual int ParentToPrefab(const std::shared_ptr<VelmorPrefab>& prefab);
  virtual int GetsHit(const std::shared_ptr<VelmorHitResult>& /*result*/) { return 0; }
  virtual int GetTargetType() { return 0; }
  virtual int RemovePrefabParent();
  virtual int ParentToLevel(const std::shared_ptr<VelmorLevel>& level);
  // The level the object is placed in, else the level being played. An object acts on its own
  // level, which need not be the played one (a level being loaded or instantiated while another is
  // still current). The fallback is for objects made in play and not yet placed (a corpse, a trail,
  // an effect a script makes): whatever they do concerns the played level. Null when there is
  // neither; callers then do nothing. What undoes the object's own marks (leaving a grid, a map)
  // reads Level alone: an object never placed has marked nothing anywhere.
  std::shared_ptr<VelmorLevel> LevelOrCurrent() const;
  // Nothing in the game calls it; it completes the class's operations.
  virtual int RemoveLevelParent();

  // ---- Enabling, developer mode, shadows ----
  virtual int IsEnabled() { return 0; }
  virtual int Enable() { return 0; }
  virtual int Disable() { return 0; }
  virtual int EnableDevMode();
  virtual int DisableDevMode();
  virtual int EnableShadowCasting() { return 0; }
  virtual int DisableShadowCasting() { return 0; }
  virtual int IsShadowCastingEnabled() { return ShadowCastingEnabled; }
  virtual int EnableShadowReceiving() { return 0; }
  virtual int DisableShadowReceiving() { return 0; }
  virtual int IsShadowReceivingEnabled() { return ShadowReceivingEnabled; }
  // Nothing in the game calls it; it completes the class's operations.
  virtual int IsDevModeEnabled() { return DevModeEnabled; }
  virtual int IsInstantiated() { return Instantiated; }

  // ---- Transform (the base keeps the stored fields; classes with a scene node move it) ----
  virtual int MatchPhysicsBodyToObject() { return 0; }
  virtual int ForcePositionUpdate() { return 0; }
  virtual int SetPosition(float x, float y, float z);
  virtual int GetPosition(float& x, float& y, float& z);
  virtual int GetGlobalPosition(float& x, float& y, float& z);
  virtual cTV_3DQUATERNION GetQuaternion();
  virtual int TurnByAxis(float /*x*/, float /*y*/, float /*z*/, float /*angle*/) { return 0; }
  virtual int GetQuaternionRotations(float& x, float& y, float& z, float& w);
  virtual int GetScale(float& x, float& y, float& z);
  virtual int SetScale(float x, float y, float z);
  virtual int SetQuaternionRotations(float x, float y, float z, float w);
  virtual int SetQuaternion(const cTV_3DQUATERNION& q);
  // Logs the change, stores the code and turns the object to the direction's yaw quaternion
  // (codes outside 1..8 store the code and leave the orientation alone).
  virtual int SetStandardDirection(int code);
  virtual int GetStandardDirection() { return StandardDirection; }

  // ---- Lifecycle the level drives ----
  // Flag 1 instantiates for play, 0 for editing. The base only records the step.
  virtual int Instantiate(int flag);
  virtual int PostInstantiate(int /*flag*/) { return 0; }
  virtual int PreloadResources(int flag);

  virtual int EnableBase() { return 0; }
  virtual int DisableBase() { return 0; }
  virtual int EnableShadow() { return 0; }
  virtual int DisableShadow() { return 0; }
  virtual int EnablePhysics() { return 0; }
  virtual int DisablePhysics() { return 0; }
  virtual int EnableBoundingBoxes() { return 0; }
  virtual int DisableBoundingBoxes() { return 0; }

  // ---- Persistence ----
  // The class's own attributes and children.
  virtual int SaveToNode(xmlNode* /*element*/) { return 0; }
  // A new object of the class read from the element; null where a class has no reader.
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  virtual std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* /*element*/) {
    return nullptr;
  }
  // Angle in degrees (-180..180) of ATan2(own z - other z, own x - other x).
  virtual float GetAngleToObject(VelmorBaseObject& other);
  // 1 when the class writes its scale itself (trigger zones: their scale is their size).
  virtual int SavesScaleItself() { return 0; }
  // The shared attributes, written after the class's own: position, orientation, scale (unless
  // the class saves it), standard direction and the shadow flags; floats as "%#.9g".
  virtual int SaveBaseToNode(xmlNode* element);
  // Reads them back. A missing position or orientation reads 0 and a missing scale 1.0; an unknown
  // direction or shadow value leaves the field alone. Each of those, and a number that does not
  // read, is a warning line naming the file and line of the element.
  virtual int LoadBaseFromNode(xmlNode* element);
  // Pushes the stored position and orientation to the object, then matches its physics body.
  virtual int ForceTransformUpdate();

  virtual int EnableDynamicLighting();
  virtual int DisableDynamicLighting();
  virtual int EnableDynamicShadows() { return 0; }
  virtual int DisableDynamicShadows() { return 0; }

  // ---- Bound script events (each setter stores the whole function name) ----
  virtual int SetOnDieEvent(const std::string& name);
  virtual int AcceptsOnDieScripts() { return 0; }
  virtual int SetOnUseEvent(const std::string& name);
  virtual int AcceptsOnUseScripts() { return 0; }
  virtual int SetOnOpenEvent(const std::string& name);
  virtual int AcceptsOnOpenScripts() { return 0; }
  virtual int SetOnCloseEvent(const std::string& name);
  virtual int AcceptsOnCloseScripts() { return 0; }
  virtual int SetOnPickUpEvent(const std::string& name);
  virtual int AcceptsOnPickUpScripts() { return 0; }
  virtual int SetOnDestroyEvent(const std::string& name);
  virtual int AcceptsOnDestroyScripts() { return 0; }
  virtual int SetOnExplodeEvent(const std::string& name);
  virtual int SetOnTurnEndEvent(const std::string& name);
  virtual int AcceptsOnExplodeScripts() { return 0; }
  virtual int AcceptsOnHitScripts() { return 0; }
  virtual int SetOnHitEvent(const std::string& name);

  // ---- Turn-end arbitration ----
  // 1 when nothing in progress must finish before the turn changes; the long-wait flag lets a
  // class give up on something less important.
  virtual int IsHappyToEndTurn(int /*longWait*/) { return 1; }
  // Brings whatever is in progress to its end state at once.
  virtual int ForceTurnEnd() { return 0; }

  virtual int TakeExplosionDamage(const cTV_3DVECTOR& /*centre*/, float /*radius*/,
                                  float /*edgeDamage*/, float /*centreDamage*/) {
    return 0;
  }
  // Adds the name of every resource file the object uses (as key and value).
  virtual int ExportResourceList(std::map<std::string, std::string>& /*resources*/) { return 0; }

 protected:
  // Raises the live-object counter and makes the script control system and occlusion controller.
  VelmorBaseObject();
  // Runs the bound function in the script machine of the object's level (LevelOrCurrent; nothing
  // when the name is empty or there is no level with a machine).
  int RunEvent(const std::string& functionName) const;
};
