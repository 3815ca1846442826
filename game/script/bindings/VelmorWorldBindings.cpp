/*
 * Lets scripts work on entities, prefabs, missions and levels: move and change them, load missions
 * and levels from files, and find objects of the current level by name. The handlers read their
 * arguments in the order the script passes them, call Done, and only then act, so nothing is
 * changed while arguments are still being read. Most work on the object passed in, but the mission
 * queries use VelmorGame::CurrentMission and have a fallback for when there is none. The Lua_Init
 * functions tie script names to these handlers and then run the binding scripts.
 */
#include "game/script/bindings/VelmorWorldBindings.h"

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "game/world/prefabs/VelmorPrefab.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// ---- Entities ----

// The entity argument, every argument of the call read before it.
template <int (VelmorEntity::*Op)()>
int EntityOp(BindingCall& call) {
  // The int that Op returns is dropped, and the script gets no result. Because Op is a member
  // pointer, a virtual method still reaches the override of the entity's actual class.
  auto entity = call.Object<VelmorEntity>("entity");
  call.Done();
  ((*entity).*Op)();
  return 0;
}

// Three Float arguments after the entity.
struct Three {
  float x, y, z;
  static Three Read(BindingCall& call) {
    // Each value is read in its own statement, which fixes the order: the script's 1, 2, 3 become
    // x = 1, y = 2, z = 3.
    const float x = call.Float();
    const float y = call.Float();
    const float z = call.Float();
    return {x, y, z};
  }
};

// Turns at once, with no duration or ease. An entity without a pivot stays as it is, though its
// arguments are still read.
int EntityTurn(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three angles = Three::Read(call);
  call.Done();
  // The pivot turns about its own axes; the entity and its physics body take its new rotation.
  if (entity->Pivot) {
    entity->Pivot->Turn(angles.x, angles.y, angles.z);
    // Has to follow Turn, because it copies the rotation the pivot has just reached; without it
    // the pivot alone would have turned.
    entity->SetQuaternion(entity->Pivot->GetQuaternion());
  }
  return 0;
}

// Expects nine arguments: the entity, three starting scales, three final scales, the duration and
// the ease. The two Read calls must stay in this order, or start and end would be swapped.
int EntityScale(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three from = Three::Read(call);
  const Three to = Three::Read(call);
  const float duration = call.Float();
  const int ease = call.Int();
  call.Done();
  entity->Script_Scale(from.x, from.y, from.z, to.x, to.y, to.z, duration, ease);
  return 0;
}

// VelmorEntity_MoveRelative(e, 0, 2, 0, 1.5, 3) gives by = {0, 2, 0}, duration = 1.5 and ease = 3.
// The duration may have a fraction; the ease is a whole number.
int EntityMoveRelative(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three by = Three::Read(call);
  const float duration = call.Float();
  const int ease = call.Int();
  call.Done();
  entity->Script_MoveRelative(by.x, by.y, by.z, duration, ease);
  return 0;
}

// Registered as VelmorEntity_Script_Turn. Unlike EntityTurn it passes a duration and an ease and
// leaves the pivot to Script_Turn.
int EntityScriptTurn(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three by = Three::Read(call);
  const float duration = call.Float();
  const int ease = call.Int();
  call.Done();
  entity->Script_Turn(by.x, by.y, by.z, duration, ease);
  return 0;
}

int EntitySetPosition(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three at = Three::Read(call);
  call.Done();
  entity->SetPosition(at.x, at.y, at.z);
  // Comes after SetPosition so that the entity is placed into the map from its new position and
  // not the old one.
  entity->PlaceIntoMap();
  return 0;
}

int EntitySetScale(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const Three scale = Three::Read(call);
  call.Done();
  entity->SetScale(scale.x, scale.y, scale.z);
  return 0;
}

int EntityIsOpen(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  call.Done();
  return call.ReturnBool(entity->IsOpen());
}

int EntityInjure(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  const int damage = call.Int();
  call.Done();
  // The damage is handed on as given, zero and negative numbers included.
  entity->Injure(damage);
  return 0;
}

// The item comes first and may be absent, while the container is read as a required object. A
// missing item is logged and the call ends without a result, after the remaining arguments have
// been read.
int EntityPutInEntity(BindingCall& call) {
  auto item = call.OptionalObject<VelmorInventoryEntity>();
  auto container = call.Object<VelmorEntity>("container entity");
  const int x = call.Int();
  const int y = call.Int();
  call.Done();
  if (!item) {
    TDebugger::DebugLog("VelmorEntity - > PutInEntity() Failed: No InventoryEntity Supplied", 1);
    return 0;
  }
  item->PutInEntity(container, x, y, 1);
  return 0;
}

int EntityGetUseNode(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  call.Done();
  // The 0 is fixed here, so a script cannot ask for another use node.
  return call.ReturnObject(entity->GetUseNode(0));
}

// Serves two script names: ObstructPaths stores 1 and AllowPaths stores 0. It writes the field
// alone and does not call PlaceIntoMap as EntitySetPosition does.
template <int Value>
int SetObstructPaths(BindingCall& call) {
  auto entity = call.Object<VelmorEntity>("entity");
  call.Done();
  entity->ObstructPaths = Value;
  return 0;
}

// ---- Prefabs ----

int PrefabDestroy(BindingCall& call) {
  auto prefab = call.Object<VelmorPrefab>("prefab");
  call.Done();
  prefab->Destroy();
  return 0;
}

int PrefabTurn(BindingCall& call) {
  auto prefab = call.Object<VelmorPrefab>("prefab");
  const Three angles = Three::Read(call);
  call.Done();
  // The prefab is turned directly, without the pivot and rotation copy that EntityTurn needs.
  prefab->Turn(angles.x, angles.y, angles.z);
  return 0;
}

// ---- Missions ----

int MissionDestroy(BindingCall& call) {
  // Acts on the mission the script passes, which need not be the current one; CurrentMission is
  // not assigned here.
  auto mission = call.Object<VelmorMission>("mission");
  call.Done();
  mission->Destroy();
  return 0;
}

int MissionImportFromFile(BindingCall& call) {
  const std::string file = call.Path("mission file");
  call.Done();
  // The imported mission goes back to the script; this handler does not make it the current one.
  return call.ReturnObject(VelmorMission::ImportFromFile(file));
}

int MissionIsLastMission(BindingCall& call) {
  call.Done();
  const auto& mission = VelmorGame::CurrentMission;
  // Without a current mission the answer is false, so false alone does not tell a script that
  // another mission follows.
  return call.ReturnBool(mission ? mission->IsLastMission() : 0);
}

int MissionGetDifficultyLevel(BindingCall& call) {
  call.Done();
  const auto& mission = VelmorGame::CurrentMission;
  // 0 also stands for having no current mission, so a script cannot tell that case from a mission
  // whose level is 0.
  return call.ReturnInt(mission ? mission->DifficultyLevel : 0);
}

int MissionSetDifficultyLevel(BindingCall& call) {
  const int level = call.Int();
  call.Done();
  // Goes through VelmorGame instead of writing the current mission's field, so no check for a
  // mission is needed in this handler.
  VelmorGame::SetDifficultyLevel(level);
  return 0;
}

int MissionGetNextMission(BindingCall& call) {
  call.Done();
  const auto& mission = VelmorGame::CurrentMission;
  // Empty text is the answer when there is no current mission.
  return call.ReturnText(mission ? mission->GetNextMission() : std::string());
}

// ---- The current level ----

int LevelDestroy(BindingCall& call) {
  auto level = call.Object<VelmorLevel>("level");
  call.Done();
  level->Destroy();
  return 0;
}

int LevelImportFromFile(BindingCall& call) {
  // The level file is read before its script; swapping these two lines would swap the paths for
  // every caller.
  const std::string file = call.Path("level file");
  const std::string script = call.Path("level script");
  call.Done();
  return call.ReturnObject(VelmorLevel::ImportFromFile(file, script));
}

// The current level's object of exactly that name, when it is a T.
template <class T>
int GetByName(BindingCall& call) {
  // T decides what counts as found: asking VelmorLevel_GetWeaponByName for a name that belongs to
  // an area does not yield the area.
  const std::string name = call.Text();
  call.Done();
  return call.ReturnObject(velmor::script::LevelObjectAs<T>(name));
}

}  // namespace

int Lua_VelmorEntity::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorEntity_Destroy", EntityOp<&VelmorEntity::Destroy>>(machine);
  Register<"VelmorEntity_Turn", EntityTurn>(machine);
  Register<"VelmorEntity_Scale", EntityScale>(machine);
  Register<"VelmorEntity_MoveRelative", EntityMoveRelative>(machine);
  Register<"VelmorEntity_Script_Turn", EntityScriptTurn>(machine);
  Register<"VelmorEntity_SetPosition", EntitySetPosition>(machine);
  Register<"VelmorEntity_SetScale", EntitySetScale>(machine);
  Register<"VelmorEntity_Open", EntityOp<&VelmorEntity::Open>>(machine);
  Register<"VelmorEntity_Close", EntityOp<&VelmorEntity::Close>>(machine);
  Register<"VelmorEntity_IsOpen", EntityIsOpen>(machine);
  Register<"VelmorEntity_Die", EntityOp<&VelmorEntity::Die>>(machine);
  Register<"VelmorEntity_Explode", EntityOp<&VelmorEntity::Explode>>(machine);
  Register<"VelmorEntity_Injure", EntityInjure>(machine);
  Register<"VelmorEntity_PutInEntity", EntityPutInEntity>(machine);
  Register<"VelmorEntity_Enable", EntityOp<&VelmorEntity::Enable>>(machine);
  Register<"VelmorEntity_Disable", EntityOp<&VelmorEntity::Disable>>(machine);
  Register<"VelmorEntity_GetUseNode", EntityGetUseNode>(machine);
  Register<"VelmorEntity_MakeUseable", EntityOp<&VelmorEntity::MakeUseable>>(machine);
  Register<"VelmorEntity_MakeUnUseable", EntityOp<&VelmorEntity::MakeUnUseable>>(machine);
  Register<"VelmorEntity_MakeAttackable", EntityOp<&VelmorEntity::MakeAttackable>>(machine);
  // The script name has a small a where the C++ method is spelled MakeUnAttackable; scripts depend
  // on the quoted form.
  Register<"VelmorEntity_MakeUnattackable", EntityOp<&VelmorEntity::MakeUnAttackable>>(machine);
  Register<"VelmorEntity_ObstructPaths", SetObstructPaths<1>>(machine);
  Register<"VelmorEntity_AllowPaths", SetObstructPaths<0>>(machine);
  // Both scripts run after the registrations, bindings before behaviours, so the behaviours can
  // build on what the bindings script sets up.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Entity.lua");
  velmor::script::RunBindingScript(machine, "Scripts/Behaviours/Entity.lua");
  return 0;
}

int Lua_VelmorPrefab::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorPrefab_Destroy", PrefabDestroy>(machine);
  Register<"VelmorPrefab_Turn", PrefabTurn>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Prefab.lua");
  velmor::script::RunBindingScript(machine, "Scripts/Behaviours/Prefab.lua");
  return 0;
}

int Lua_VelmorMission::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorMission_Destroy", MissionDestroy>(machine);
  Register<"VelmorMission_ImportFromFile", MissionImportFromFile>(machine);
  Register<"VelmorMission_IsLastMission", MissionIsLastMission>(machine);
  Register<"VelmorMission_GetDifficultyLevel", MissionGetDifficultyLevel>(machine);
  Register<"VelmorMission_SetDifficultyLevel", MissionSetDifficultyLevel>(machine);
  Register<"VelmorMission_GetNextMission", MissionGetNextMission>(machine);
  // Missions and levels run a bindings script alone; entities and prefabs also have a behaviours
  // script.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Mission.lua");
  return 0;
}

int Lua_VelmorLevel::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorLevel_Destroy", LevelDestroy>(machine);
  Register<"VelmorLevel_ImportFromFile", LevelImportFromFile>(machine);
  // Supporting lookup of another type takes one more line with that type as T, plus the include of
  // its header.
  Register<"VelmorLevel_GetEntityByName", GetByName<VelmorEntity>>(machine);
  Register<"VelmorLevel_GetParticleSystemByName", GetByName<VelmorParticleSystem>>(machine);
  Register<"VelmorLevel_GetActorByName", GetByName<VelmorActor>>(machine);
  Register<"VelmorLevel_GetAreaByName", GetByName<VelmorArea>>(machine);
  Register<"VelmorLevel_GetTriggerZoneByName", GetByName<VelmorTriggerZone>>(machine);
  Register<"VelmorLevel_GetWeaponByName", GetByName<VelmorWeapon>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Level.lua");
  return 0;
}

// The four shutdown functions do nothing with the machine, as the Lua_Init functions store nothing
// here that would have to be released.
int Lua_VelmorEntity::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorPrefab::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorMission::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorLevel::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
