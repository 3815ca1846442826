// Cutscene files come with missions and mods: run each input as a cutscene file in a fresh main
// machine with the cutscene functions, over a small level (a grid, a soldier, a door) so that
// names and tiles can be found, as the game plays one; then play the timeline for a while and
// skip to its end. The file is the script: what Lua refuses must end the cutscene cleanly, and no
// queued step may reach outside the grid or an object that is not there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/VelmorCutsceneBindings.h"
#include "game/script/cutscenes/CutsceneFiles.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

namespace {

constexpr int kSize = 6;
constexpr long long kInstructions = 200'000;

std::shared_ptr<VelmorLevel> MakeLevel() {
  auto level = std::make_shared<VelmorLevel>();
  auto grid = VelmorPathSystem::Create(kSize, kSize, 1.5f);
  for (int z = 0; z < kSize; ++z) {
    for (int x = 0; x < kSize; ++x) {
      grid->WeightMap(x, z) = 2;
      const float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(z) + 0.5f;
      grid->SetNode(VelmorPathNode::create(cx, 0, 0, 0, 0, 0, cz, x, z));
    }
  }
  level->PathSystem = grid;
  auto soldier = std::make_shared<VelmorActor>();
  soldier->Name = "Soldier";
  soldier->Enabled = 1;
  soldier->Team = 1;
  soldier->StandingMoveTime = 0.5f;
  soldier->StandingTurnTime = 0.1f;
  soldier->PathNode = grid->GetNode(1, 1);
  soldier->PathNode->Actor = soldier;
  soldier->SetPosition(1.5f, 0.0f, 1.5f);
  level->ObjectList["Soldier"] = soldier;
  auto door = std::make_shared<VelmorEntity>();
  door->Name = "Door";
  door->SetPosition(3.5f, 0.0f, 3.5f);
  level->ObjectList["Door"] = door;
  return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  const std::string file = "Cutscene.lua";
  (void)velmor::fuzz::WriteScratchFile(file, data, size);
  VelmorGame::CurrentLevel = MakeLevel();
  auto vm = VelmorScriptManager::CreateVM();
  vm->SetInstructionLimit(kInstructions);
  Lua_VelmorCutscene::Lua_Init(vm.get());
  const std::string error = vm->RunLuaScriptFromDisk(file);
  velmor::cutscenefiles::SettleAfterScript(file, error);
  VelmorCutscene::ReallyStart();
  for (int step = 0; step < 120; ++step) {
    if (VelmorCutscene::UpdateAll(1.0f / 30.0f) != 0) break;
  }
  VelmorCutscene::SkipToEnd();
  (void)VelmorCutscene::UpdateAll(1.0f / 30.0f);
  VelmorCutscene::Reset();
  vm->Destroy();
  if (VelmorGame::CurrentLevel->PathSystem) VelmorGame::CurrentLevel->PathSystem->Destroy();
  VelmorGame::CurrentLevel.reset();
  return 0;
}
