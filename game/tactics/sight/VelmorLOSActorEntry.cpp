/*
 * Turns one team-table entry into XML attributes and back, so that what a team sees or remembers
 * of a soldier survives a save. The soldier itself is stored only by name and looked up in the
 * current level on reading, so that level must already hold its soldiers. Counts, flags and the
 * last seen place are restored as written, without a new sight calculation.
 */
#include "game/tactics/sight/VelmorLOSActorEntry.h"

#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace xml = velmor::xml;

namespace {

// CreateFromNode compares with this exact "True", so the spelling must stay the same on both
// sides; any nonzero value, such as 2, comes back as 1.
const char* Flag(int value) {
  return value ? "True" : "False";
}

float FloatOf(const _xmlNode* e, const char* name) {
  return velmor::world::AttributeReader::Quiet(e).Float(name, 0.0f, false);
}
// Where the remembered soldier was last seen: within the world's bounds, as every place read is.
float CoordinateOf(const _xmlNode* e, const char* name) {
  return velmor::world::AttributeReader::Quiet(e).Coordinate(name, 0.0f, false);
}

}  // namespace

int VelmorLOSActorEntry::SaveToNode(velmor::xml::XmlElementText& node) const {
  // The entry holds its soldier weakly, so the lock keeps it alive while its name is read; one
  // already gone is written without a name.
  const std::shared_ptr<VelmorActor> actor = Actor.lock();
  node.Set("WasVisible", Flag(WasVisible))
      .Set("WasUnseen", Flag(WasUnseen))
      .SetInt("NumberOfActors", NumberOfActors)
      .SetInt("NumberOfUnseenActors", NumberOfUnseenActors)
      .Set("Actor", actor ? actor->Name : std::string())
      .SetFloat("UnseenPosX", UnseenPos.x)
      .SetFloat("UnseenPosY", UnseenPos.y)
      .SetFloat("UnseenPosZ", UnseenPos.z)
      .SetFloat("UnseenQuatX", UnseenQuat.x)
      .SetFloat("UnseenQuatY", UnseenQuat.y)
      .SetFloat("UnseenQuatZ", UnseenQuat.z)
      .SetFloat("UnseenQuatW", UnseenQuat.w);
  return 0;
}

std::shared_ptr<VelmorLOSActorEntry> VelmorLOSActorEntry::CreateFromNode(const _xmlNode* node) {
  const std::string name = xml::Attribute(node, "Actor");
  const auto& level = VelmorGame::CurrentLevel;
  std::shared_ptr<VelmorActor> actor = level ? level->GetActor(name) : nullptr;
  // The null must not be filed in a team table: AddTeamVisibleActor dereferences whatever entry it
  // finds under a name.
  if (!actor) {
    TDebugger::DebugLog("LOS failed to find actor:" + name, 1);
    return nullptr;
  }
  auto entry = New();
  entry->WasVisible = xml::Attribute(node, "WasVisible") == "True" ? 1 : 0;
  entry->WasUnseen = xml::Attribute(node, "WasUnseen") == "True" ? 1 : 0;
  // These counts must agree with the soldiers' own lists: with 2 here, two team members must hold
  // the soldier in VisibleActors, or CheckTeamVisibilityVersusUnitVisibility returns 0.
  entry->NumberOfActors = velmor::ParseIntPrefix(xml::Attribute(node, "NumberOfActors"));
  entry->NumberOfUnseenActors =
      velmor::ParseIntPrefix(xml::Attribute(node, "NumberOfUnseenActors"));
  entry->Actor = actor;
  entry->UnseenPos = {CoordinateOf(node, "UnseenPosX"), CoordinateOf(node, "UnseenPosY"),
                      CoordinateOf(node, "UnseenPosZ")};
  // The values are placed by position, so the order x, y, z, w matters.
  entry->UnseenQuat = {FloatOf(node, "UnseenQuatX"), FloatOf(node, "UnseenQuatY"),
                       FloatOf(node, "UnseenQuatZ"), FloatOf(node, "UnseenQuatW")};
  return entry;
}
