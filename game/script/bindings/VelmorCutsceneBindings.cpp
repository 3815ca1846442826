#include "game/script/bindings/VelmorCutsceneBindings.h"

#include <lua5.1/lua.hpp>

#include <memory>
#include <string>

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

namespace {

using Cutscene = VelmorCutscene;

constexpr float kStep = 0.1f;

// The script file and line of the call, for the log lines of skipped steps.
std::string CallSite(lua_State* s) {
  lua_Debug where{};
  for (int level = 1; level < 8 && lua_getstack(s, level, &where) == 1; ++level) {
    if (lua_getinfo(s, "Sl", &where) != 0 && where.currentline > 0) {
      return std::string(where.short_src) + ":" + std::to_string(where.currentline);
    }
  }
  return "?";
}

// The arguments of one call, read in order, and its result.
class Call {
 public:
  Call(lua_State* s, const char* function)
      : s_(s), function_(function), vm_(VelmorScriptManager::GetVirtualMachine(s)) {}
  bool Ok() const { return vm_ != nullptr; }
  float Float() { return vm_->RetrieveFromLua->RetrieveFloat(); }
  int Int() { return vm_->RetrieveFromLua->RetrieveInteger(); }
  int Boolean() { return vm_->RetrieveFromLua->RetrieveBoolean(); }
  std::string String() { return vm_->RetrieveFromLua->RetrieveString(); }
  void Done() { vm_->RetrieveFromLua->FinishRetrieving(); }

  template <class T>
  std::shared_ptr<T> Named(const std::string& name, const char* kind) {
    std::shared_ptr<T> found;
    if (const auto& level = VelmorGame::CurrentLevel) {
      const auto it = level->ObjectList.find(name);
      if (it != level->ObjectList.end()) found = std::dynamic_pointer_cast<T>(it->second);
    }
    if (!found) Skipped(std::string("no ") + kind + " named \"" + name + "\" in the level");
    return found;
  }
  // The tile of the current level's grid at (x, z), or null (logged) outside it.
  std::shared_ptr<VelmorPathNode> Tile(long long x, long long z) {
    if (!InGrid(x, z)) return nullptr;
    std::shared_ptr<VelmorPathNode> node =
        VelmorGame::CurrentLevel->PathSystem->GetNode(static_cast<int>(x), static_cast<int>(z));
    if (!node) Skipped("no tile at " + std::to_string(x) + "," + std::to_string(z));
    return node;
  }
  // Tile coordinates as sums of a tile and an offset, which may leave the range of an Int.
  bool InGrid(long long x, long long z) {
    const auto& level = VelmorGame::CurrentLevel;
    if (level && level->PathSystem && x >= 0 && z >= 0 && x < level->PathSystem->MapWidth &&
        z < level->PathSystem->MapHeight) {
      return true;
    }
    Skipped("no tile at " + std::to_string(x) + "," + std::to_string(z));
    return false;
  }
  void Skipped(const std::string& why) {
    TDebugger::DebugLog(std::string(function_) + ": " + why + ", step skipped (" + CallSite(s_) +
                        ")");
  }

  int Return(float time) {
    vm_->SendToLua->SendFloat(time);
    return vm_->SendToLua->SendAll();
  }
  int ReturnString(const std::string& text) {
    vm_->SendToLua->SendString(text);
    return vm_->SendToLua->SendAll();
  }

 private:
  lua_State* s_;
  const char* function_;
  VelmorVirtualMachine* vm_;
};

// Steps that take only the start time.
template <int (*Builder)(float)>
int TimeOnly(lua_State* s) {
  Call c(s, "VelmorCutscene");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  c.Done();
  Builder(t);
  return c.Return(t + kStep);
}

// Steps that take the start time and one object by name.
template <class Object, int (*Builder)(float, const std::shared_ptr<Object>&)>
int OneObject(lua_State* s) {
  Call c(s, "VelmorCutscene");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  c.Done();
  const auto object =
      c.Named<Object>(name, std::is_same_v<Object, VelmorActor> ? "actor" : "entity");
  if (!object) return c.Return(t);
  Builder(t, object);
  return c.Return(t + kStep);
}

int GetLastTriggeredActorName(lua_State* s) {
  Call c(s, "VelmorCutscene_GetLastTriggeredActorName");
  if (!c.Ok()) return 0;
  c.Done();
  const auto& hook = Cutscene::Hooks().LastTriggeredActorName;
  return c.ReturnString(hook ? hook() : std::string());
}

int SetCameraDefaults(lua_State* s) {
  Call c(s, "VelmorCutscene_SetCameraDefaults");
  if (!c.Ok()) return 0;
  const float t = c.Float(), h = c.Float(), v = c.Float(), r = c.Float();
  c.Done();
  Cutscene::SetCameraDefaults(t, h, v, r);
  return c.Return(t + kStep);
}

int SetCameraToActor(lua_State* s) {
  Call c(s, "VelmorCutscene_SetCameraToActor");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int zoom = c.Boolean(), rotation = c.Boolean();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::SetCameraToActor(t, actor, zoom, rotation);
  return c.Return(t + kStep);
}

int MoveCameraToActor(lua_State* s) {
  Call c(s, "VelmorCutscene_MoveCameraToActor");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::MoveCameraToActor(t, actor, duration, ease);
  return c.Return(t + duration + kStep);
}

int MoveCameraToActorEx(lua_State* s) {
  Call c(s, "VelmorCutscene_MoveCameraToActorEx");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  const float h = c.Float(), v = c.Float(), r = c.Float();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::MoveCameraToActorEx(t, actor, duration, ease, h, v, r);
  return c.Return(t + duration + kStep);
}

int MoveCameraToEntity(lua_State* s) {
  Call c(s, "VelmorCutscene_MoveCameraToEntity");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  c.Done();
  const auto entity = c.Named<VelmorEntity>(name, "entity");
  if (!entity) return c.Return(t);
  Cutscene::MoveCameraToEntity(t, entity, duration, ease);
  return c.Return(t + duration + kStep);
}

std::shared_ptr<VelmorVirtualPathNode> VirtualTile(Call& c, int x, int z) {
  if (!c.InGrid(x, z)) return nullptr;
  std::unique_ptr<VelmorVirtualPathNode> node =
      VelmorGame::CurrentLevel->PathSystem->GetVirtualNode(x, z);
  return node ? std::shared_ptr<VelmorVirtualPathNode>(std::move(node)) : nullptr;
}

int SetCameraToPathNode(lua_State* s) {
  Call c(s, "VelmorCutscene_SetCameraToPathNode");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const int x = c.Int(), z = c.Int();
  const int zoom = c.Boolean(), rotation = c.Boolean();
  c.Done();
  const auto node = VirtualTile(c, x, z);
  if (!node) return c.Return(t);
  Cutscene::SetCameraToPathNode(t, node, zoom, rotation);
  return c.Return(t + kStep);
}

int MoveCameraToPathNode(lua_State* s) {
  Call c(s, "VelmorCutscene_MoveCameraToPathNode");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const int x = c.Int(), z = c.Int();
  const float duration = c.Float();
  const int ease = c.Int();
  c.Done();
  const auto node = VirtualTile(c, x, z);
  if (!node) return c.Return(t);
  Cutscene::MoveCameraToPathNode(t, node, duration, ease);
  return c.Return(t + duration + kStep);
}

int InvisibleActorSpeak(lua_State* s) {
  Call c(s, "VelmorCutscene_InvisibleActorSpeak");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  const std::string text = c.String();
  c.Done();
  const auto actor = c.Named<VelmorInvisibleActor>(name, "invisible actor");
  if (!actor) return c.Return(t);
  Cutscene::InvisibleActorSpeak(t, actor, text, duration, ease);
  return c.Return(t + duration + kStep);
}

int EntityMove(lua_State* s) {
  Call c(s, "VelmorCutscene_EntityMove");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int dx = c.Int(), dz = c.Int();
  c.Done();
  const auto entity = c.Named<VelmorEntity>(name, "entity");
  if (!entity || !VelmorGame::CurrentLevel->PathSystem) return c.Return(t);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  entity->GetGlobalPosition(x, y, z);
  const auto under = VelmorGame::CurrentLevel->PathSystem->FindNode(x, y, z, 0);
  if (!under) {
    c.Skipped("the entity \"" + name + "\" stands on no tile");
    return c.Return(t);
  }
  const auto node =
      c.Tile(static_cast<long long>(under->MapX) + dx, static_cast<long long>(under->MapZ) + dz);
  if (!node) return c.Return(t);
  Cutscene::EntityPosition(t, entity, node);
  return c.Return(t + kStep);
}

int EntityPosition(lua_State* s) {
  Call c(s, "VelmorCutscene_EntityPosition");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int x = c.Int(), z = c.Int();
  c.Done();
  const auto entity = c.Named<VelmorEntity>(name, "entity");
  if (!entity) return c.Return(t);
  const auto node = c.Tile(x, z);
  if (!node) return c.Return(t);
  Cutscene::EntityPosition(t, entity, node);
  return c.Return(t + kStep);
}

int ActorSpeak(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorSpeak");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  const std::string text = c.String();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::ActorSpeak(t, actor, text, duration, ease);
  return c.Return(t + duration + kStep);
}

int ActorSpeakEx(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorSpeakEx");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const float duration = c.Float();
  const int ease = c.Int();
  const std::string text = c.String();
  const float h = c.Float(), v = c.Float(), r = c.Float();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::ActorSpeakEx(t, actor, text, duration, ease, h, v, r);
  return c.Return(t + duration + kStep);
}

int ActorWalk(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorWalk");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int dx = c.Int(), dz = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  // The walk starts where the actor will stand by then: its end tile must be on the grid.
  const VelmorProspectiveActorState planned = Cutscene::GetActorStateAtTime(actor, t);
  if (!planned.PathNode) {
    c.Skipped("the actor \"" + name + "\" stands on no tile");
    return c.Return(t);
  }
  if (!c.InGrid(static_cast<long long>(planned.PathNode->MapX) + dx,
                static_cast<long long>(planned.PathNode->MapZ) + dz)) {
    return c.Return(t);
  }
  return c.Return(Cutscene::ActorWalk(t, actor, dx, dz) + kStep);
}

int ActorStance(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorStance");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  int from = c.Int(), to = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  if (to == -1) to = actor->GetStance();
  if (from == -1) from = actor->GetStance();
  if (from == to) return c.Return(t);
  return c.Return(Cutscene::ActorChangeStance(t, actor, from, to) + kStep);
}

int ActorPosition(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorPosition");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int x = c.Int(), z = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor || !c.Tile(x, z)) return c.Return(t);
  Cutscene::ActorPosition(t, actor, x, z);
  return c.Return(t + kStep);
}

int ActorDirection(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorDirection");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int direction = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  Cutscene::ActorDirection(t, actor, direction);
  return c.Return(t + kStep);
}

int ActorAttackActor(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorAttackActor");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string attackerName = c.String(), targetName = c.String();
  const int moveCamera = c.Boolean();
  c.Done();
  const auto attacker = c.Named<VelmorActor>(attackerName, "actor");
  const auto target = attacker ? c.Named<VelmorActor>(targetName, "actor") : nullptr;
  if (!attacker || !target) return c.Return(t);
  return c.Return(Cutscene::ActorAttackActor(t, attacker, target, moveCamera));
}

int ActorAttackEntity(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorAttackEntity");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string attackerName = c.String(), targetName = c.String();
  const int moveCamera = c.Boolean();
  c.Done();
  const auto attacker = c.Named<VelmorActor>(attackerName, "actor");
  const auto target = attacker ? c.Named<VelmorEntity>(targetName, "entity") : nullptr;
  if (!attacker || !target) return c.Return(t);
  return c.Return(Cutscene::ActorAttackEntity(t, attacker, target, moveCamera));
}

int ActorSetAttackMode(lua_State* s) {
  Call c(s, "VelmorCutscene_ActorSetAttackMode");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int mode = c.Int();
  c.Done();
  const auto actor = c.Named<VelmorActor>(name, "actor");
  if (!actor) return c.Return(t);
  // The builder's Int result, not a time.
  return c.Return(static_cast<float>(Cutscene::ActorSetAttackMode(t, actor, mode)));
}

int SetDynamicLighting(lua_State* s) {
  Call c(s, "VelmorCutscene_SetDynamicLighting");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  float v[12];
  for (float& value : v) value = c.Float();
  c.Done();
  Cutscene::SetDynamicLighting(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                               v[11]);
  return c.Return(t + kStep);
}

int SetNamedSwitch(lua_State* s) {
  Call c(s, "VelmorCutscene_SetNamedSwitch");
  if (!c.Ok()) return 0;
  const float t = c.Float();
  const std::string name = c.String();
  const int value = c.Boolean();
  c.Done();
  Cutscene::SetNamedSwitch(t, name, value);
  return c.Return(t + kStep);
}

template <int (*Builder)(float, float)>
int Fade(lua_State* s) {
  Call c(s, "VelmorCutscene_Fade");
  if (!c.Ok()) return 0;
  const float t = c.Float(), duration = c.Float();
  c.Done();
  Builder(t, duration);
  return c.Return(t + duration + kStep);
}

int ShakeCamera(lua_State* s) {
  Call c(s, "VelmorCutscene_ShakeCamera");
  if (!c.Ok()) return 0;
  const float t = c.Float(), power = c.Float(), duration = c.Float();
  const int wait = c.Boolean();
  c.Done();
  Cutscene::ShakeCamera(t, power, duration, wait);
  return c.Return(wait == 1 ? t + duration + kStep : t + kStep);
}

int Skip(lua_State* s) {
  Call c(s, "VelmorCutscene_Skip");
  if (!c.Ok()) return 0;
  c.Done();
  Cutscene::SkipToEnd();
  return 0;
}

}  // namespace

int Lua_VelmorCutscene::Lua_Init(VelmorVirtualMachine* machine) {
  struct Entry {
    const char* name;
    VelmorNativeFunction function;
  };
  static constexpr Entry kFunctions[] = {
      {"VelmorCutscene_GetLastTriggeredActorName", GetLastTriggeredActorName},
      {"VelmorCutscene_PauseMusic", TimeOnly<&Cutscene::PauseMusic>},
      {"VelmorCutscene_ResumeMusic", TimeOnly<&Cutscene::ResumeMusic>},
      {"VelmorCutscene_SetCameraDefaults", SetCameraDefaults},
      {"VelmorCutscene_RestoreCameraDefaults", TimeOnly<&Cutscene::RestoreCameraDefaults>},
      {"VelmorCutscene_SetCameraToActor", SetCameraToActor},
      {"VelmorCutscene_MoveCameraToActor", MoveCameraToActor},
      {"VelmorCutscene_MoveCameraToActorEx", MoveCameraToActorEx},
      {"VelmorCutscene_SetCameraToEntity", OneObject<VelmorEntity, &Cutscene::SetCameraToEntity>},
      {"VelmorCutscene_MoveCameraToEntity", MoveCameraToEntity},
      {"VelmorCutscene_SetCameraToPathNode", SetCameraToPathNode},
      {"VelmorCutscene_MoveCameraToPathNode", MoveCameraToPathNode},
      {"VelmorCutscene_InvisibleActorSpeak", InvisibleActorSpeak},
      {"VelmorCutscene_EntityOpen", OneObject<VelmorEntity, &Cutscene::EntityOpen>},
      {"VelmorCutscene_EntityClose", OneObject<VelmorEntity, &Cutscene::EntityClose>},
      {"VelmorCutscene_EntityMove", EntityMove},
      {"VelmorCutscene_EntityPosition", EntityPosition},
      {"VelmorCutscene_EntityExplode", OneObject<VelmorEntity, &Cutscene::EntityExplode>},
      {"VelmorCutscene_EntityDestroy", OneObject<VelmorEntity, &Cutscene::EntityDestroy>},
      {"VelmorCutscene_EntityEnable", OneObject<VelmorEntity, &Cutscene::EntityEnable>},
      {"VelmorCutscene_EntityDisable", OneObject<VelmorEntity, &Cutscene::EntityDisable>},
      {"VelmorCutscene_ActorSpeak", ActorSpeak},
      {"VelmorCutscene_ActorSpeakEx", ActorSpeakEx},
      {"VelmorCutscene_ActorWalk", ActorWalk},
      {"VelmorCutscene_ActorStance", ActorStance},
      {"VelmorCutscene_ActorPosition", ActorPosition},
      {"VelmorCutscene_ActorDirection", ActorDirection},
      {"VelmorCutscene_ActorEnable", OneObject<VelmorActor, &Cutscene::ActorEnable>},
      {"VelmorCutscene_ActorDisable", OneObject<VelmorActor, &Cutscene::ActorDisable>},
      {"VelmorCutscene_ActorDie", OneObject<VelmorActor, &Cutscene::ActorDie>},
      {"VelmorCutscene_ActorDestroy", OneObject<VelmorActor, &Cutscene::ActorDestroy>},
      {"VelmorCutscene_ActorAttackActor", ActorAttackActor},
      {"VelmorCutscene_ActorAttackEntity", ActorAttackEntity},
      {"VelmorCutscene_ActorSetAttackMode", ActorSetAttackMode},
      {"VelmorCutscene_SetDynamicLighting", SetDynamicLighting},
      {"VelmorCutscene_UpdateLOS", TimeOnly<&Cutscene::UpdateLOS>},
      {"VelmorCutscene_EndCutscene", TimeOnly<&Cutscene::EndCutscene>},
      {"VelmorCutscene_SetNamedSwitch", SetNamedSwitch},
      {"VelmorCutscene_FadeOut", Fade<&Cutscene::FadeOut>},
      {"VelmorCutscene_FadeIn", Fade<&Cutscene::FadeIn>},
      {"VelmorCutscene_ShakeCamera", ShakeCamera},
      {"VelmorCutscene_Skip", Skip},
  };
  static_assert(std::size(kFunctions) == 42);
  for (const Entry& entry : kFunctions) machine->RegisterFunction(entry.name, entry.function);
  const std::string script = "Scripts/Bindings/Cutscene.lua";
  if (velmor::datafiles::GetFileType(script) == velmor::datafiles::kFile) {
    machine->RunLuaScriptFromDisk(script);
  }
  return 0;
}
