// A modder's mistake in data, read as the game reads each kind of file: a mission, a level and the
// items it holds, the entity and actor libraries, a mod's descriptor and the settings. A misspelt
// attribute, a value that is not a number and a word outside its set each give one warning line
// that names the file, the element and the attribute, and what is read instead; the file still
// loads and the value reads as it always has.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/entities/VelmorEntityObjectLibrary.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

// The text with its first `from` made `to`.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
  // The text must contain `from`: when find fails, replace throws std::out_of_range, so a misspelt
  // swap stops the test instead of quietly leaving the data correct.
  return text.replace(text.find(from), from.size(), to);
}

// Every attribute of a level's root, so that only the case's own mistake is reported.
std::string LevelRoot(const std::string& mistake, const std::string& items = "") {
  // The tag is left open here; the colours and the case's own attribute are added before it is
  // closed.
  std::string root =
      "<VelmorLevel Name=\"Yard\" Tutorial=\"False\" WeatherPSCategory=\"\" "
      "WeatherPSName=\"\" MaxMapHeight=\"12\" Compiled=\"False\" "
      "LightmapsCompiled=\"False\" PathSystemCompiled=\"False\"";
  // These all get 0.5, which is also what the AmbientRed case expects to read back.
  for (const char* colour :
       {"AmbientRed",     "AmbientGreen",   "AmbientBlue",   "GroundRed",  "GroundGreen",
        "GroundBlue",     "SkyRed",         "SkyGreen",      "SkyBlue",    "DirLight1Red",
        "DirLight1Green", "DirLight1Blue",  "DirLight1X",    "DirLight1Y", "DirLight1Z",
        "DirLight2Red",   "DirLight2Green", "DirLight2Blue", "DirLight2X", "DirLight2Y",
        "DirLight2Z",     "WindVectorX",    "WindVectorY",   "WindVectorZ"}) {
    // The equals sign makes this a match on the whole end of the name. SkyRed="blue" holds
    // "SkyRed=", so the usual SkyRed is left out and the element does not carry the attribute
    // twice. AmbientRedd="1" does not hold "AmbientRed=", so the correct AmbientRed is still
    // written beside the misspelt one.
    if (mistake.find(std::string(colour) + "=") == std::string::npos) {
      root += std::string(" ") + colour + "=\"0.5\"";
    }
  }
  // The case's attribute replaces the one above of its name.
  if (mistake.starts_with("Tutorial=")) root = Swap(root, "Tutorial=\"False\" ", "");
  return root + " " + mistake + ">\n" + items + "</VelmorLevel>\n";
}

// A level holding one rifle on the ground, with the case's mistake in the rifle's element.
std::string LevelWithRifle(const std::string& mistake) {
  return LevelRoot(
      "",
      "  <LevelItem>\n    <VelmorEntity>\n"
      "      <Object EntityName=\"Rifle\" EntityType=\"Weapon\" WeaponType=\"Firearm\" "
      "FirearmType=\"Rifle\" MinimumDamage=\"10\" MaximumDamage=\"18\" " +
          mistake +
          " XPosition=\"1\" YPosition=\"0\" ZPosition=\"1\" XOrientation=\"0\" "
          "YOrientation=\"0\" ZOrientation=\"0\" WOrientation=\"1\" XScale=\"1\" "
          "YScale=\"1\" ZScale=\"1\"/>\n"
          "    </VelmorEntity>\n  </LevelItem>\n");
}

std::string EntityLibrary(const std::string& mistake) {
  return "<EntityLibrary>\n<VelmorEntity LibraryCategory=\"\\Weapons\\\" LibraryName=\"Rifle\" "
         "EntityName=\"Rifle\" EntityType=\"Weapon\" WeaponType=\"Firearm\" "
         "FirearmType=\"Rifle\" MinimumDamage=\"10\" MaximumDamage=\"18\" " +
         mistake + "/>\n</EntityLibrary>\n";
}

// Stance and MaximumHitPoints are left out on purpose of the fixed text: the Stance case can then
// add its own, and the misspelt MaximumHitPointz leaves the real one unset, to be read as 0.
std::string ActorLibrary(const std::string& mistake) {
  return "<ActorLibrary>\n<VelmorActor LibraryCategory=\"\\Soldiers\\\" LibraryName=\"Hale\" "
         "ActorName=\"Hale\" BaseScale=\"1\" ShadowScale=\"1\" Team=\"1\" " +
         mistake + "/>\n</ActorLibrary>\n";
}

// WinConditions is already given here, so the case that gets it wrong writes its element out in
// full. LevelFile is given too, so the misspelt LevelFiel has a correct value beside it that must
// survive.
std::string Mission(const std::string& mistake) {
  return "<VelmorMission Name=\"Yard\" LevelFile=\"Levels/Yard/Level.xml\" "
         "WinConditions=\"ALLDEAD\" " +
         mistake + "/>\n";
}

// Numbers of all kinds go through double and std::to_string, which writes six decimals: 18 becomes
// "MaximumDamage=18.000000". Expected and read values are both made here, so they compare as equal
// text.
std::string Describe(const char* name, double value) {
  return std::string(name) + "=" + std::to_string(value);
}

// Reads the mission back and describes the one field asked for. A name it does not know, such as
// the empty one of the LevelFiel case, gives the level file.
std::string ReadMission(const char* value) {
  auto mission = VelmorMission::ImportFromFile("Missions/Yard/Mission.xml");
  if (!mission) return "no mission";
  const std::string name = value;
  if (name == "WinConditions") return Describe(value, mission->WinConditions);
  if (name == "DifficultyLevel") return Describe(value, mission->DifficultyLevel);
  return "LevelFile=" + mission->LevelFile;
}

// Imports the level with its script, which is written here because a case supplies only the XML. A
// name that matches nothing leaves the result empty, which equals no expected text and so fails
// the case.
std::string ReadLevel(const char* value) {
  WriteFile("Levels/Yard/Yard.lua", "-- the yard's events\n");
  auto level = VelmorLevel::ImportFromFile("Levels/Yard/Level.xml", "Levels/Yard/Yard.lua");
  if (!level) return "no level";
  const std::string name = value;
  std::string read;
  if (name == "Tutorial") read = Describe(value, level->Tutorial);
  if (name == "SkyRed") read = Describe(value, level->SkyRed);
  if (name == "AmbientRed") read = Describe(value, level->AmbientRed);
  // The cases on the level's root hold no rifle. The cast then gives null and the value read above
  // stands.
  if (auto rifle = std::dynamic_pointer_cast<VelmorWeapon>(level->GetEntity("Rifle"))) {
    if (name == "MinimumDamage") read = Describe(value, rifle->MinimumDamage);
    if (name == "MaximumDamage") read = Describe(value, rifle->MaximumDamage);
    if (name == "FirearmType") read = Describe(value, rifle->FirearmType);
  }
  // The values are already copied into text, so the level can be destroyed before returning.
  level->Destroy();
  return read;
}

// Loads the library file the case has just written, then makes the rifle from it by the category
// and name in that text. A name not tested for falls through to WeaponType.
std::string ReadEntityLibrary(const char* value) {
  VelmorEntityObjectLibrary::Main().LoadLibrary();
  auto rifle = std::dynamic_pointer_cast<VelmorWeapon>(
      VelmorEntity::LoadFromLibrary("\\Weapons\\", "Rifle"));
  if (!rifle) return "no rifle";
  const std::string name = value;
  if (name == "MinimumDamage") return Describe(value, rifle->MinimumDamage);
  if (name == "MaximumDamage") return Describe(value, rifle->MaximumDamage);
  if (name == "UnMissable") return Describe(value, rifle->UnMissable);
  if (name == "BaseScale") return Describe(value, rifle->BaseScale);
  return Describe(value, rifle->WeaponType);
}

// Works as ReadEntityLibrary does, for the soldier. A name not tested for falls through to
// MaximumHitPoints.
std::string ReadActorLibrary(const char* value) {
  VelmorActorObjectLibrary::Main().LoadLibrary();
  auto hale = VelmorActor::LoadFromLibrary("\\Soldiers\\", "Hale");
  if (!hale) return "no soldier";
  const std::string name = value;
  if (name == "Team") return Describe(value, hale->Team);
  if (name == "Stance") return Describe(value, hale->Stance);
  return Describe(value, hale->MaximumHitPoints);
}

// Mods are counted from 1, and the case writes just one. The parameter is unused but has to be
// there for the function to fit Case::read.
std::string ReadMod(const char* /*value*/) {
  VelmorAvailableMod::FindAll();
  auto mod = VelmorAvailableMod::GetByIndex(1);
  return mod ? "Title=" + mod->GetTitle() : "no mod";
}

// One row of the table: `text` is written to `file`, `read` is called with `value`, and its answer
// must equal `readAs`, while the log gains `warning` and no other.
struct Case {
  const char* family;
  const char* file;
  std::string text;
  // The attribute whose value the case reads back, and what it reads as.
  const char* value;
  // A plain function pointer, so the readers share one signature and report failures as text ("no
  // mission", "no rifle") that shows up in the comparison.
  std::string (*read)(const char* value);
  std::string readAs;
  // The one warning, after "**Warning** - ".
  std::string warning;
};

class DataMistakesTest : public ProgramFolderTest {};

// Each row checks both halves of the rule: what the value reads as, and the exact wording of the
// warning with its file, line, element and attribute. In the misspelt cases the value read back is
// that of the correctly named attribute.
TEST_F(DataMistakesTest, EachMistakeIsReportedOnceAndTheFileStillReadsAsBefore) {
  const Case cases[] = {
      // A mission.
      {"mission", "Missions/Yard/Mission.xml", Mission("LevelFiel=\"Levels/Other.xml\""), "",
       ReadMission, "LevelFile=Levels/Yard/Level.xml",
       "Missions/Yard/Mission.xml line 1: element VelmorMission: attribute LevelFiel is not one "
       "the game reads; ignored"},
      {"mission", "Missions/Yard/Mission.xml", Mission("DifficultyLevel=\"hard\""),
       "DifficultyLevel", ReadMission, Describe("DifficultyLevel", 0),
       "Missions/Yard/Mission.xml line 1: element VelmorMission: attribute DifficultyLevel "
       "\"hard\" is not a "
       "number; read as 0"},
      {"mission", "Missions/Yard/Mission.xml", Mission("DifficultyLevel=\"99999999999\""),
       "DifficultyLevel", ReadMission, Describe("DifficultyLevel", 2147483647),
       "Missions/Yard/Mission.xml line 1: element VelmorMission: attribute DifficultyLevel "
       "\"99999999999\" is outside the range of a whole number; read as 2147483647"},
      {"mission", "Missions/Yard/Mission.xml",
       "<VelmorMission Name=\"Yard\" LevelFile=\"Levels/Yard/Level.xml\" "
       "WinConditions=\"Script\"/>\n",
       "WinConditions", ReadMission, Describe("WinConditions", 0),
       "Missions/Yard/Mission.xml line 1: element VelmorMission: attribute WinConditions "
       "\"Script\" is none of "
       "ALLDEAD, SCRIPT or NONE; read as NONE: the mission cannot be won"},
      // A level's root.
      {"level", "Levels/Yard/Level.xml", LevelRoot("AmbientRedd=\"1\""), "AmbientRed", ReadLevel,
       Describe("AmbientRed", 0.5),
       "Levels/Yard/Level.xml line 1: element VelmorLevel: attribute AmbientRedd is not one the "
       "game reads; ignored"},
      {"level", "Levels/Yard/Level.xml", LevelRoot("SkyRed=\"blue\""), "SkyRed", ReadLevel,
       Describe("SkyRed", 0),
       "Levels/Yard/Level.xml line 1: element VelmorLevel: attribute SkyRed "
       "\"blue\" is not a number; read as 0.00000000"},
      {"level", "Levels/Yard/Level.xml", LevelRoot("Tutorial=\"Yes\""), "Tutorial", ReadLevel,
       Describe("Tutorial", 0),
       "Levels/Yard/Level.xml line 1: element VelmorLevel: attribute Tutorial \"Yes\" is neither "
       "True nor False; read as False"},
      // An item the level holds.
      {"level item", "Levels/Yard/Level.xml", LevelWithRifle("MaximumDamge=\"30\""),
       "MaximumDamage", ReadLevel, Describe("MaximumDamage", 18),
       "Levels/Yard/Level.xml line 4: element Object: attribute MaximumDamge is not one the game "
       "reads; ignored"},
      {"level item", "Levels/Yard/Level.xml",
       Swap(LevelWithRifle(""), "MinimumDamage=\"10\"", "MinimumDamage=\"lots\""), "MinimumDamage",
       ReadLevel, Describe("MinimumDamage", 0),
       "Levels/Yard/Level.xml line 4: element Object: attribute MinimumDamage \"lots\" is not a "
       "number; read as 0"},
      {"level item", "Levels/Yard/Level.xml",
       Swap(LevelWithRifle(""), "FirearmType=\"Rifle\"", "FirearmType=\"Laser\""), "FirearmType",
       ReadLevel, Describe("FirearmType", 0),
       "Levels/Yard/Level.xml line 4: element Object: attribute FirearmType \"Laser\" is none of "
       "None, Handgun or Rifle; read as None"},
      // The entity library.
      {"entity library", "Entities/EntityLibrary.xml", EntityLibrary("MaximumDamge=\"30\""),
       "MaximumDamage", ReadEntityLibrary, Describe("MaximumDamage", 18),
       "Entities/EntityLibrary.xml line 2: element VelmorEntity: attribute MaximumDamge is not "
       "one the game reads; ignored"},
      {"entity library", "Entities/EntityLibrary.xml",
       Swap(EntityLibrary(""), "MinimumDamage=\"10\"", "MinimumDamage=\"lots\""), "MinimumDamage",
       ReadEntityLibrary, Describe("MinimumDamage", 0),
       "Entities/EntityLibrary.xml line 2: element VelmorEntity: attribute MinimumDamage \"lots\" "
       "is not a number; read as 0"},
      {"entity library", "Entities/EntityLibrary.xml",
       Swap(EntityLibrary(""), "WeaponType=\"Firearm\"", "WeaponType=\"Laser\""), "WeaponType",
       ReadEntityLibrary, Describe("WeaponType", 0),
       "Entities/EntityLibrary.xml line 2: element VelmorEntity: attribute WeaponType \"Laser\" is "
       "none of Melee, Firearm or Projectile; read as 0"},
      // What every entity holds, read by hand rather than through a table.
      {"entity library", "Entities/EntityLibrary.xml", EntityLibrary("BaseScale=\"big\""),
       "BaseScale", ReadEntityLibrary, Describe("BaseScale", 0),
       "Entities/EntityLibrary.xml line 2: element VelmorEntity: attribute BaseScale \"big\" is "
       "not a number; read as 0.00000000"},
      {"entity library", "Entities/EntityLibrary.xml", EntityLibrary("UnMissable=\"Yes\""),
       "UnMissable", ReadEntityLibrary, Describe("UnMissable", 0),
       "Entities/EntityLibrary.xml line 2: element VelmorEntity: attribute UnMissable \"Yes\" is "
       "neither True nor False; read as False"},
      // The actor library.
      {"actor library", "Actors/ActorLibrary.xml", ActorLibrary("MaximumHitPointz=\"60\""),
       "MaximumHitPoints", ReadActorLibrary, Describe("MaximumHitPoints", 0),
       "Actors/ActorLibrary.xml line 2: element VelmorActor: attribute MaximumHitPointz is not "
       "one the game reads; ignored"},
      {"actor library", "Actors/ActorLibrary.xml",
       Swap(ActorLibrary(""), "Team=\"1\"", "Team=\"red\""), "Team", ReadActorLibrary,
       Describe("Team", 0),
       "Actors/ActorLibrary.xml line 2: element VelmorActor: attribute Team \"red\" is not a "
       "number; read as 0"},
      {"actor library", "Actors/ActorLibrary.xml", ActorLibrary("Stance=\"Crouching\""), "Stance",
       ReadActorLibrary, Describe("Stance", VelmorActor::STANCE_STANDING),
       "Actors/ActorLibrary.xml line 2: element VelmorActor: attribute Stance \"Crouching\" is "
       "none of Standing, Running, Ducked, Prone or Unable; read as Standing"},
      // A mod's descriptor: text and paths only, so no number and no word outside a set.
      {"mod descriptor", "Mods/Acme/Pack/Module.xml",
       "<Module Title=\"Pack\" Autor=\"Acme\" FirstMission=\"Missions/Start.xml\"/>\n", "Title",
       ReadMod, "Title=Pack",
       "Mods/Acme/Pack/Module.xml line 1: element Module: attribute Autor is not one the game "
       "reads; ignored"},
  };
  // The rows share one folder and one process, so each pass builds its surroundings anew and
  // removes its file at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + ": " + c.warning);
    // The old engine goes before the class-wide state is reset, and the new one is made only once
    // the log and the base folder are in place. The reset matters because several rows load a
    // library entry of the same category and name through the shared Main().
    engine.reset();
    ResetClassWideState();
    OpenLogIn(dir.Dir());
    VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
    // Marks where the log stands once the engine has started, so lines from the start-up are not
    // taken for the case's own.
    const std::string before = Log();
    Put(c.file, c.text);
    EXPECT_EQ(c.read(c.value), c.readAs);
    std::vector<std::string> warnings;
    // Only what was added after the mark is searched. Any line with the word counts, so a warning
    // worded in an unexpected way fails the case as well.
    for (const std::string& line : LinesOf(Log().substr(before.size()))) {
      if (line.find("Warning") != std::string::npos) warnings.push_back(line);
    }
    // Comparing the whole list catches a missing warning, a repeated one and an extra one, not
    // just a wrong text.
    EXPECT_EQ(warnings, std::vector<std::string>{"**Warning** - " + c.warning});
    // The next row may belong to another family and would otherwise find this faulty file still in
    // the folder.
    std::filesystem::remove(dir.File(c.file));
  }
}

}  // namespace
}  // namespace velmor::test
