/*
 * Fires a level's trigger zones when a soldier of one team stands in them, and answers beforehand
 * whether a soldier would. A zone is a flat rectangle in x and z, built from its position and
 * scale; height and orientation play no part. The queries and the firing share one search for the
 * first active zone overlapping the soldier's rectangle, so they agree on what counts as inside.
 * ProcessActorZones alone changes state: it marks the zone, runs its event, sets its cutscene
 * pending and may destroy it. One field table serves both reading and writing.
 */
#include "game/world/objects/VelmorTriggerZone.h"

#include <libxml/tree.h>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace {

constexpr const char* kRootName = "VelmorTriggerZone";
// The only team whose soldiers set off zones; the level-wide checks return 0 for others before
// searching.
constexpr int kTeamGoodies = 1;

// libxml2 takes text as unsigned char, hence the cast; the bytes are unchanged.
const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

const velmor::ClassStateReset kReset("VelmorTriggerZone", velmor::StateLayer::Game,
                                     [] { VelmorTriggerZone::LastTriggeredActor().reset(); });

// The actor's rectangle where it stands: the x and z extent of its base actor's box in the world.
// A soldier without a body (never drawn, as under the hidden-movement rules' tests) stands where
// the walk planner placed it: its static box around its position, so the planned stop and the
// firing agree.
void CurrentRectangle(VelmorActor& actor, float& minX, float& minZ, float& maxX, float& maxZ) {
  if (actor.BaseActor) {
    cTV_3DVECTOR lo{}, hi{};
    actor.BaseActor->GetBoundingBox(lo, hi, 0);
    minX = lo.x, minZ = lo.z, maxX = hi.x, maxZ = hi.z;
    return;
  }
  // Only the box's size counts, not its offset: a static box from -1 to 3 in x gives a half width
  // of 2, so at XPos 10 the rectangle runs from 8 to 12.
  const float halfX = (actor.StaticBoxMax.x - actor.StaticBoxMin.x) / 2.0f;
  const float halfZ = (actor.StaticBoxMax.z - actor.StaticBoxMin.z) / 2.0f;
  minX = actor.XPos - halfX, maxX = actor.XPos + halfX;
  minZ = actor.ZPos - halfZ, maxZ = actor.ZPos + halfZ;
}

using Kind = velmor::world::FieldKind;
using Z = VelmorTriggerZone;

// The zone's element, in the order it is written (the base attributes follow). Flags read 1 only
// for "True".
const velmor::world::Field<VelmorTriggerZone> kZoneFields[] = {
    {"TriggerName", &Z::Name, Kind::kName},
    {"Triggered", &Z::Triggered, Kind::kTrueFalse},
    {"DoNotDestroy", &Z::DoNotDestroy, Kind::kTrueFalse},
    {"RepeatTrigger", &Z::RepeatTrigger, Kind::kTrueElseFalse},
    {"OnUseCutsceneName", &Z::OnUseCutsceneName, Kind::kPath},
    {"Cutscene", &Z::Cutscene, Kind::kTrueElseFalse},
    {"XScale", &Z::XScale, Kind::kFloat},
    {"YScale", &Z::YScale, Kind::kFloat},
    {"ZScale", &Z::ZScale, Kind::kFloat},
    {"Enabled", &Z::Enabled, Kind::kTrueFalse},
};

}  // namespace

VelmorTriggerZone::VelmorTriggerZone() {
  // Named with its class because virtual dispatch in a constructor stops at this class anyway.
  VelmorTriggerZone::SetObjectType();
}

int VelmorTriggerZone::SetObjectType() {
  ObjectType = OBJECTTYPE_TRIGGERZONE;
  return 0;
}

// Held weakly, so remembering the last soldier does not keep it alive; lock it and check for null
// before use.
std::weak_ptr<VelmorActor>& VelmorTriggerZone::LastTriggeredActor() {
  static std::weak_ptr<VelmorActor> actor;
  return actor;
}

// The stored scale is what the overlap tests read; the box merely shows it, so a zone without a
// box works the same.
int VelmorTriggerZone::SetScale(float x, float y, float z) {
  XScale = x, YScale = y, ZScale = z;
  if (BaseMesh) BaseMesh->SetScale(x, y, z);
  return 0;
}

int VelmorTriggerZone::GetScale(float& x, float& y, float& z) {
  x = XScale, y = YScale, z = ZScale;
  return 0;
}

// ---- Lifecycle ----

int VelmorTriggerZone::Instantiate(int flag) {
  if (Instantiated) return 0;
  // Set before the box is made, so a zone instantiated without a scene counts as done and a later
  // call does not try again.
  Instantiated = 1;
  return InstantiateMeshes(flag);
}

int VelmorTriggerZone::InstantiateMeshes(int /*flag*/) {
  // Having no box is not an error here: the result is 0 either way.
  if (!MakeMarkerBox()) return 0;
  // MakeMarkerBox leaves a unit box unplaced, so the stored scale and position are applied now.
  BaseMesh->SetScale(XScale, YScale, ZScale);
  ForcePositionUpdate();
  return 0;
}

// Both arguments are ignored; the caller gets a new zone with default values.
std::shared_ptr<VelmorTriggerZone> VelmorTriggerZone::LoadFromLibrary(
    const std::string& /*category*/, const std::string& /*name*/) {
  return std::make_shared<VelmorTriggerZone>();
}

std::shared_ptr<VelmorTriggerZone> VelmorTriggerZone::Clone(int flag) {
  auto copy = std::make_shared<VelmorTriggerZone>();
  copy->DevModeEnabled = DevModeEnabled;
  copy->Name = Name;
  copy->XPos = XPos, copy->YPos = YPos, copy->ZPos = ZPos;
  copy->XOrientation = XOrientation, copy->YOrientation = YOrientation;
  copy->ZOrientation = ZOrientation, copy->WOrientation = WOrientation;
  copy->Enabled = Enabled;
  copy->Triggered = Triggered;
  copy->DoNotDestroy = DoNotDestroy;
  copy->Cutscene = Cutscene;
  copy->OnUseCutsceneName = OnUseCutsceneName;
  copy->XScale = XScale, copy->YScale = YScale, copy->ZScale = ZScale;
  // Comes after the copying because instantiation sizes and places the box from the copy's own
  // fields. With any other flag, or from a zone not instantiated, the copy has no box yet.
  if (flag == 0 && Instantiated) {
    copy->Instantiate(0);
    CopyMarkerVisibility(*copy);
  }
  return copy;
}

// ---- Files ----

int VelmorTriggerZone::SaveToNode(xmlNode* element) {
  velmor::world::SaveFields(element, *this, kZoneFields);
  return 0;
}

// Uses the same table as SaveToNode, so an attribute added there is both read and written.
std::shared_ptr<VelmorTriggerZone> VelmorTriggerZone::CreateFromNode(xmlNode* element) {
  return velmor::world::NewFromFields(element, "trigger zone", kZoneFields);
}

int VelmorTriggerZone::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X(kRootName), nullptr);
  // A node from xmlNewDocNode is not yet part of the tree; making it the root hands it to the
  // document, which then frees it.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // Any failure code from the save becomes -1.
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

// ---- Zones and actors ----

int VelmorTriggerZone::RectanglesOverlap(float aMinX, float aMinZ, float aMaxX, float aMaxZ,
                                         float bMinX, float bMinZ, float bMaxX, float bMaxZ) {
  // Touching edges count as overlap: x ranges 0 to 2 and 2 to 4 meet, since 2 >= 2 and 0 <= 4.
  // Both axes must overlap.
  return aMaxX >= bMinX && aMinX <= bMaxX && aMaxZ >= bMinZ && aMinZ <= bMaxZ ? 1 : 0;
}

// The position is the centre and the scale the full width: XPos 10 with XScale 4 spans 8 to 12.
void VelmorTriggerZone::Rectangle(float& minX, float& minZ, float& maxX, float& maxZ) const {
  minX = XPos - XScale / 2.0f;
  minZ = ZPos - ZScale / 2.0f;
  maxX = XPos + XScale / 2.0f;
  maxZ = ZPos + ZScale / 2.0f;
}

// A zone that has fired stays active only with RepeatTrigger 1; a disabled one is never active.
int VelmorTriggerZone::IsActive() const {
  return Enabled == 1 && (Triggered == 0 || RepeatTrigger == 1) ? 1 : 0;
}

namespace {

// The first active zone of the level whose rectangle overlaps the given one.
std::shared_ptr<VelmorTriggerZone> FirstActiveZoneOver(const std::shared_ptr<VelmorLevel>& level,
                                                       float minX, float minZ, float maxX,
                                                       float maxZ) {
  if (!level) return nullptr;
  for (const auto& [name, object] : level->ObjectList) {
    // The list holds objects of other classes too; the cast gives null for them and they are
    // skipped.
    auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(object);
    if (!zone || zone->IsActive() != 1) continue;
    // Where zones overlap, the first in the list's order wins. Returning at once also ends the
    // iteration before a caller destroys the zone.
    if (zone->ActorRectangleOverlaps(minX, minZ, maxX, maxZ)) return zone;
  }
  return nullptr;
}

}  // namespace

bool VelmorTriggerZone::ActorRectangleOverlaps(float minX, float minZ, float maxX,
                                               float maxZ) const {
  float zMinX = 0, zMinZ = 0, zMaxX = 0, zMaxZ = 0;
  Rectangle(zMinX, zMinZ, zMaxX, zMaxZ);
  return RectanglesOverlap(minX, minZ, maxX, maxZ, zMinX, zMinZ, zMaxX, zMaxZ) == 1;
}

// Tests a place the soldier has not reached: the box gives only the size, centred on `position`.
// Nothing is fired.
int VelmorTriggerZone::ActorWouldBeInAnyActiveZones(VelmorActor& actor, const cTV_3DVECTOR& boxMin,
                                                    const cTV_3DVECTOR& boxMax,
                                                    const cTV_3DVECTOR& position) {
  if (actor.Team != kTeamGoodies) return 0;
  const float halfX = (boxMax.x - boxMin.x) / 2.0f;
  const float halfZ = (boxMax.z - boxMin.z) / 2.0f;
  return FirstActiveZoneOver(actor.LevelOrCurrent(), position.x - halfX, position.z - halfZ,
                             position.x + halfX, position.z + halfZ)
             ? 1
             : 0;
}

int VelmorTriggerZone::ActorInAnyActiveZones(VelmorActor& actor) {
  if (actor.Team != kTeamGoodies) return 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  CurrentRectangle(actor, minX, minZ, maxX, maxZ);
  return FirstActiveZoneOver(actor.LevelOrCurrent(), minX, minZ, maxX, maxZ) ? 1 : 0;
}

// Asks about this zone alone, whatever the soldier's team and whether or not the zone is active.
int VelmorTriggerZone::ActorIsIn(VelmorActor& actor) {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  CurrentRectangle(actor, minX, minZ, maxX, maxZ);
  return ActorRectangleOverlaps(minX, minZ, maxX, maxZ) ? 1 : 0;
}

// Fires at most one zone per call and returns 1 if it did. The local shared_ptr keeps the zone
// valid to the end, even if its event or Destroy takes it out of the level.
int VelmorTriggerZone::ProcessActorZones(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor || actor->Team != kTeamGoodies) return 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  CurrentRectangle(*actor, minX, minZ, maxX, maxZ);
  const std::shared_ptr<VelmorTriggerZone> zone =
      FirstActiveZoneOver(actor->LevelOrCurrent(), minX, minZ, maxX, maxZ);
  if (!zone) return 0;
  LastTriggeredActor() = actor;
  // Marked before the event runs, so a check made during the event finds a zone without
  // RepeatTrigger already spent.
  zone->Triggered = 1;
  if (!zone->OnUseEventName.empty()) {
    // Cutscenes the function asks for wait for the walk's queue to finish.
    velmor::turnservices::StartPendAllCutscenes(0);
    zone->RunEvent(zone->OnUseEventName);
    // Closes the pending begun above; the two calls must stay paired around the event.
    velmor::turnservices::EndPendAllCutscenes();
  }
  // Independent of the event: a zone can have either, both or neither.
  if (zone->Cutscene == 1 && !zone->OnUseCutsceneName.empty()) {
    VelmorActorActionQueue::SetPendingCutscene(zone->OnUseCutsceneName);
  }
  // With DoNotDestroy 1 and no repeat, the zone stays in the level but its Triggered flag keeps it
  // inactive.
  if (zone->RepeatTrigger != 1 && zone->DoNotDestroy != 1) zone->Destroy();
  return 1;
}
