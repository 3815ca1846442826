/*
 * Keeps the state that level objects share (place, orientation, scale, compass direction, event
 * names, owning level and prefab) and saves and loads it as XML attributes. Directions are codes 1
 * to 8 that index quaternion and word tables, with 0 for none. Setters here store fields, while
 * tweens go to the object's script control system and open and close events to its level's script
 * machine. Level and prefab are held as weak references, locked at use. Destroy takes the object
 * out of their maps and drops its two controllers, after which the tween calls do nothing.
 */
#include "game/world/objects/VelmorBaseObject.h"

#include <libxml/tree.h>

#include <cmath>
#include <numbers>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "game/script/VelmorScriptControlSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/prefabs/VelmorPrefab.h"

namespace {

// ---- The level objects' direction tables ----

constexpr float kSin45 = 0.70710677f;

using Table = VelmorBaseObject::QuaternionTable;

// Turns about the Y axis, as (0, sin(a/2), 0, cos(a/2)): Down 0 degrees, DownLeft 45, Left 90,
// UpLeft 135, Up 180, UpRight 225, Right -90, DownRight -45. Entry 0 stays unset. The signs matter
// as well as the rotation, because DirectionFromQuat compares component by component: UpRight is
// stored with a negative w.
Table MakeYawTable() {
  Table t;
  t[1] = cTV_3DQUATERNION{0.0f, 1.0f, 0.0f, 0.0f};
  t[2] = cTV_3DQUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
  t[3] = cTV_3DQUATERNION{0.0f, 0.70710677f, 0.0f, 0.70710677f};
  t[4] = cTV_3DQUATERNION{0.0f, -0.70710677f, 0.0f, 0.70710677f};
  t[5] = cTV_3DQUATERNION{0.0f, 0.9238795f, 0.0f, 0.38268343f};
  t[6] = cTV_3DQUATERNION{0.0f, 0.9238795f, 0.0f, -0.38268337f};
  t[7] = cTV_3DQUATERNION{0.0f, 0.38268337f, 0.0f, 0.9238795f};
  t[8] = cTV_3DQUATERNION{0.0f, -0.38268343f, 0.0f, 0.92387944f};
  return t;
}

// Quarter turns about axes in the XZ plane. For the diagonals the sine s is shared between x and
// z, so each gets s * s = 0.5, and the length stays one: 0.25 + 0.25 + 0.5 = 1.
Table MakeTiltTable() {
  const float s = kSin45, p = kSin45 * kSin45;
  Table t;
  t[1] = cTV_3DQUATERNION{-s, 0.0f, 0.0f, s};
  t[2] = cTV_3DQUATERNION{s, 0.0f, 0.0f, s};
  t[3] = cTV_3DQUATERNION{0.0f, 0.0f, -s, s};
  t[4] = cTV_3DQUATERNION{0.0f, 0.0f, s, s};
  t[5] = cTV_3DQUATERNION{-p, 0.0f, -p, s};
  t[6] = cTV_3DQUATERNION{-p, 0.0f, p, s};
  t[7] = cTV_3DQUATERNION{p, 0.0f, -p, s};
  t[8] = cTV_3DQUATERNION{p, 0.0f, p, s};
  return t;
}

// Entry d of the result is the tilt of the direction d turns into (turnsInto[d]).
Table Reindexed(const std::array<int, 9>& turnsInto) {
  // Built from a fresh tilt table, so the result does not depend on TiltQuaternions having been
  // initialised first. Slot 0 of turnsInto is not read. With kOpposite, entry 1 (Up) becomes
  // tilt[2], the tilt of Down.
  const Table tilt = MakeTiltTable();
  Table t;
  for (std::size_t d = 1; d <= 8; ++d) t[d] = tilt[static_cast<std::size_t>(turnsInto[d])];
  return t;
}

// Up 1, Down 2, Left 3, Right 4, UpLeft 5, UpRight 6, DownLeft 7, DownRight 8.
constexpr std::array<int, 9> kOpposite = {0, 2, 1, 4, 3, 8, 7, 6, 5};
// Clockwise runs Up, Right, Down, Left and back to Up, with the diagonals likewise: entry 1 is 4
// and entry 4 is 2. The anticlockwise table is its exact inverse, so a change to one has to be
// mirrored in the other.
constexpr std::array<int, 9> kQuarterClockwise = {0, 4, 3, 1, 2, 6, 8, 5, 7};
constexpr std::array<int, 9> kQuarterAnticlockwise = {0, 3, 4, 2, 1, 7, 5, 8, 6};

constexpr std::array<const char*, 9> kDirectionText = {
    "", "Up", "Down", "Left", "Right", "Up-Left", "Up-Right", "Down-Left", "Down-Right"};
// The words of the StandardDirection attribute, without the hyphens of the display text.
// LoadBaseFromNode compares against them exactly, so changing one makes files saved with the old
// word load with a warning and no direction set.
constexpr std::array<const char*, 9> kDirectionXml = {
    "", "Up", "Down", "Left", "Right", "UpLeft", "UpRight", "DownLeft", "DownRight"};

// Level objects whose memory is not yet released. It follows object lifetimes, so a reset of
// class-wide state must not touch it.
int g_liveObjects = 0;

CTVMathLibrary& Maths() {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    if (engine->TVMathLibrary) return *engine->TVMathLibrary;
  }
  // The library's maths needs no engine object; this one serves before the engine exists.
  static CTVMathLibrary standalone;
  return standalone;
}

}  // namespace

const VelmorBaseObject::QuaternionTable VelmorBaseObject::StandardDirectionQuaternions =
    MakeYawTable();
const VelmorBaseObject::QuaternionTable VelmorBaseObject::TiltQuaternions = MakeTiltTable();
const VelmorBaseObject::QuaternionTable VelmorBaseObject::TiltQuaternionsOpposite =
    Reindexed(kOpposite);
const VelmorBaseObject::QuaternionTable VelmorBaseObject::TiltQuaternionsQuarterClockwise =
    Reindexed(kQuarterClockwise);
const VelmorBaseObject::QuaternionTable VelmorBaseObject::TiltQuaternionsQuarterAnticlockwise =
    Reindexed(kQuarterAnticlockwise);

VelmorBaseObject::VelmorBaseObject()
    : OcclusionController(std::make_shared<VelmorOcclusionController>()),
      ScriptControlSystem(std::make_shared<VelmorScriptControlSystem>()) {
  // Counted after both controllers are made: if making one throws, the destructor does not run,
  // and the count must not have gone up.
  ++g_liveObjects;
}

VelmorBaseObject::~VelmorBaseObject() {
  --g_liveObjects;
}

// ---- Class-wide ----

int VelmorBaseObject::Init() {
  return 0;
}

// Counts objects whose destructor has not run. Destroy does not lower the number, so an object
// that was destroyed but is still owned somewhere is included.
int VelmorBaseObject::GetResourceUse() {
  return g_liveObjects;
}

// Returns the first code whose table entry is within QuatToDirTolerance of q in all four
// components, or 0 when none is. A NaN component fails the comparisons and so also gives 0.
int VelmorBaseObject::DirectionFromQuat(const cTV_3DQUATERNION& q) {
  for (int d = 1; d <= 8; ++d) {
    const cTV_3DQUATERNION& t = *StandardDirectionQuaternions[static_cast<std::size_t>(d)];
    if (std::fabs(q.x - t.x) < QuatToDirTolerance && std::fabs(q.y - t.y) < QuatToDirTolerance &&
        std::fabs(q.z - t.z) < QuatToDirTolerance && std::fabs(q.w - t.w) < QuatToDirTolerance) {
      return d;
    }
  }
  return 0;
}

int VelmorBaseObject::GetDirectionFromAngle(float angle) {
  const float q = angle / 45.0f;
  // Converting a NaN, an infinity or a number outside int's range to int is undefined, so these
  // are turned away before the cast.
  if (!std::isfinite(q) || std::fabs(q) > 1e6f) return 0;
  switch (static_cast<int>(q)) {
    case 0:
    case 8:
      return 3;
    case 1:
      return 7;
    case 2:
      return 2;
    case 3:
      return 8;
    case 4:
      return 4;
    case 5:
      return 6;
    case 6:
      return 1;
    case 7:
      return 5;
    default:
      return 0;
  }
}

std::string VelmorBaseObject::GetDirectionString(int code) {
  if (code < 1 || code > 8) return "None(Down)";
  return kDirectionText[static_cast<std::size_t>(code)];
}

std::string VelmorBaseObject::GetDirectionXmlValue(int code) {
  // The empty text tells SaveBaseToNode to leave the attribute out.
  if (code < 1 || code > 8) return "";
  return kDirectionXml[static_cast<std::size_t>(code)];
}

namespace {

// A direction table with entry 0 the identity (Down, as GetDirectionString names it).
std::array<cTV_3DQUATERNION, 9> WithIdentityFirst(const Table& table) {
  std::array<cTV_3DQUATERNION, 9> t{};
  t[0] = VelmorBaseObject::IdentityQuaternion;
  // Dereferences entries 1 to 8, so the table passed in must have all of them filled.
  for (std::size_t d = 1; d <= 8; ++d) t[d] = *table[d];
  return t;
}

}  // namespace

// The level objects' own tables.
const std::array<cTV_3DQUATERNION, 9>& VelmorBaseObject::StandardDirectionQuats() {
  // Built on the first call and from MakeYawTable, not from StandardDirectionQuaternions, so it
  // does not need that member to be initialised already.
  static const std::array<cTV_3DQUATERNION, 9> table = WithIdentityFirst(MakeYawTable());
  return table;
}

const std::array<cTV_3DQUATERNION, 9>& VelmorBaseObject::TiltQuats() {
  static const std::array<cTV_3DQUATERNION, 9> table = WithIdentityFirst(MakeTiltTable());
  return table;
}

// ---- Lifecycle and identity ----

int VelmorBaseObject::Destroy() {
  // Leaving the level's map may drop the last owner: keep the object alive to the end of the call.
  const std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  if (std::shared_ptr<VelmorLevel> level = Level.lock()) {
    // Renaming does not re-key the map, so the entry under the current name may be another
    // object's: only this object's own entry goes.
    auto it = level->ObjectList.find(getName());
    if (it != level->ObjectList.end() && it->second.get() == this) level->ObjectList.erase(it);
    Level.reset();
    TDebugger::DebugLog("VelmorBaseObject->Level Field Null'ed", 0);
  }
  // The prefab's map gets the same identity test as the level's, since a different object may be
  // listed there under this name.
  if (std::shared_ptr<VelmorPrefab> prefab = Prefab.lock()) {
    auto it = prefab->ObjectList.find(getName());
    if (it != prefab->ObjectList.end() && it->second.get() == this) prefab->ObjectList.erase(it);
    Prefab.reset();
  }
  // The Script_ methods test this pointer, so clearing it turns later tween calls into no-ops. It
  // also lets a second Destroy pass over this step.
  if (ScriptControlSystem) {
    ScriptControlSystem->Destroy();
    ScriptControlSystem.reset();
  }
  if (OcclusionController) {
    OcclusionController->Destroy();
    OcclusionController.reset();
  }
  // `keep` is released only after this call has returned. The object may be freed at that point,
  // so a caller without its own reference must not touch it afterwards.
  return VelmorScriptableObject::Destroy();
}

int VelmorBaseObject::Occlude() {
  Occluded = 1;
  return 0;
}

int VelmorBaseObject::UnOcclude() {
  Occluded = 0;
  return 0;
}

// ---- Scripted tweens ----

int VelmorBaseObject::Script_MoveTo(float x, float y, float z, float duration, int easeMode) {
  if (!ScriptControlSystem) return 0;
  float px = 0.0f, py = 0.0f, pz = 0.0f;
  GetGlobalPosition(px, py, pz);
  return ScriptControlSystem->Move(this, px, py, pz, x, y, z, duration, easeMode);
}

// Unlike the move and turn tweens, the starting value comes from the caller and not from the
// object's current scale.
int VelmorBaseObject::Script_Scale(float fromX, float fromY, float fromZ, float toX, float toY,
                                   float toZ, float duration, int easeMode) {
  if (!ScriptControlSystem) return 0;
  return ScriptControlSystem->Scale(this, fromX, fromY, fromZ, toX, toY, toZ, duration, easeMode);
}

int VelmorBaseObject::Script_MoveRelative(float dx, float dy, float dz, float duration,
                                          int easeMode) {
  if (!ScriptControlSystem) return 0;
  float px = 0.0f, py = 0.0f, pz = 0.0f;
  GetGlobalPosition(px, py, pz);
  // The target is fixed at the moment of the call: from (10, 0, 5) a dx of 3 heads for (13, 0, 5).
  // A second call during a running move therefore counts from wherever the object is reported
  // then, not from the first call's target.
  return ScriptControlSystem->Move(this, px, py, pz, px + dx, py + dy, pz + dz, duration, easeMode);
}

int VelmorBaseObject::Script_Turn(float pitch, float yaw, float roll, float duration,
                                  int easeMode) {
  if (!ScriptControlSystem) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  GetQuaternionRotations(x, y, z, w);
  const cTV_3DQUATERNION current = GetQuaternion();
  CTVMathLibrary& maths = Maths();
  cTV_3DQUATERNION turn;
  // The library takes yaw first and pitch second, the reverse of this method's own parameters.
  maths.TVQuaternionRotationYawPitchRoll(turn, yaw, pitch, roll);
  cTV_3DQUATERNION product;
  // Quaternion products do not commute, so swapping turn and current would give a different end
  // orientation whenever the two are about different axes.
  maths.TVQuaternionMultiply(product, turn, current);
  cTV_3DQUATERNION target;
  // Brings the product back to unit length, so that rounding does not build up when an object is
  // turned again and again.
  maths.TVQuaternionNormalize(target, product);
  return ScriptControlSystem->ChangeOrientation(this, x, y, z, w, target.x, target.y, target.z,
                                                target.w, duration, easeMode);
}

// ---- Open and close ----

int VelmorBaseObject::RunEvent(const std::string& functionName) const {
  // An empty name means that no event is bound, which is normal and not worth a warning. The
  // result is 0 on every path, so Open and Close cannot tell whether a script ran.
  if (functionName.empty()) return 0;
  const std::shared_ptr<VelmorLevel> level = LevelOrCurrent();
  if (!level || !level->VM) {
    TDebugger::DebugLog("**Warning** - " + functionName + " not run: no level script machine", 0);
    return 0;
  }
  level->VM->RunLuaFunction(functionName, 0, -1);
  return 0;
}

int VelmorBaseObject::Open() {
  // Set before the event runs, so a script that looks at the status sees the object as open. The
  // event runs on each call, also when the object was open already.
  OpenStatus = 1;
  return RunEvent(OnOpenEventName);
}

int VelmorBaseObject::Close() {
  OpenStatus = 0;
  return RunEvent(OnCloseEventName);
}

// Changes the field alone. Destroy looks in the level's and prefab's maps under the current name,
// so whoever renames a listed object has to move its entry too.
int VelmorBaseObject::setName(const std::string& name) {
  Name = name;
  return 0;
}

int VelmorBaseObject::SetDisplayName(const std::string& name) {
  DisplayName = name;
  return 0;
}

int VelmorBaseObject::ParentToPrefab(const std::shared_ptr<VelmorPrefab>& prefab) {
  Prefab = prefab;
  // A null prefab clears the reference but leaves the pivot attached where it was;
  // RemovePrefabParent is the call that detaches it.
  if (Pivot && prefab) Pivot->SetParent(prefab->Pivot.get());
  return 0;
}

int VelmorBaseObject::RemovePrefabParent() {
  Prefab.reset();
  if (Pivot) Pivot->SetParent(nullptr);
  return 0;
}

int VelmorBaseObject::ParentToLevel(const std::shared_ptr<VelmorLevel>& level) {
  // Records the level only. Entering the object in the level's ObjectList is left to the caller.
  Level = level;
  return 0;
}

// Falls back to the game's current level when the object has none or its own is gone. The result
// can still be null, which RunEvent checks for.
std::shared_ptr<VelmorLevel> VelmorBaseObject::LevelOrCurrent() const {
  if (std::shared_ptr<VelmorLevel> own = Level.lock()) return own;
  return VelmorGame::CurrentLevel;
}

int VelmorBaseObject::RemoveLevelParent() {
  Level.reset();
  return 0;
}

int VelmorBaseObject::EnableDevMode() {
  DevModeEnabled = 1;
  return 0;
}

int VelmorBaseObject::DisableDevMode() {
  DevModeEnabled = 0;
  return 0;
}

// ---- Transform ----

int VelmorBaseObject::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  return 0;
}

int VelmorBaseObject::GetPosition(float& x, float& y, float& z) {
  x = XPos;
  y = YPos;
  z = ZPos;
  return 0;
}

int VelmorBaseObject::GetGlobalPosition(float& x, float& y, float& z) {
  // The qualified call uses this class's stored position even if a subclass has its own
  // GetPosition. The prefab's pivot is not taken into account here.
  return VelmorBaseObject::GetPosition(x, y, z);
}

cTV_3DQUATERNION VelmorBaseObject::GetQuaternion() {
  return {XOrientation, YOrientation, ZOrientation, WOrientation};
}

int VelmorBaseObject::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  x = XOrientation;
  y = YOrientation;
  z = ZOrientation;
  w = WOrientation;
  return 0;
}

int VelmorBaseObject::GetScale(float& x, float& y, float& z) {
  x = XScale;
  y = YScale;
  z = ZScale;
  return 0;
}

int VelmorBaseObject::SetScale(float x, float y, float z) {
  XScale = x;
  YScale = y;
  ZScale = z;
  return 0;
}

int VelmorBaseObject::SetQuaternionRotations(float x, float y, float z, float w) {
  XOrientation = x;
  YOrientation = y;
  ZOrientation = z;
  WOrientation = w;
  return 0;
}

int VelmorBaseObject::SetQuaternion(const cTV_3DQUATERNION& q) {
  return VelmorBaseObject::SetQuaternionRotations(q.x, q.y, q.z, q.w);
}

int VelmorBaseObject::SetStandardDirection(int code) {
  TDebugger::DebugLog("*SET STANDARD DIRECTION:" + getName() + "Dir:" + std::to_string(code), 0);
  // Stored even when out of range. SaveBaseToNode then writes no direction, since
  // GetDirectionXmlValue answers with empty text.
  StandardDirection = code;
  // The tables have no entry outside 1..8: such a code changes no orientation.
  if (code < 1 || code > 8) return 0;
  return SetQuaternion(*StandardDirectionQuaternions[static_cast<std::size_t>(code)]);
}

// ---- Lifecycle ----

int VelmorBaseObject::Instantiate(int flag) {
  // Only the first call counts: a later call with flag 1 does not switch FinalReleaseMode on.
  if (Instantiated) return 0;
  Instantiated = 1;
  if (flag == 1) FinalReleaseMode = 1;
  return 0;
}

int VelmorBaseObject::PreloadResources(int /*flag*/) {
  // Preloading has to come before Instantiate; afterwards it changes nothing.
  if (Preloaded || Instantiated) return 0;
  Preloaded = 1;
  return 0;
}

// ---- Persistence ----

float VelmorBaseObject::GetAngleToObject(VelmorBaseObject& other) {
  float x = 0.0f, y = 0.0f, z = 0.0f, ox = 0.0f, oy = 0.0f, oz = 0.0f;
  GetGlobalPosition(x, y, z);
  other.GetGlobalPosition(ox, oy, oz);
  // The bearing in the XZ plane from the other object to this one, in degrees from -180 to 180,
  // with height ignored. With the other object 10 units further along Z the result is -90.
  // GetDirectionFromAngle answers 0 for that, but Up for the same bearing written as 270.
  return std::atan2(z - oz, x - ox) * 180.0f / std::numbers::pi_v<float>;
}

int VelmorBaseObject::SaveBaseToNode(xmlNode* element) {
  if (!element) return 0;
  using velmor::world::SetAttribute;
  using velmor::world::SetFloatAttribute;
  SetFloatAttribute(element, "XPosition", XPos);
  SetFloatAttribute(element, "YPosition", YPos);
  SetFloatAttribute(element, "ZPosition", ZPos);
  SetFloatAttribute(element, "XOrientation", XOrientation);
  SetFloatAttribute(element, "YOrientation", YOrientation);
  SetFloatAttribute(element, "ZOrientation", ZOrientation);
  SetFloatAttribute(element, "WOrientation", WOrientation);
  // A subclass that writes its own scale answers nonzero, and the three attributes are left to it.
  if (SavesScaleItself() == 0) {
    SetFloatAttribute(element, "XScale", XScale);
    SetFloatAttribute(element, "YScale", YScale);
    SetFloatAttribute(element, "ZScale", ZScale);
  }
  const std::string direction = GetDirectionXmlValue(StandardDirection);
  if (!direction.empty()) SetAttribute(element, "StandardDirection", direction);
  velmor::world::SetTrueFalseAttribute(element, "ShadowReceivingEnabled", ShadowReceivingEnabled);
  velmor::world::SetTrueFalseAttribute(element, "ShadowCastingEnabled", ShadowCastingEnabled);
  return 0;
}

int VelmorBaseObject::LoadBaseFromNode(xmlNode* element) {
  if (!element) return 0;
  const velmor::world::AttributeReader reader(element, "object \"" + getName() + "\"");
  // Places are held within plus or minus kLargestCoordinate, so "5e7" loads as 1000000 with a
  // warning. The orientation and scale below have no such bound.
  XPos = reader.Coordinate("XPosition", 0.0f, true);
  YPos = reader.Coordinate("YPosition", 0.0f, true);
  ZPos = reader.Coordinate("ZPosition", 0.0f, true);
  XOrientation = reader.Float("XOrientation", 0.0f, true);
  YOrientation = reader.Float("YOrientation", 0.0f, true);
  ZOrientation = reader.Float("ZOrientation", 0.0f, true);
  WOrientation = reader.Float("WOrientation", 0.0f, true);
  // A class that writes its scale itself leaves these out, so their absence is normal there.
  const bool scaleExpected = SavesScaleItself() == 0;
  // The fields are overwritten with 1 when the attributes are absent, so a subclass that reads its
  // own scale must do so after this call.
  XScale = reader.Float("XScale", 1.0f, scaleExpected);
  YScale = reader.Float("YScale", 1.0f, scaleExpected);
  ZScale = reader.Float("ZScale", 1.0f, scaleExpected);
  // A missing attribute leaves the direction as it was. Only the code is set here: the orientation
  // stays as read above, so an object turned to some free angle is not snapped to its compass
  // direction.
  if (const std::optional<std::string> direction = reader.Get("StandardDirection")) {
    if (*direction == "None") {
      StandardDirection = STANDARDDIRECTION_DOWN;
    } else {
      bool known = false;
      for (int d = 1; d <= 8; ++d) {
        if (*direction == kDirectionXml[static_cast<std::size_t>(d)]) {
          StandardDirection = d;
          known = true;
        }
      }
      if (!known) reader.Warn("unknown StandardDirection \"" + *direction + "\"");
    }
  }
  reader.TrueFalse("ShadowReceivingEnabled", ShadowReceivingEnabled);
  reader.TrueFalse("ShadowCastingEnabled", ShadowCastingEnabled);
  return 0;
}

int VelmorBaseObject::ForceTransformUpdate() {
  SetPosition(XPos, YPos, ZPos);
  SetQuaternionRotations(XOrientation, YOrientation, ZOrientation, WOrientation);
  // Comes last so that the body is matched to the position and orientation just applied.
  MatchPhysicsBodyToObject();
  return 0;
}

int VelmorBaseObject::EnableDynamicLighting() {
  bUseFallbackMaterials = 1;
  return 0;
}

int VelmorBaseObject::DisableDynamicLighting() {
  bUseFallbackMaterials = 0;
  return 0;
}

// ---- Bound script events ----

int VelmorBaseObject::SetOnDieEvent(const std::string& name) {
  // As with the other setters here, the name is stored without checking that such a function
  // exists, and it replaces any earlier one.
  OnDieEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnUseEvent(const std::string& name) {
  OnUseEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnOpenEvent(const std::string& name) {
  // RunEvent looks at the name when the object opens, so a rebinding takes effect from the next
  // Open, and an empty name unbinds the event.
  OnOpenEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnCloseEvent(const std::string& name) {
  OnCloseEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnPickUpEvent(const std::string& name) {
  OnPickUpEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnDestroyEvent(const std::string& name) {
  OnDestroyEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnExplodeEvent(const std::string& name) {
  OnExplodeEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnTurnEndEvent(const std::string& name) {
  OnTurnEndEventName = name;
  return 0;
}
int VelmorBaseObject::SetOnHitEvent(const std::string& name) {
  OnHitEventName = name;
  return 0;
}
