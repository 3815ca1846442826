/*
 * Lets scripts act directly on the game camera, tiles, particle systems and soldiers; nothing is
 * queued here for later. The handlers share one shape: read the arguments in script order, call
 * Done, test what is needed, then act and send back a result or nothing. Camera handlers take
 * names and resolve them in the current level, while the others take object handles. The Lua_Init
 * functions tie handlers to script names, and no state is kept here between calls.
 */
#include "game/script/bindings/VelmorCameraActorBindings.h"

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "platform/os/MessageBox.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// ---- The game camera ----

// The camera functions name their objects: a name the current level does not hold as a T (or no
// level, or no camera) is a script error naming the argument.
template <class T>
std::shared_ptr<T> Named(BindingCall& call, const std::string& name, const char* what) {
  // The message says "argument 1", so a handler has to read the name as its first argument for the
  // error to point at the right place.
  std::shared_ptr<T> object = velmor::script::LevelObjectAs<T>(name);
  if (!object)
    call.Fail("argument 1: the current level has no " + std::string(what) + " \"" + name + "\"");
  return object;
}

// Returns a reference so that handlers need no null test. This counts on Fail leaving the handler,
// since the next line dereferences the pointer.
VelmorGameCamera& Camera(BindingCall& call) {
  if (!VelmorGame::GameCamera) call.Fail("the game has no camera");
  return *VelmorGame::GameCamera;
}

int CameraSetDefaults(BindingCall& call) {
  const float horizontal = call.Float();
  const float vertical = call.Float();
  const float radius = call.Float();
  call.Done();
  // All three numbers are read before the first setter runs, so a call that fails on an argument
  // changes none of the settings.
  VelmorGameCamera& camera = Camera(call);
  camera.SetHorizontalAngle(horizontal);
  camera.SetVerticalAngle(vertical);
  camera.SetRadius(radius);
  return 0;
}

int CameraSetToActor(BindingCall& call) {
  const std::string name = call.Text();
  const int angles = call.Bool();
  const int radius = call.Bool();
  call.Done();
  auto actor = Named<VelmorActor>(call, name, "actor");
  Camera(call).SetToActor(actor, angles, radius);
  return 0;
}

int CameraSetToEntity(BindingCall& call) {
  const std::string name = call.Text();
  call.Done();
  auto entity = Named<VelmorEntity>(call, name, "entity");
  // Scripts cannot choose the last two arguments; CameraSetToActor reads the values it passes in
  // the same positions from the call.
  Camera(call).SetToEntity(entity, 0, 0);
  return 0;
}

int CameraBindToEntity(BindingCall& call) {
  const std::string name = call.Text();
  call.Done();
  auto entity = Named<VelmorEntity>(call, name, "entity");
  Camera(call).SetBoundEntityMode(entity);
  return 0;
}

// ---- Path nodes ----

int NodeFitsActor(BindingCall& call) {
  auto tile = call.Object<VelmorPathNode>("tile");
  auto actor = call.Object<VelmorActor>("actor");
  call.Done();
  return call.ReturnBool(tile->FitsActor(*actor));
}

int NodeIsEqualTo(BindingCall& call) {
  auto first = call.Object<VelmorPathNode>("tile");
  auto second = call.Object<VelmorPathNode>("tile");
  call.Done();
  return call.ReturnBool(first->IsEqualTo(*second));
}

// ---- Particle systems ----

template <int (VelmorParticleSystem::*Op)()>
int ParticleOp(BindingCall& call) {
  // Op is a template argument, so pausing and unpausing share this body, with one instantiation
  // per registered name. The int that Op returns is dropped.
  auto system = call.Object<VelmorParticleSystem>("particle system");
  call.Done();
  ((*system).*Op)();
  return 0;
}

template <int Value>
int SetDestroyWhenSpent(BindingCall& call) {
  auto system = call.Object<VelmorParticleSystem>("particle system");
  call.Done();
  // Only the flag changes here. Value is fixed by the registration: 1 for DestroyWhenSpent and 0
  // for DoNotDestroyWhenSpent, so the script passes nothing but the system.
  system->DestroyWhenSpent = Value;
  return 0;
}

// ---- Actors ----

template <int (VelmorActor::*Op)(int)>
int ActorSetInt(BindingCall& call) {
  // The number goes to the setter as read, with no range applied here, and the setter's int result
  // does not reach the script.
  auto actor = call.Object<VelmorActor>("actor");
  const int value = call.Int();
  call.Done();
  ((*actor).*Op)(value);
  return 0;
}

template <int (VelmorActor::*Op)() const>
int ActorGetInt(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  call.Done();
  return call.ReturnInt(((*actor).*Op)());
}

// Anything but a live actor shows the notice and does nothing.
int ActorEnable(BindingCall& call) {
  // Read as optional so that a missing actor reaches the test below instead of becoming a script
  // error.
  auto actor = call.OptionalObject<VelmorActor>();
  call.Done();
  if (!actor) {
    platform::os::ShowMessageBox(VelmorGame::ApplicationTitle,
                                 "Actor->Enable()[Script]:Actor does not exist");
    return 0;
  }
  actor->Enable();
  return 0;
}

int ActorDisable(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  call.Done();
  actor->Disable();
  return 0;
}

int ActorGetPathNode(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  call.Done();
  // The pointer is passed on untested. ActorGetMapLocation shows that an actor may have no tile,
  // and treats that case as an error.
  return call.ReturnObject(actor->PathNode);
}

// MapX, then MapZ, of the actor's tile; an actor on no tile is a script error.
int ActorGetMapLocation(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  call.Done();
  // Tested before the first SendInteger, so the script gets both coordinates or an error: a tile
  // with MapX 4 and MapZ 9 gives 4, then 9.
  if (!actor->PathNode) call.Fail("argument 1 (actor) stands on no tile");
  call.Out().SendInteger(actor->PathNode->MapX);
  call.Out().SendInteger(actor->PathNode->MapZ);
  return call.Send();
}

int ActorSetMapLocation(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  const int x = call.Int();
  const int z = call.Int();
  call.Done();
  const auto& level = VelmorGame::CurrentLevel;
  // The level is tested first because its PathSystem is read through it; GetNode is reached only
  // when both exist.
  if (!level || !level->PathSystem) call.Fail("the current level has no tile grid");
  std::shared_ptr<VelmorPathNode> tile = level->PathSystem->GetNode(x, z);
  // The actor is argument 1, so the coordinates are reported as 2 and 3. Failing before
  // SetMapLocation leaves the actor where it was.
  if (!tile) {
    call.Fail("arguments 2 and 3 (" + std::to_string(x) + ", " + std::to_string(z) +
              ") name no tile of the grid");
  }
  actor->SetMapLocation(tile);
  return 0;
}

// Whether the soldier's ground rectangle overlaps the zone's, active or not.
int ActorIsInTriggerZone(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  auto zone = call.Object<VelmorTriggerZone>("trigger zone");
  call.Done();
  return call.ReturnBool(zone->ActorIsIn(*actor));
}

int ActorIsCarryingEntity(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  auto entity = call.Object<VelmorBaseObject>("entity");
  call.Done();
  return call.ReturnBool(actor->IsCarryingEntity(entity.get()));
}

int ActorSetReachPointState(BindingCall& call) {
  auto actor = call.Object<VelmorActor>("actor");
  auto tile = call.Object<VelmorPathNode>("tile");
  call.Done();
  actor->SetReachPointState(tile);
  return 0;
}

}  // namespace

// The binding script runs after the Register calls so that the names exist when it starts; the
// other Init functions keep the same order. Scripts depend on the quoted names, whereas a
// handler's C++ name can change freely.
int Lua_VelmorGameCamera::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorGameCamera_SetDefaults", CameraSetDefaults>(machine);
  Register<"VelmorGameCamera_SetToActor", CameraSetToActor>(machine);
  Register<"VelmorGameCamera_SetToEntity", CameraSetToEntity>(machine);
  Register<"VelmorGameCamera_BindToEntity", CameraBindToEntity>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/GameCamera.lua");
  return 0;
}

int Lua_VelmorPathNode::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorPathNode_FitsActor", NodeFitsActor>(machine);
  Register<"VelmorPathNode_IsEqualTo", NodeIsEqualTo>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/PathNode.lua");
  return 0;
}

int Lua_VelmorParticleSystem::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorParticleSystem_Pause", ParticleOp<&VelmorParticleSystem::Pause>>(machine);
  Register<"VelmorParticleSystem_Unpause", ParticleOp<&VelmorParticleSystem::UnPause>>(machine);
  Register<"VelmorParticleSystem_DestroyWhenSpent", SetDestroyWhenSpent<1>>(machine);
  Register<"VelmorParticleSystem_DoNotDestroyWhenSpent", SetDestroyWhenSpent<0>>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/ParticleSystem.lua");
  return 0;
}

int Lua_VelmorActor::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorActor_SetActionPoints", ActorSetInt<&VelmorActor::SetActionPoints>>(machine);
  Register<"VelmorActor_SetMaximumActionPoints", ActorSetInt<&VelmorActor::SetMaximumActionPoints>>(
      machine);
  Register<"VelmorActor_GetActionPoints", ActorGetInt<&VelmorActor::GetActionPoints>>(machine);
  Register<"VelmorActor_GetMaximumActionPoints", ActorGetInt<&VelmorActor::GetMaximumActionPoints>>(
      machine);
  Register<"VelmorActor_Enable", ActorEnable>(machine);
  Register<"VelmorActor_Disable", ActorDisable>(machine);
  Register<"VelmorActor_GetPathNode", ActorGetPathNode>(machine);
  Register<"VelmorActor_GetMapLocation", ActorGetMapLocation>(machine);
  Register<"VelmorActor_SetMapLocation", ActorSetMapLocation>(machine);
  Register<"VelmorActor_IsInTriggerZone", ActorIsInTriggerZone>(machine);
  Register<"VelmorActor_IsCarryingEntity", ActorIsCarryingEntity>(machine);
  Register<"VelmorActor_SetReachPointState", ActorSetReachPointState>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/Actor.lua");
  return 0;
}

// Nothing is undone at shutdown, here or in the three functions below, because the handlers keep
// no state of their own.
int Lua_VelmorGameCamera::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorPathNode::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorParticleSystem::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
int Lua_VelmorActor::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
