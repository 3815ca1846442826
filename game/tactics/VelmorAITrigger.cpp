/*
 * Records noises and injuries on a level as triggers that can be queried once the turn has ended.
 * A new trigger enters two lists of the current turn, the common one and that of its kind; EndTurn
 * moves them to the old lists, which are what the noise and injury queries read. SaveAll writes
 * both generations and LoadAll adds them back, which needs the current level's grid and actors in
 * place, since tiles and actors are stored by number and name. Actor AI information is instead
 * loaded in two steps: names and numbers first, the objects later through Instantiate.
 */
#include "game/tactics/VelmorAITrigger.h"

#include <libxml/tree.h>

#include <cmath>
#include <limits>

#include "engine/files/DataFiles.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace xml = velmor::xml;
using velmor::xml::XmlElementText;

namespace {

// A trigger is shared between a common list and the list of its kind, so whatever adds, moves or
// clears one has to treat the other alike. Otherwise the queries, which read the kind lists, and
// SaveAll, which reads the common ones, would disagree.
struct Lists {
  VelmorAITriggerManager::List all, sound, injury, oldAll, oldSound, oldInjury;
};

// Built at the first call, so code that runs during static initialisation can use the lists
// whatever the order of the source files.
Lists& TheLists() {
  static Lists lists;
  return lists;
}

// Assigns empty lists into the existing object, so references handed out by the manager's list
// getters stay valid across a reset.
velmor::ClassStateReset g_reset("VelmorAITriggerManager", velmor::StateLayer::Game,
                                [] { TheLists() = Lists{}; });

float FloatOf(const xmlNode* e, const char* name) {
  return static_cast<float>(velmor::ParseDoublePrefix(xml::Attribute(e, name)));
}

// Null without a level or when the level has no path system. The pointer does not keep the grid
// alive, so it is for use within one call and not for storing.
VelmorPathSystem* CurrentGrid() {
  const auto& level = VelmorGame::CurrentLevel;
  return level ? level->PathSystem.get() : nullptr;
}

// The tile of a location, without moving the location: the look-up snaps its copy.
std::shared_ptr<VelmorPathNode> TileOf(const cTV_3DVECTOR& location) {
  VelmorPathSystem* grid = CurrentGrid();
  if (!grid) return nullptr;
  float x = location.x, y = location.y, z = location.z;
  return grid->FindNode(x, y, z, 0);
}

// Finds the nearest trigger that affects the actor and lies strictly farther away than "above".
// With distances 3, 5, 5 and 9, an "above" of 3 gives the first listed 5, and an "above" of 5
// gives 9: triggers equally far away count as one step. Null when nothing qualifies.
std::shared_ptr<VelmorAITrigger> Nearest(const VelmorAITriggerManager::List& list,
                                         VelmorActor& actor, float above) {
  std::shared_ptr<VelmorAITrigger> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& trigger : list) {
    if (!trigger->AffectsActor(actor)) continue;
    const float d = trigger->GetDistanceToActor(actor);
    if (d > above && d < bestDistance) {
      best = trigger;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// ---- Triggers ----

float VelmorAITrigger::DistanceSquaredTo(VelmorActor& actor) {
  float x = 0, y = 0, z = 0;
  actor.GetPosition(x, y, z);
  // Height is left out: a trigger straight above or below the actor is at distance 0. The square
  // is enough for the range tests, which compare it with RadiusSquared and so need no root.
  return (x - Location.x) * (x - Location.x) + (z - Location.z) * (z - Location.z);
}

float VelmorAITrigger::GetDistanceToActor(VelmorActor& actor) {
  return std::sqrt(DistanceSquaredTo(actor));
}

int VelmorAITrigger::GetDirectionFromActor(VelmorActor& actor) {
  float x = 0, y = 0, z = 0;
  actor.GetPosition(x, y, z);
  return VelmorPathSystem::DirectionFromTo(x, z, Location.x, Location.z);
}

// Writes the attributes shared by both kinds; "type" is the text by which the manager's
// CreateFromNode picks the class again. Radius2 is stored beside Radius because LoadCommon reads
// it back and does not work it out.
void VelmorAITrigger::SaveCommon(XmlElementText& e, const char* type) {
  e.Set("Type", type)
      .SetFloat("XPos", Location.x)
      .SetFloat("YPos", Location.y)
      .SetFloat("ZPos", Location.z)
      .SetInt("MapX", PathNode ? PathNode->MapX : 0)
      .SetInt("MapZ", PathNode ? PathNode->MapZ : 0)
      .SetFloat("Radius", Radius)
      .SetFloat("Radius2", RadiusSquared);
}

// Returns false when the tile cannot be found, which includes having no level or grid at all.
// Location is already filled in by then but the radii are not, so the caller has to drop the
// trigger.
bool VelmorAITrigger::LoadCommon(const xmlNode* e) {
  Location = {FloatOf(e, "XPos"), FloatOf(e, "YPos"), FloatOf(e, "ZPos")};
  const int mapX = velmor::ParseIntPrefix(xml::Attribute(e, "MapX"));
  const int mapZ = velmor::ParseIntPrefix(xml::Attribute(e, "MapZ"));
  VelmorPathSystem* grid = CurrentGrid();
  PathNode = grid ? grid->GetNode(mapX, mapZ) : nullptr;
  if (!PathNode) {
    TDebugger::DebugLog("**Warning** - AITriggers.xml line " + std::to_string(xmlGetLineNo(e)) +
                            ": tile " + std::to_string(mapX) + "," + std::to_string(mapZ) +
                            " is not on the level's grid; trigger skipped",
                        1);
    return false;
  }
  Radius = FloatOf(e, "Radius");
  RadiusSquared = FloatOf(e, "Radius2");
  return true;
}

float VelmorSoundAITrigger::GetUrgency(VelmorActor& actor) {
  const float d2 = DistanceSquaredTo(actor);
  const float reach = RadiusSquared * actor.HearingSkill;
  return d2 > reach ? 0.0f : d2 * Volume / reach;
}

// Two tests, both eased by a higher HearingSkill. With skill 0.25 the volume has to be at least
// 0.75, and a Radius of 10 (squared 100) shrinks to 25, that is 5 units: the skill scales the
// squared radius, so the distance goes with its root. The result is exactly 0 or 1, which
// CountSuspiciousNoises relies on to add them up.
int VelmorSoundAITrigger::AffectsActor(VelmorActor& actor) {
  return Volume >= 1.0f - actor.HearingSkill &&
                 DistanceSquaredTo(actor) <= RadiusSquared * actor.HearingSkill
             ? 1
             : 0;
}

int VelmorSoundAITrigger::SaveToNode(XmlElementText& e) {
  SaveCommon(e, "Sound");
  e.SetFloat("Volume", Volume);
  return 0;
}

// Builds the trigger without listing it; the two callers below choose the generation. Null when
// LoadCommon refuses the element.
std::shared_ptr<VelmorSoundAITrigger> VelmorSoundAITrigger::CreateFromNode(const xmlNode* e) {
  auto trigger = std::make_shared<VelmorSoundAITrigger>();
  if (!trigger->LoadCommon(e)) return nullptr;
  trigger->Volume = FloatOf(e, "Volume");
  return trigger;
}

std::shared_ptr<VelmorSoundAITrigger> VelmorSoundAITrigger::CreateNewFromNode(const xmlNode* e) {
  auto trigger = CreateFromNode(e);
  if (trigger) {
    TheLists().sound.push_front(trigger);
    TheLists().all.push_front(trigger);
  }
  return trigger;
}

std::shared_ptr<VelmorSoundAITrigger> VelmorSoundAITrigger::CreateOldFromNode(const xmlNode* e) {
  auto trigger = CreateFromNode(e);
  if (trigger) {
    TheLists().oldSound.push_front(trigger);
    TheLists().oldAll.push_front(trigger);
  }
  return trigger;
}

// Only the injured actor itself is affected, compared by identity; the radius plays no part. A
// trigger without a subject matches nobody.
int VelmorActorInjuredAITrigger::AffectsActor(VelmorActor& actor) {
  return &actor == Subject.get() ? 1 : 0;
}

int VelmorActorInjuredAITrigger::SaveToNode(XmlElementText& e) {
  SaveCommon(e, "ActorInjured");
  e.Set("SubjectName", Subject ? Subject->getName() : std::string());
  // Left out when nobody is known to have caused the injury; loading takes the empty name as no
  // perpetrator and looks nobody up.
  if (Perpetrator) e.Set("PerpetratorName", Perpetrator->getName());
  e.SetFloat("Severity", Severity);
  return 0;
}

// Names are turned into actors at once, so the level's actors have to exist before this runs.
// Without a level, LoadCommon has already refused the element.
std::shared_ptr<VelmorActorInjuredAITrigger> VelmorActorInjuredAITrigger::CreateFromNode(
    const xmlNode* e) {
  auto trigger = std::make_shared<VelmorActorInjuredAITrigger>();
  if (!trigger->LoadCommon(e)) return nullptr;
  const auto& level = VelmorGame::CurrentLevel;
  if (level) {
    trigger->Subject = level->GetActor(xml::Attribute(e, "SubjectName"));
    const std::string perpetrator = xml::Attribute(e, "PerpetratorName");
    if (!perpetrator.empty()) trigger->Perpetrator = level->GetActor(perpetrator);
  }
  trigger->Severity = FloatOf(e, "Severity");
  return trigger;
}

// Stricter than the sound version: a trigger that was read but is no longer valid is dropped too,
// and the caller gets null with nothing listed.
std::shared_ptr<VelmorActorInjuredAITrigger> VelmorActorInjuredAITrigger::CreateNewFromNode(
    const xmlNode* e) {
  auto trigger = CreateFromNode(e);
  if (!trigger || trigger->IsStillValid() != 1) return nullptr;
  TheLists().injury.push_front(trigger);
  TheLists().all.push_front(trigger);
  return trigger;
}

std::shared_ptr<VelmorActorInjuredAITrigger> VelmorActorInjuredAITrigger::CreateOldFromNode(
    const xmlNode* e) {
  auto trigger = CreateFromNode(e);
  if (trigger) {
    TheLists().oldInjury.push_front(trigger);
    TheLists().oldAll.push_front(trigger);
  }
  return trigger;
}

// ---- Manager ----

VelmorAITriggerManager::List& VelmorAITriggerManager::AllTriggers() {
  // This and the getters below give the live list, not a copy. Adding or removing here changes
  // this one list and leaves its counterpart by kind or generation untouched.
  return TheLists().all;
}
VelmorAITriggerManager::List& VelmorAITriggerManager::SoundTriggers() {
  return TheLists().sound;
}
VelmorAITriggerManager::List& VelmorAITriggerManager::OldAllTriggers() {
  return TheLists().oldAll;
}
VelmorAITriggerManager::List& VelmorAITriggerManager::OldSoundTriggers() {
  return TheLists().oldSound;
}
VelmorAITriggerManager::List& VelmorAITriggerManager::OldInjuryTriggers() {
  return TheLists().oldInjury;
}

std::shared_ptr<VelmorSoundAITrigger> VelmorAITriggerManager::CreateSoundTrigger(
    float x, float y, float z, const std::shared_ptr<VelmorPathNode>& node, float radius,
    float volume) {
  // A trigger without a tile is refused and nothing is listed, because saving stores the tile's
  // numbers and loading needs them to find it again.
  if (!node) return nullptr;
  auto trigger = std::make_shared<VelmorSoundAITrigger>();
  trigger->Location = {x, y, z};
  trigger->PathNode = node;
  trigger->Radius = radius;
  // Kept ready for the range tests, which work on squared distances: a radius of 10 is compared as
  // 100.
  trigger->RadiusSquared = radius * radius;
  trigger->Volume = volume;
  TheLists().all.push_front(trigger);
  TheLists().sound.push_front(trigger);
  return trigger;
}

std::shared_ptr<VelmorActorInjuredAITrigger> VelmorAITriggerManager::CreateActorInjuredTrigger(
    float x, float y, float z, const std::shared_ptr<VelmorPathNode>& node, float radius,
    const std::shared_ptr<VelmorActor>& subject, int damage, int hitPointsBefore,
    const std::shared_ptr<VelmorActor>& perpetrator) {
  if (!node) return nullptr;
  auto trigger = std::make_shared<VelmorActorInjuredAITrigger>();
  trigger->Location = {x, y, z};
  trigger->PathNode = node;
  trigger->Radius = radius;
  trigger->RadiusSquared = radius * radius;
  trigger->Subject = subject;
  trigger->Perpetrator = perpetrator;
  // The share of the remaining hit points that was lost: 15 damage at 60 points gives 0.25, and 80
  // at 60 gives about 1.33, as nothing caps it. The casts matter, since integer division would
  // turn 15 / 60 into 0. hitPointsBefore has to be above zero.
  trigger->Severity = static_cast<float>(damage) / static_cast<float>(hitPointsBefore);
  TheLists().all.push_front(trigger);
  TheLists().injury.push_front(trigger);
  return trigger;
}

// The previous old triggers are dropped here, so a trigger can be queried from the end of its own
// turn until the next call.
int VelmorAITriggerManager::EndTurn() {
  Lists& l = TheLists();
  l.oldAll = std::move(l.all);
  l.oldSound = std::move(l.sound);
  l.oldInjury = std::move(l.injury);
  // A list that was moved from is not promised to be empty, so each is cleared before the new turn
  // adds to it.
  l.all.clear();
  l.sound.clear();
  l.injury.clear();
  return 0;
}

int VelmorAITriggerManager::ClearAll() {
  Lists& l = TheLists();
  l.all.clear();
  l.sound.clear();
  l.injury.clear();
  return EmptyQueue();
}

// Forgets the old generation alone; triggers of the current turn stay and still become old at the
// next EndTurn.
int VelmorAITriggerManager::EmptyQueue() {
  Lists& l = TheLists();
  l.oldAll.clear();
  l.oldSound.clear();
  l.oldInjury.clear();
  return 0;
}

int VelmorAITriggerManager::CountSuspiciousNoises(VelmorActor& actor) {
  int count = 0;
  for (const auto& trigger : TheLists().oldSound) count += trigger->AffectsActor(actor);
  return count;
}

// Goes by list order and measures no distance. CreateSoundTrigger adds at the front, so of two
// noises made in one turn the later is met first.
std::shared_ptr<VelmorAITrigger> VelmorAITriggerManager::GetMostRecentNoise(VelmorActor& actor) {
  for (const auto& trigger : TheLists().oldSound) {
    if (trigger->AffectsActor(actor)) return trigger;
  }
  return nullptr;
}

std::shared_ptr<VelmorAITrigger> VelmorAITriggerManager::GetNearestNoise(VelmorActor& actor) {
  // Minus infinity as the lower bound lets a noise at distance 0, right where the actor stands,
  // count as well.
  return Nearest(TheLists().oldSound, actor, -std::numeric_limits<float>::infinity());
}

// Steps outwards from a noise found earlier. Its distance is measured afresh from where the actor
// is now, so the actor should not move between steps, or noises may be repeated or passed over.
// The strict comparison in Nearest keeps the given trigger from being returned again.
std::shared_ptr<VelmorAITrigger> VelmorAITriggerManager::GetNextNearestNoise(
    VelmorActor& actor, const std::shared_ptr<VelmorAITrigger>& trigger) {
  if (!trigger) return nullptr;
  return Nearest(TheLists().oldSound, actor, trigger->GetDistanceToActor(actor));
}

std::shared_ptr<VelmorAITrigger> VelmorAITriggerManager::GetNearestInjury(VelmorActor& actor) {
  return Nearest(TheLists().oldInjury, actor, -std::numeric_limits<float>::infinity());
}

// Looks up the tile under the injury's recorded Location, and does not use the perpetrator's
// position. Null, with a log line, when no old injury has this actor as its subject; also null
// when there is no grid.
std::shared_ptr<VelmorPathNode> VelmorAITriggerManager::GetUnexpectedAttackNode(
    VelmorActor& actor) {
  auto injury = GetNearestInjury(actor);
  if (!injury) {
    TDebugger::DebugLog("No Injuries Affect This Actor!", 1);
    return nullptr;
  }
  return TileOf(injury->Location);
}

int VelmorAITriggerManager::GetUnexpectedAttackDirection(VelmorActor& actor) {
  auto injury = GetNearestInjury(actor);
  if (!injury) {
    TDebugger::DebugLog("No Injuries Affect This Actor!", 1);
    return 0;
  }
  return injury->GetDirectionFromActor(actor);
}

int VelmorAITriggerManager::GetSuspiciousNoiseDirection(
    const std::shared_ptr<VelmorAITrigger>& trigger, VelmorActor& actor) {
  if (!trigger) {
    TDebugger::DebugLog("GetSuspiciousNoiseDirection:Nil Trigger", 1);
    return 0;
  }
  return trigger->GetDirectionFromActor(actor);
}

std::shared_ptr<VelmorPathNode> VelmorAITriggerManager::GetSuspiciousNoiseNode(
    const std::shared_ptr<VelmorAITrigger>& trigger) {
  if (!trigger) {
    TDebugger::DebugLog("GetSuspiciousNoiseNode:Nil Trigger", 1);
    return nullptr;
  }
  return TileOf(trigger->Location);
}

std::shared_ptr<VelmorPathNode> VelmorAITriggerManager::GetActorInjuredNode(
    const std::shared_ptr<VelmorAITrigger>& trigger) {
  if (!trigger) {
    TDebugger::DebugLog("GetActorInjuredNode:NilTrigger");
    return nullptr;
  }
  return TileOf(trigger->Location);
}

// The folder has to end with its separator, since the file name is simply appended: "a/b/" gives
// "a/b/AITriggers.xml", but "a/b" would give "a/bAITriggers.xml". Returns -1 when the file cannot
// be written.
int VelmorAITriggerManager::SaveAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  if (datafiles::GetFileType(folder) != datafiles::kFolder) datafiles::CreateFolder(folder);
  XmlElementText root{"VelmorAITriggers", {}, {}};
  // The common lists are enough: the element's name keeps the generation and its Type the kind,
  // from which loading fills the kind lists again. Triggers that are no longer valid are left out.
  for (const auto& trigger : TheLists().all) {
    if (trigger->IsStillValid() == 1) trigger->SaveToNode(root.Add("NewTrigger"));
  }
  for (const auto& trigger : TheLists().oldAll) {
    if (trigger->IsStillValid() == 1) trigger->SaveToNode(root.Add("Trigger"));
  }
  return velmor::tactics::WriteFileReplacing(folder + "AITriggers.xml",
                                             velmor::xml::RenderDocument(root))
             ? 0
             : -1;
}

// Adds to what the lists already hold, so a caller that wants the file's triggers alone has to
// call ClearAll first. The result is 0 in every case, including a missing file or one that cannot
// be parsed.
int VelmorAITriggerManager::LoadAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  const std::string file = folder + "AITriggers.xml";
  if (datafiles::GetFileType(file) != datafiles::kFile) return 0;
  const velmor::XmlDocument doc = datafiles::ParseXml(file);
  if (doc) CreateFromNode(doc.Root());
  return 0;
}

// The creators list their triggers themselves, so their results are not needed here, and one
// refused trigger does not stop the rest. Elements with another name or Type are passed over.
int VelmorAITriggerManager::CreateFromNode(const xmlNode* root) {
  for (const xmlNode* e : xml::ChildElements(root)) {
    const std::string type = xml::Attribute(e, "Type");
    if (xml::IsElement(e, "NewTrigger")) {
      if (type == "Sound") {
        VelmorSoundAITrigger::CreateNewFromNode(e);
      } else if (type == "ActorInjured") {
        VelmorActorInjuredAITrigger::CreateNewFromNode(e);
      }
    } else if (xml::IsElement(e, "Trigger")) {
      if (type == "Sound") {
        VelmorSoundAITrigger::CreateOldFromNode(e);
      } else if (type == "ActorInjured") {
        VelmorActorInjuredAITrigger::CreateOldFromNode(e);
      }
    }
  }
  return 0;
}

// ---- Actor AI info ----

int VelmorActorAIInfo::SetProtectActor(const std::shared_ptr<VelmorActor>& actor) {
  // Sets the object alone, not the stored name or its "present" mark. Saving follows the object,
  // but a later Instantiate on loaded information looks the stored name up again and replaces it.
  ProtectActor = actor;
  return 0;
}

int VelmorActorAIInfo::SetReachPointNode(const std::shared_ptr<VelmorPathNode>& node) {
  ReachPointNode = node;
  return 0;
}

namespace {

// The AI information's attributes: the protected soldier's name, and the reach point's tile by its
// two numbers (the integer at the front of each text). Each part is written only when what it
// names is set, and read only when its first attribute is there, which marks it present.
using Info = VelmorActorAIInfo;
using Kind = velmor::world::FieldKind;
const velmor::world::Field<Info> kProtectFields[] = {
    {"ProtectActorName", &Info::ProtectActorName, Kind::kText},
};
const velmor::world::Field<Info> kReachFields[] = {
    {"ReachPointNodeMapX", &Info::ReachPointNodeMapX, Kind::kLeadingInt},
    {"ReachPointNodeMapZ", &Info::ReachPointNodeMapZ, Kind::kLeadingInt},
};

}  // namespace

// Writes from the objects, so loaded information has to go through Instantiate before it is saved;
// while an object is still null, its attributes are left out.
int VelmorActorAIInfo::SaveToNode(XmlElementText& e) const {
  // What the information points at now, not the names and numbers it was read with.
  VelmorActorAIInfo now;
  if (ProtectActor) {
    now.ProtectActorName = ProtectActor->getName();
    velmor::world::SaveFields(e, now, kProtectFields);
  }
  if (ReachPointNode) {
    now.ReachPointNodeMapX = ReachPointNode->MapX;
    now.ReachPointNodeMapZ = ReachPointNode->MapZ;
    velmor::world::SaveFields(e, now, kReachFields);
  }
  return 0;
}

// Needs no level: it keeps names and numbers and marks which parts were there, and Instantiate
// does the look-ups later.
std::shared_ptr<VelmorActorAIInfo> VelmorActorAIInfo::LoadFromNode(const xmlNode* e) {
  auto info = std::make_shared<VelmorActorAIInfo>();
  const auto reader = velmor::world::AttributeReader::Quiet(e);
  if (reader.Get(kProtectFields[0].attribute)) {
    velmor::world::LoadFields(reader, *info, kProtectFields);
    info->ProtectActorPresent = 1;
  }
  if (reader.Get(kReachFields[0].attribute)) {
    velmor::world::LoadFields(reader, *info, kReachFields);
    info->ReachPointNodePresent = 1;
  }
  return info;
}

// Call once the level's grid and actors exist. Without a level nothing changes and the marks stay
// set, so it can be called again. Without a grid the reach point is passed over, but the protected
// actor is still looked up.
int VelmorActorAIInfo::Instantiate(const std::shared_ptr<VelmorLevel>& level) {
  if (!level) return 0;
  if (ReachPointNodePresent == 1 && level->PathSystem) {
    ReachPointNode = level->PathSystem->GetNode(ReachPointNodeMapX, ReachPointNodeMapZ);
  }
  if (ProtectActorPresent == 1) ProtectActor = level->GetActor(ProtectActorName);
  return 0;
}
