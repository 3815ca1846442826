// Making a read level ready for play: preloading, instantiating its objects (all others before the
// actors), loading the compiled level's grid and companion data, placing the objects on the grid,
// and the level's lighting and wind.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/VelmorAIBindings.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "platform/os/QuitSignal.h"

namespace {

// A soldier's behaviour scripts in its AI folder: the global functions, then one file per state.
constexpr const char* kAIScriptFiles[] = {"/Global.lua",
                                          "/Static.lua",
                                          "/Attack.lua",
                                          "/Defend.lua",
                                          "/Protect.lua",
                                          "/Flank.lua",
                                          "/FindSniperPoint.lua",
                                          "/Snipe.lua",
                                          "/FindAmbushPoint.lua",
                                          "/Ambush.lua",
                                          "/FindHidePoint.lua",
                                          "/Hide.lua",
                                          "/Flee.lua",
                                          "/Hunt.lua",
                                          "/Sneak.lua",
                                          "/Lure.lua",
                                          "/Scout.lua",
                                          "/ReachPoint.lua"};

// One decision of a computer soldier is a handful of queries: a script call that runs far longer
// than any decision needs is stopped as an error (the controller then decides again, within its
// own bound), rather than holding the game for the whole budget of the other machines.
constexpr long long kAIInstructionBudget = 50'000'000;

void LimitAIMachine(VelmorVirtualMachine& machine) {
  const long long budget = VelmorScriptManager::InstructionBudget();
  machine.SetInstructionLimit(budget > 0 && budget < kAIInstructionBudget ? budget
                                                                          : kAIInstructionBudget);
}

}  // namespace

int VelmorLevel::PreloadResources(int flag) {
  TDebugger::DebugLog("<Level->PreloadResources");
  ForEachObject([flag](VelmorBaseObject& o) {
    TDebugger::DebugLog("Preloading Resources for :" + o.getName());
    o.PreloadResources(flag);
  });
  if (WeatherPS) WeatherPS->PreloadResources(flag);
  TDebugger::DebugLog("Level->PreloadResources/>");
  return 0;
}

int VelmorLevel::Instantiate(int flag) {
  if (Instantiated == 1) return 0;
  if (VelmorGame::GraphicsEngine)
    Pivot = VelmorGame::GraphicsEngine->CreateMeshPivot("VelmorLevel");
  if (Compiled == 1) {
    LoadPathSystem();
    LoadTutorialData();
    LoadAITriggers();
  }
  const auto self = std::static_pointer_cast<VelmorLevel>(shared_from_this());
  const int noDynamicLighting = VelmorGraphicsSettings::GetDynamicLightingDisabled();
  const int noDynamicShadows = VelmorGraphicsSettings::GetDynamicShadowsDisabled();
  // A level of many thousand objects instantiates for long: once Ctrl-C has come the objects
  // still to do are passed over, and the game goes on to its loop, which takes the quit.
  bool stopped = false;
  auto quitting = [&] {
    if (!stopped && platform::os::QuitSignalReceived()) {
      stopped = true;
      TDebugger::DebugLog("Level " + Name + ": instantiating stopped, the game was asked to quit");
    }
    return stopped;
  };
  auto place = [&](VelmorBaseObject& o) {
    platform::os::QuitTestPoint("level objects");
    if (quitting()) return;
    o.Instantiate(flag);
    o.ParentToLevel(self);
    o.ForceTransformUpdate();
    if (noDynamicLighting != 0) o.DisableDynamicLighting();
    if (noDynamicShadows != 0) o.DisableDynamicShadows();
  };
  auto isActor = [](VelmorBaseObject& o) { return dynamic_cast<VelmorActor*>(&o) != nullptr; };
  ForEachObject([&](VelmorBaseObject& o) {
    if (!isActor(o)) place(o);
  });
  ForEachObject([&](VelmorBaseObject& o) {
    if (isActor(o)) place(o);
  });
  ForEachObject([&](VelmorBaseObject& o) {
    if (!isActor(o) && !quitting()) o.PostInstantiate(flag);
  });
  ForEachObject([&](VelmorBaseObject& o) {
    if (isActor(o) && !quitting()) o.PostInstantiate(flag);
  });
  if (WeatherPS) {
    WeatherPS->Instantiate(1);
    // Effects start paused; the weather plays for as long as the level lives.
    if (auto weather = std::dynamic_pointer_cast<VelmorParticleSystem>(WeatherPS)) {
      weather->UnPause();
    }
    WeatherPS->DoNotSaveWithLevel = 1;
    AddObject(WeatherPS);
  }
  if (Compiled == 0 && !quitting()) Compile(0);
  if (VelmorGame::Game) {
    // The computer players' machine starts afresh with each level, with the AI functions alone.
    if (VelmorGame::Game->AIScript) VelmorGame::Game->AIScript->Destroy();
    VelmorGame::Game->AIScript = VelmorScriptManager::CreateVM();
    if (VelmorGame::Game->AIScript) {
      LimitAIMachine(*VelmorGame::Game->AIScript);
      Lua_VelmorAI::Lua_Init(VelmorGame::Game->AIScript.get());
    }
  }
  LoadActorAIScripts();
  AssignActorsToPathNodes();
  AssignEntitiesToPathNodes();
  AssignPrefabsToPathNodes();
  AssignInventoryObjectsToPathNodes();
  ConfirmOneActorPerPathNode();
  // A saved game brings its teams' sight with it; a fresh level works it out in full.
  if (LoadedFromDisk == 0 && VelmorGame::MODE_DEV != 1) {
    VelmorLineOfSightManager::SetCompleteRecalculationPending();
  }
  SetDynamicLighting();
  SetWind();
  Instantiated = 1;
  return 0;
}

int VelmorLevel::LoadActorAIScripts() {
  VelmorVirtualMachine* machine = VelmorGame::Game ? VelmorGame::Game->AIScript.get() : nullptr;
  if (!machine) return 0;
  for (const auto& player : VelmorPlayer::Players()) {
    if (!player || player->Control != VelmorPlayer::CONTROL_CPU) continue;
    ForEachObject([&](VelmorBaseObject& o) {
      auto* actor = dynamic_cast<VelmorActor*>(&o);
      if (!actor || actor->Team != player->Team) return;
      // Soldiers that share a folder run its files again, which only defines the same functions.
      for (const char* file : kAIScriptFiles) {
        const std::string path = actor->GeneralAIFolder + file;
        if (VelmorGraphicsEngine::GetFileType(path) == 1) machine->RunLuaScriptFromDisk(path);
      }
    });
  }
  return 0;
}

int VelmorLevel::AssignActorsToPathNodes() {
  ForEachObject([this](VelmorBaseObject& o) {
    auto* actor = dynamic_cast<VelmorActor*>(&o);
    if (!actor) return;
    if (actor->StandardDirection == 0) actor->StandardDirection = STANDARDDIRECTION_DOWN;
    if (!PathSystem) return;
    float x = actor->XPos, y = actor->YPos, z = actor->ZPos;
    std::shared_ptr<VelmorPathNode> node = PathSystem->FindNode(x, y, z, 0);
    if (!node) {
      // Off the grid: the actor keeps its stored place and stands on no tile.
      TDebugger::DebugLog("**Warning** - Level " + Name + ": actor " + actor->getName() +
                              " stands outside the path grid",
                          1);
      return;
    }
    const auto direction = static_cast<std::size_t>(actor->StandardDirection);
    if (actor->Stance == VelmorActor::STANCE_PRONE && direction < 9) {
      actor->SetPosition(node->X, node->Y[0] + node->CrawlYOffset[direction], node->Z);
      actor->SetQuaternion(node->CrawlQuat[direction]);
    } else {
      actor->SetPosition(node->X, node->Y[0], node->Z);
      if (direction < 9 && StandardDirectionQuaternions[direction]) {
        actor->SetQuaternion(*StandardDirectionQuaternions[direction]);
      }
    }
    actor->PathNode = node;
    node->Actor = std::static_pointer_cast<VelmorActor>(actor->shared_from_this());
    actor->ForcePositionUpdate();
    // Where the other side last saw him: a saved game keeps only the tile's column and row.
    actor->UnseenPathNode =
        PathSystem->GetNode(actor->UnseenPathNodeMapX, actor->UnseenPathNodeMapZ);
  });
  return 0;
}

int VelmorLevel::AssignEntitiesToPathNodes() {
  ForEachObject([](VelmorBaseObject& o) {
    auto* entity = dynamic_cast<VelmorEntity*>(&o);
    if (entity && entity->AffectsPaths() != 0) entity->ForcePositionUpdate();
  });
  return 0;
}

int VelmorLevel::AssignInventoryObjectsToPathNodes() {
  ForEachObject([](VelmorBaseObject& o) {
    auto* item = dynamic_cast<VelmorInventoryEntity*>(&o);
    if (item && item->Location == VelmorInventoryEntity::LOCATION_NONE) item->PlaceIntoMap();
  });
  return 0;
}

int VelmorLevel::ConfirmOneActorPerPathNode() {
  std::vector<VelmorActor*> actors;
  for (const auto& [name, object] : ObjectList) {
    if (auto* actor = dynamic_cast<VelmorActor*>(object.get()); actor && actor->PathNode) {
      actors.push_back(actor);
    }
  }
  for (VelmorActor* a : actors) {
    for (VelmorActor* b : actors) {
      if (a != b && a->PathNode->IsEqualTo(*b->PathNode)) {
        TDebugger::DebugLog(
            "Two actors on the same path node:" + a->getName() + " and " + b->getName(), 1);
      }
    }
  }
  return 0;
}

int VelmorLevel::SetDynamicLighting() {
  // Without compiled light maps nothing else brings the level's ambient light to its surfaces:
  // the scene's own ambient carries it, so faces turned from both lights are not black.
  if (LightmapsCompiled == 0) {
    VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
    if (engine && engine->TVLightEngine) {
      engine->TVLightEngine->SetGlobalAmbient(AmbientRed, AmbientGreen, AmbientBlue);
    }
  }
  return VelmorDynamicLightSystem::SetLights(
      DirLight1X, DirLight1Y, DirLight1Z, DirLight1Red, DirLight1Green, DirLight1Blue, DirLight2X,
      DirLight2Y, DirLight2Z, DirLight2Red, DirLight2Green, DirLight2Blue);
}

int VelmorLevel::SetWind() {
  return VelmorWindSystem::SetWindVector(WindVectorX, WindVectorY, WindVectorZ);
}

cTV_3DVECTOR VelmorLevel::GetShadowLightVector() const {
  return cTV_3DVECTOR{DirLight1X, DirLight1Y, DirLight1Z};
}
