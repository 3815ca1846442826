#include "game/world/mission/VelmorMission.h"

#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorLoadedMusic.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorStreamingMusic.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "game/world/objects/ObjectXml.h"
#include "platform/os/ContentFolders.h"

namespace missionlevel = velmor::missionlevel;
namespace xml = velmor::xml;

namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
  xmlNewProp(element, X(name), X(value.c_str()));
}

std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// "<file> line <n>" of an element, for messages about what it holds.
std::string Where(const xmlNode* element) {
  std::string where = element->doc && element->doc->URL
                          ? reinterpret_cast<const char*>(element->doc->URL)
                          : std::string("mission file");
  return where + " line " + std::to_string(xmlGetLineNo(element));
}

std::string Dropped(const xmlNode* element, const char* attribute, const std::string& value) {
  TDebugger::DebugLog("Mission " + Where(element) + ": " + attribute + " \"" + value +
                          "\" is not a path inside the game's data and is ignored",
                      1);
  return {};
}

// A mission's level is read, and mission files come from mods and saved games: the level's path
// must stay inside the folder it is read from (the game's data, or the saved games' folder). A path
// that does not is dropped with a log line.
std::string ContainedPath(const xmlNode* element, const char* attribute, std::string value) {
  if (!value.empty() && velmor::tactics::ContainedFileName(value).empty()) {
    return Dropped(element, attribute, value);
  }
  return value;
}

// A script named by a mission runs code: it must stay where scripts themselves may read. A path
// that does not is dropped with a log line.
std::string ScriptPath(const xmlNode* element, const char* attribute, std::string value) {
  if (!value.empty() && !velmor::script::ScriptMayRead(value)) {
    return Dropped(element, attribute, value);
  }
  return value;
}

using Kind = velmor::world::FieldKind;
using M = VelmorMission;

// The mission's attributes, in the order they are written (the names not to retain follow as
// children). The win condition and its script come last, by hand: the script is read and written
// only for a scripted win, and a condition that is none of the words is said with what it means.
// Paths read with forward slashes, except the level and its script, which are read as they stand;
// every script and the level are then held inside the game's data (ScriptPath, ContainedPath).
// Without a level file the mission has no level to play: its absence is said here, where the file
// and line are known.
const velmor::world::Field<VelmorMission> kFields[] = {
    {"Name", &M::Name, Kind::kText},
    {"LevelFile", &M::LevelFile, Kind::kText, 0, velmor::world::Always},
    {"AccompanyingScriptFile", &M::AccompanyingScriptFile, Kind::kText},
    {"NextMission", &M::NextMissionFile, Kind::kPath},
    {"OnLoadScript", &M::OnLoadScript, Kind::kPath},
    {"OnStartScript", &M::OnStartScript, Kind::kPath},
    {"OnStartCutscene", &M::OnStartCutscene, Kind::kPath},
    {"MusicFilename", &M::MusicFilename, Kind::kPath},
    {"DifficultyLevel", &M::DifficultyLevel, Kind::kInt},
    {"RetainInventory", &M::RetainInventory, Kind::kTrueElseFalse, 1},
};

// A difficulty outside the three levels is kept as read, though it scales no damage; a value the
// whole-number reader could not take as it stands that reader has said already.
void SayDifficultyOutsideItsLevels(const velmor::world::AttributeReader& reader,
                                   const VelmorMission& mission) {
  const int level = mission.DifficultyLevel;
  const std::optional<std::string> text = reader.Get("DifficultyLevel");
  double number = 0.0;
  if (!text || (level >= 0 && level <= 2) || !velmor::TryParseDouble(*text, number) ||
      number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    return;
  }
  reader.Unreadable("DifficultyLevel", *text, "is none of the levels 0, 1 or 2",
                    std::to_string(level) + ": damage is not scaled");
}

std::shared_ptr<VelmorVirtualMachine> MainScript() {
  return VelmorGame::Game ? VelmorGame::Game->Script : nullptr;
}

}  // namespace

VelmorMission::~VelmorMission() {
  TDebugger::DebugLog("VelmorMission->Delete", 0);
}

std::shared_ptr<VelmorMission> VelmorMission::ImportFromFile(const std::string& path) {
  if (VelmorGraphicsEngine::GetFileType(path) != 1) return nullptr;
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  if (!doc) {
    TDebugger::DebugLog("Mission file " + path + " does not parse", 1);
    return nullptr;
  }
  const platform::os::ContentFileScope reading(path);
  std::shared_ptr<VelmorMission> mission;
  {
    const xml::AttributeAudit audit(doc.get());
    mission = ReadFromNode(doc.Root());
  }
  mission->RunWinScript();
  return mission;
}

std::shared_ptr<VelmorMission> VelmorMission::CreateFromNode(const xmlNode* element) {
  std::shared_ptr<VelmorMission> mission = ReadFromNode(element);
  mission->RunWinScript();
  return mission;
}

void VelmorMission::RunWinScript() const {
  if (WinConditions != WINCONDITION_SCRIPT || WinConditionScript.empty()) return;
  if (auto vm = MainScript()) vm->RunLuaScriptFromDisk(WinConditionScript);
}

std::shared_ptr<VelmorMission> VelmorMission::ReadFromNode(const xmlNode* element) {
  auto mission = std::make_shared<VelmorMission>();
  if (!element) return mission;
  const velmor::world::AttributeReader reader(
      element, "element " + std::string(reinterpret_cast<const char*>(element->name)));
  velmor::world::LoadFields(reader, *mission, kFields);
  SayDifficultyOutsideItsLevels(reader, *mission);
  mission->LevelFile = ContainedPath(element, "LevelFile", mission->LevelFile);
  for (auto [attribute, script] :
       {std::pair{"AccompanyingScriptFile", &mission->AccompanyingScriptFile},
        std::pair{"OnLoadScript", &mission->OnLoadScript},
        std::pair{"OnStartScript", &mission->OnStartScript},
        std::pair{"OnStartCutscene", &mission->OnStartCutscene}}) {
    *script = ScriptPath(element, attribute, *script);
  }

  // Known, though only a scripted win reads it.
  reader.Known("WinConditionScript");
  const std::string win = xml::Attribute(element, "WinConditions");
  if (win == "ALLDEAD") {
    mission->WinConditions = WINCONDITION_ALLOPPONENTSDEAD;
  } else if (win == "SCRIPT") {
    mission->WinConditions = WINCONDITION_SCRIPT;
    // Runs in the main machine (RunWinScript), and again in the level's machine when the level
    // loads, beside the level's event functions.
    mission->WinConditionScript = ScriptPath(
        element, "WinConditionScript", Slashed(xml::Attribute(element, "WinConditionScript")));
  } else {
    mission->WinConditions = 0;
    if (xml::HasAttribute(element, "WinConditions") && win != "NONE") {
      reader.Unreadable("WinConditions", win, "is none of ALLDEAD, SCRIPT or NONE",
                        "NONE: the mission cannot be won");
    }
  }

  mission->DoNotRetainList.clear();
  for (const xmlNode* list : xml::ChildElements(element, "DoNotRetainInventories")) {
    for (const xmlNode* entry : xml::ChildElements(list)) {
      std::string name = xml::NameOfEntry(entry);
      auto& names = mission->DoNotRetainList;
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return mission;
}

int VelmorMission::SaveToNode(xmlNode* element) const {
  // The table has no checked flag, the one kind a save changes: the mission is only read.
  velmor::world::SaveFields(element, const_cast<VelmorMission&>(*this), kFields);
  if (!DoNotRetainList.empty()) {
    xmlNode* list = xmlNewChild(element, nullptr, X("DoNotRetainInventories"), nullptr);
    for (const std::string& name : DoNotRetainList) {
      xml::AppendNameEntry(list, name, "Soldier");
    }
  }
  if (WinConditions == WINCONDITION_ALLOPPONENTSDEAD) {
    SetAttribute(element, "WinConditions", "ALLDEAD");
  } else if (WinConditions == WINCONDITION_SCRIPT) {
    SetAttribute(element, "WinConditions", "SCRIPT");
    SetAttribute(element, "WinConditionScript", WinConditionScript);
  } else {
    SetAttribute(element, "WinConditions", "NONE");
  }
  return 0;
}

int VelmorMission::SetDifficultyLevel(int level) {
  DifficultyLevel = level;
  return 0;
}

std::shared_ptr<VelmorLevel> VelmorMission::LoadLevel(const std::string& folder) {
  TDebugger::DebugLog("<VelmorMission->LoadLevel", 0);
  if (LevelFile.empty()) {
    // Importing the bare folder would only say "Level file  not found", naming nothing.
    TDebugger::DebugLog(
        "**Warning** - Mission " + Name +
            ": no level to load: its attribute LevelFile is missing, empty or refused",
        1);
    Level = nullptr;
  } else {
    Level = missionlevel::Import(folder + LevelFile, AccompanyingScriptFile);
  }
  if (!Level) {
    if (!LevelFile.empty()) {
      TDebugger::DebugLog(
          "Mission " + Name + ": level " + folder + LevelFile + " could not be loaded", 1);
    }
  } else if (WinConditions == WINCONDITION_SCRIPT && !WinConditionScript.empty()) {
    if (auto vm = missionlevel::ScriptMachine(*Level)) vm->RunLuaScriptFromDisk(WinConditionScript);
  }
  TDebugger::DebugLog("VelmorMission->LoadLevel/>", 0);
  return Level;
}

int VelmorMission::LoadMusic() {
  TDebugger::DebugLog("<VelmorMission->LoadMusic", 0);
  if (VelmorGame::SoundEngine && !MusicFilename.empty()) {
    LoadedMusic = VelmorGame::SoundEngine->LoadMusic(MusicFilename);
  }
  TDebugger::DebugLog("VelmorMission->LoadMusic/>", 0);
  return 0;
}

int VelmorMission::PreloadResources(int flag) {
  TDebugger::DebugLog("<VelmorMission->PreloadResources", 0);
  LoadMusic();
  if (Level) missionlevel::PreloadResources(*Level, flag);
  TDebugger::DebugLog("VelmorMission->PreloadResources/>", 0);
  return 0;
}

int VelmorMission::Instantiate(int flag) {
  if (Level) missionlevel::Instantiate(*Level, flag);
  // The soldier the player had selected shows as selected in the new scene.
  const auto& player = VelmorGame::CurrentPlayer;
  if (player && player->Controller && player->Controller->BoundActor) {
    player->Controller->BoundActor->EnableSelectionOutline();
  }
  return 0;
}

int VelmorMission::TriggerOnLoadScript() {
  if (!OnLoadScript.empty()) {
    if (auto vm = MainScript()) vm->RunLuaScriptFromDisk(OnLoadScript);
  }
  return 0;
}

int VelmorMission::Start() {
  Started = 1;
  if (!OnStartScript.empty()) {
    if (auto vm = MainScript()) vm->RunLuaScriptFromDisk(OnStartScript);
  }
  VelmorLineOfSightManager::CheckForPendingUpdates(1);
  VelmorLineOfSightManager::ImplementTeamAI(1, 1, 1);
  if (!OnStartCutscene.empty()) VelmorGame::PlayCutscene(OnStartCutscene, 1);
  Resume();
  return 0;
}

int VelmorMission::Resume() {
  if (!MusicFilename.empty() && VelmorGame::SoundEngine && LoadedMusic) {
    Music = VelmorGame::SoundEngine->StreamLoadedMusic(LoadedMusic);
  }
  return 0;
}

int VelmorMission::CheckVictoryConditions() {
  if (WinConditions == WINCONDITION_ALLOPPONENTSDEAD) {
    if (!Level) return 1;
    for (const auto& [name, object] : Level->ObjectList) {
      auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
      if (actor && actor->Team == 2) return 0;
    }
    return 1;
  }
  if (WinConditions == WINCONDITION_SCRIPT) {
    auto vm = Level ? missionlevel::ScriptMachine(*Level) : nullptr;
    if (!vm) return 0;
    // A failed call (also a missing function) has been logged by the machine and left no result.
    if (!vm->RunLuaFunction("CheckVictoryConditions", 0, 1).empty()) return 0;
    const int won = vm->ReturnFromLua->ReturnBoolean();
    vm->ReturnFromLua->FinishReturning();
    return won;
  }
  return 0;
}

int VelmorMission::Destroy() {
  // Destroying the level tears the tactical state down, which lets go of the game's current
  // mission: this one, maybe.
  const auto keepAlive = weak_from_this().lock();
  DoNotRetainList.clear();
  if (Music) {
    Music->Stop();
    Music.reset();
  }
  if (LoadedMusic) {
    LoadedMusic->Destroy();
    LoadedMusic.reset();
  }
  VelmorGame::ResetPathCalculation();
  if (Level) {
    missionlevel::Destroy(*Level);
    Level.reset();
  }
  return VelmorScriptableObject::Destroy();
}
