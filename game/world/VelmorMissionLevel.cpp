// The level as missions use it. Until levels read their own objects and scripts, a mission's level
// is the least one: the file must parse, its script runs in a machine of its own, every object is
// happy to end the turn, and saving writes the root element back.

#include "game/world/VelmorMissionLevel.h"

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/tactics/XmlText.h"
#include "game/world/VelmorLevel.h"

namespace velmor::missionlevel {

namespace {

class ScriptedLevel : public VelmorLevel {
 public:
  std::shared_ptr<VelmorVirtualMachine> VM;
  int LoadedFromDisk = 0;
};

ScriptedLevel* AsScripted(VelmorLevel& level) {
  return dynamic_cast<ScriptedLevel*>(&level);
}
const ScriptedLevel* AsScripted(const VelmorLevel& level) {
  return dynamic_cast<const ScriptedLevel*>(&level);
}

}  // namespace

std::shared_ptr<VelmorLevel> Import(const std::string& path, const std::string& script) {
  const XmlDocument doc = datafiles::ParseXml(path);
  if (!doc) {
    TDebugger::DebugLog("Level file " + path + " is missing or does not parse", 1);
    return nullptr;
  }
  auto level = std::make_shared<ScriptedLevel>();
  level->VM = VelmorScriptManager::CreateVM();
  if (level->VM) {
    level->VM->LoadStandardBindings();
    if (!script.empty()) level->VM->RunLuaScriptFromDisk(script);
  }
  return level;
}

std::shared_ptr<VelmorVirtualMachine> ScriptMachine(const VelmorLevel& level) {
  const ScriptedLevel* scripted = AsScripted(level);
  return scripted ? scripted->VM : nullptr;
}

int Destroy(VelmorLevel& level) {
  if (ScriptedLevel* scripted = AsScripted(level); scripted && scripted->VM) {
    scripted->VM->UnloadStandardBindings();
    scripted->VM->Destroy();
    scripted->VM.reset();
  }
  level.ObjectList.clear();
  return 0;
}

int PreloadResources(VelmorLevel& /*level*/, int /*flag*/) {
  return 0;
}
int Instantiate(VelmorLevel& /*level*/, int /*flag*/) {
  return 0;
}
int IsHappyToEndTurn(VelmorLevel& /*level*/, int /*verbose*/) {
  return 1;
}
int CanForceTurnEnd(VelmorLevel& /*level*/) {
  return 1;
}
int ForceTurnEnd(VelmorLevel& /*level*/) {
  return 0;
}
std::string OnTurnEndEventName(const VelmorLevel& /*level*/) {
  return {};
}
int SetLoadedFromDisk(VelmorLevel& level) {
  if (ScriptedLevel* scripted = AsScripted(level)) scripted->LoadedFromDisk = 1;
  return 0;
}

int SaveToFile(VelmorLevel& /*level*/, const std::string& path) {
  tactics::XmlElementText root{"VelmorLevel", {}, {}};
  return tactics::WriteFileReplacing(path, tactics::RenderDocument(root)) ? 0 : -1;
}

}  // namespace velmor::missionlevel
