// The level's script machine: the level script is run in it, and the objects' event functions are
// bound by the names the script mentions.
//
// Script paths come from level, mission and saved-game files, which players exchange: only those
// that scripts themselves may read are run (ScriptReadPolicy.h: inside the game's data and the
// per-user folder, never climbing out with ".." or through a link).

#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/world/level/VelmorLevel.h"

namespace datafiles = velmor::datafiles;

namespace {

// Whether some line of the text contains `name`. A name that itself holds a line break can be on
// no line.
bool OnSomeLine(const std::string& text, const std::string& name) {
  if (name.find_first_of("\r\n") != std::string::npos) return false;
  return text.find(name) != std::string::npos;
}

// The events a level binds, in binding order: suffix, whether the object takes it, its setter.
struct Event {
  const char* suffix;
  int (VelmorBaseObject::*accepts)();
  int (VelmorBaseObject::*set)(const std::string&);
};
const Event kEvents[] = {
    {"_OnDie", &VelmorBaseObject::AcceptsOnDieScripts, &VelmorBaseObject::SetOnDieEvent},
    {"_OnDestroy", &VelmorBaseObject::AcceptsOnDestroyScripts,
     &VelmorBaseObject::SetOnDestroyEvent},
    {"_OnExplode", &VelmorBaseObject::AcceptsOnExplodeScripts,
     &VelmorBaseObject::SetOnExplodeEvent},
    {"_OnUse", &VelmorBaseObject::AcceptsOnUseScripts, &VelmorBaseObject::SetOnUseEvent},
    {"_OnOpen", &VelmorBaseObject::AcceptsOnOpenScripts, &VelmorBaseObject::SetOnOpenEvent},
    {"_OnClose", &VelmorBaseObject::AcceptsOnCloseScripts, &VelmorBaseObject::SetOnCloseEvent},
    {"_OnPickUp", &VelmorBaseObject::AcceptsOnPickUpScripts, &VelmorBaseObject::SetOnPickUpEvent},
    {"_OnHit", &VelmorBaseObject::AcceptsOnHitScripts, &VelmorBaseObject::SetOnHitEvent},
};

}  // namespace

std::string VelmorLevel::ContainedScriptPath(const std::string& path) {
  return velmor::script::ScriptMayRead(path) ? datafiles::ForwardSlashes(path) : std::string();
}

std::string VelmorLevel::RunLevelScript(const std::string& scriptPath) {
  const std::string path = ContainedScriptPath(scriptPath);
  if (path.empty()) {
    std::string reason = "script path \"" + scriptPath +
                         "\" is refused: only files inside the game's folder and archives run";
    TDebugger::DebugLog("**Warning** - Level " + Name + ": " + reason, 1);
    return reason;
  }
  if (!VM) {
    std::string reason = "the level has no script machine to run " + path;
    TDebugger::DebugLog("**Warning** - Level " + Name + ": " + reason, 1);
    return reason;
  }
  return VM->RunLuaScriptFromDisk(path);
}

int VelmorLevel::ParseLevelScripts(const std::string& scriptPath) {
  TDebugger::DebugLog("<Parse Level Scripts");
  if (VM) {
    VM->UnloadStandardBindings();
    VM->Destroy();
  }
  VM = VelmorScriptManager::CreateVM();
  VM->LoadStandardBindings();

  const std::string path = ContainedScriptPath(scriptPath);
  if (path.empty() && !scriptPath.empty()) {
    TDebugger::DebugLog("Warning: Loading Level: - SCRIPT PATH REFUSED (" + scriptPath +
                        "): only files inside the game's folder and archives run");
  } else if (datafiles::GetFileType(path) != datafiles::kFile) {
    TDebugger::DebugLog("Warning: Loading Level: - NO MATCHING SCRIPT FOUND (" + scriptPath + ")");
  } else {
    VM->RunLuaScriptFromDisk(path);
    const auto bank = datafiles::LoadBank(path);
    if (!bank) {
      TDebugger::DebugLog("Warning: Loading Level: - UNABLE TO OPEN SCRIPT (" + scriptPath + ")");
    } else {
      const std::string text(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
      if (OnSomeLine(text, Name + "_OnTurnEnd")) SetOnTurnEndEvent(Name + "_OnTurnEnd");
      for (const auto& [objectName, object] : ObjectList) {
        if (!object) continue;
        for (const Event& event : kEvents) {
          if (((*object).*(event.accepts))() != 1) continue;
          const std::string function = Name + "_" + objectName + event.suffix;
          if (OnSomeLine(text, function)) ((*object).*(event.set))(function);
        }
      }
    }
  }
  TDebugger::DebugLog("Parse Level Scripts/>");
  return 0;
}
