#include "game/script/bindings/VelmorWorldBindings.h"

#include <memory>
#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorLevel.h"

namespace {

// The entity passed as the only argument (null for nil or another kind of object), every argument
// read before the entity is changed.
std::shared_ptr<VelmorEntity> EntityArgument(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return nullptr;
  std::shared_ptr<VelmorEntity> entity = vm->RetrieveFromLua->RetrieveObjectAs<VelmorEntity>();
  vm->RetrieveFromLua->FinishRetrieving();
  return entity;
}

template <int Value>
int SetObstructPaths(lua_State* state) {
  if (auto entity = EntityArgument(state)) entity->ObstructPaths = Value;
  return 0;
}

int GetEntityByName(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  const std::string name = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  const auto& level = VelmorGame::CurrentLevel;
  const std::shared_ptr<VelmorEntity> entity = level ? level->GetEntity(name) : nullptr;
  vm->SendToLua->SendObject(entity);
  return vm->SendToLua->SendAll();
}

}  // namespace

int Lua_VelmorEntity::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorEntity_ObstructPaths", SetObstructPaths<1>);
  machine->RegisterFunction("VelmorEntity_AllowPaths", SetObstructPaths<0>);
  return 0;
}

int Lua_VelmorLevel::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("VelmorLevel_GetEntityByName", GetEntityByName);
  return 0;
}
