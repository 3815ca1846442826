#include "game/interface/GameGUIHost.h"

#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/interface/inventory/InventoryGadgets.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLocalizationManager.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"

namespace velmor {
namespace {

// The game's main script machine, or null before the game has one. Each call keeps the machine
// alive for its length: a script may tear the machine down, and an event may destroy what raised
// it.
std::shared_ptr<VelmorVirtualMachine> MainMachine() {
  VelmorVirtualMachine* machine = VelmorGame::Game ? VelmorGame::Game->Script.get() : nullptr;
  return machine ? machine->shared_from_this() : nullptr;
}

class GameGUIHost final : public GUIHost {
 public:
  void RunScriptFunction(const std::string& name) override {
    if (const auto machine = MainMachine()) machine->RunLuaFunction(name, 0, -1);
  }
  void RunScriptFunctionWithObject(const std::string& name,
                                   const std::shared_ptr<VelmorScriptableObject>& object) override {
    const auto machine = MainMachine();
    if (!machine || !machine->SendToLua) return;
    machine->SetupLuaFunction(name);
    machine->SendToLua->SendObject(object);
    const int count = machine->SendToLua->SendAll();
    machine->RunSetupLuaFunction(count, -1);
  }
  void RunScriptFile(const std::string& path) override {
    if (const auto machine = MainMachine()) machine->RunLuaScriptFromDisk(path);
  }
  // An interface's script runs only where scripts themselves may read: the interface may come
  // with a mod or a saved game, and its script lies beside it.
  bool MayRunScriptFile(const std::string& path) override {
    if (script::ScriptMayRead(path)) return true;
    TDebugger::DebugLog(
        "Interface script \"" + path + "\" is " + script::kScriptReadRefusal + ": not run", 1);
    return false;
  }
  std::string TranslateText(const std::string& text, int& index) override {
    return VelmorLocalizationManager::TranslateText(text, index);
  }
  VelmorMouseState* MouseState() override { return VelmorGame::MouseState.get(); }
};

}  // namespace

void InstallGameGUIHost() {
  static GameGUIHost host;
  GUIHost::Install(&host);
  inventory::RegisterGadgetTypes();
}

}  // namespace velmor
