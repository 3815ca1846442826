/*
 * Holds the tutorial's prohibition flags in one array indexed by Flag, and answers whether an
 * action is forbidden. Prohibit, Permit, their All forms and IsProhibited first ask
 * InTutorialLevel, while Stored, saving and loading reach the flags whatever the level. Attack
 * modes and stances are translated to a flag and then take the same path through IsProhibited. In
 * the XML file each flag is one attribute, named by kNames.
 */
#include "game/script/tutorial/VelmorTutorialFunctions.h"

#include <array>

#include "engine/files/DataFiles.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using F = VelmorTutorialFunctions;

// In the file's order, which is also the order of Flag.
constexpr std::array<const char*, F::FlagCount> kNames = {
    "MovementProhibited",       "TurningProhibited",      "InventoryProhibited",
    "UsingProhibited",          "AutoShotProhibited",     "AimedShotProhibited",
    "SnapShotProhibited",       "MeleeAttackProhibited",  "RunProhibited",
    "WalkProhibited",           "DuckProhibited",         "CrawlProhibited",
    "NextUnitProhibited",       "PreviousUnitProhibited", "PassiveAttackProhibited",
    "PassiveDefenseProhibited", "TurnEndProhibited"};

std::array<int, F::FlagCount>& Flags() {
  static std::array<int, F::FlagCount> flags{};
  return flags;
}

const velmor::ClassStateReset kFunctionsState("VelmorTutorialFunctions", velmor::StateLayer::Game,
                                              [] { Flags() = {}; });

// A Flag can be cast from any integer, so the range is checked before it indexes an array.
// FlagCount is the number of flags and not a flag itself.
bool ValidFlag(F::Flag flag) {
  return flag >= 0 && flag < F::FlagCount;
}

}  // namespace

const char* VelmorTutorialFunctions::Name(Flag flag) {
  return ValidFlag(flag) ? kNames[flag] : "";
}

int VelmorTutorialFunctions::Stored(Flag flag) {
  return ValidFlag(flag) ? Flags()[flag] : 0;
}

// With no level loaded the answer is 0, which also turns the Prohibit and Permit calls into
// no-ops.
int VelmorTutorialFunctions::InTutorialLevel() {
  const auto& level = VelmorGame::CurrentLevel;
  return level && level->Tutorial == 1 ? 1 : 0;
}

int VelmorTutorialFunctions::ProhibitAll() {
  if (InTutorialLevel() == 1) Flags().fill(1);
  return 0;
}

int VelmorTutorialFunctions::PermitAll() {
  if (InTutorialLevel() == 1) Flags().fill(0);
  return 0;
}

int VelmorTutorialFunctions::Prohibit(Flag flag) {
  if (InTutorialLevel() == 1 && ValidFlag(flag)) Flags()[flag] = 1;
  return 0;
}

int VelmorTutorialFunctions::Permit(Flag flag) {
  if (InTutorialLevel() == 1 && ValidFlag(flag)) Flags()[flag] = 0;
  return 0;
}

// Flags set in a tutorial stay stored when another level follows; they are masked here rather than
// cleared.
int VelmorTutorialFunctions::IsProhibited(Flag flag) {
  return InTutorialLevel() == 1 ? Stored(flag) : 0;
}

// The queries called here go through IsProhibited, so outside a tutorial level no mode is
// forbidden.
int VelmorTutorialFunctions::IsAttackModeProhibited(int attackMode) {
  switch (attackMode) {
    case VelmorGame::ATTACKMODE_AUTO:
      return IsAutoShotProhibited();
    case VelmorGame::ATTACKMODE_AIMED:
      return IsAimedShotProhibited();
    case VelmorGame::ATTACKMODE_SNAPSHOT:
      return IsSnapShotProhibited();
    case VelmorGame::ATTACKMODE_MELEE:
      return IsMeleeAttackProhibited();
    default:
      return 0;
  }
}

int VelmorTutorialFunctions::IsStanceProhibited(int stance) {
  // STANCE_STANDING 0, STANCE_DUCKED 1, STANCE_PRONE 2, STANCE_RUNNING 3.
  switch (stance) {
    // Standing is tied to the walk flag, so prohibiting walking also refuses the upright stance.
    case 0:
      return IsWalkProhibited();
    case 1:
      return IsDuckProhibited();
    case 2:
      return IsCrawlProhibited();
    case 3:
      return IsRunProhibited();
    default:
      return 0;
  }
}

int VelmorTutorialFunctions::SaveToNode(velmor::xml::XmlElementText& node) {
  for (int f = 0; f < FlagCount; ++f) node.SetInt(kNames[f], Flags()[f]);
  return 0;
}

// Does not ask for a tutorial level, so the flags can be restored whatever the current level is at
// that moment. A null node leaves them unchanged.
int VelmorTutorialFunctions::CreateFromNode(const xmlNode* node) {
  if (!node) return 0;
  for (int f = 0; f < FlagCount; ++f) {
    // The number is stored as it is read, without being narrowed to 0 or 1, and IsProhibited
    // returns it unchanged.
    Flags()[f] = velmor::ParseIntPrefix(velmor::xml::Attribute(node, kNames[f]));
  }
  return 0;
}

int VelmorTutorialFunctions::SaveAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  if (datafiles::GetFileType(folder) != datafiles::kFolder) datafiles::CreateFolder(folder);
  velmor::xml::XmlElementText root{"VelmorTutorialFunctions", {}, {}};
  SaveToNode(root);
  velmor::tactics::WriteFileReplacing(folder + "TutorialFunctions.xml",
                                      velmor::xml::RenderDocument(root));
  return 0;
}

int VelmorTutorialFunctions::LoadAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  const std::string file = folder + "TutorialFunctions.xml";
  // A missing file is no error: the flags keep the values they had.
  if (datafiles::GetFileType(file) != datafiles::kFile) return 0;
  const velmor::XmlDocument doc = datafiles::ParseXml(file);
  if (doc) CreateFromNode(doc.Root());
  return 0;
}
