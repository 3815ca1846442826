// The console's commands: global functions of the console machine only. Each prints through
// VelmorConsole::AddLineToConsole (which adds no separator; "|" ends a console line) and returns
// nothing. An argument of the wrong kind (a name that is not text, a number that is not one) is
// refused before anything happens, with a script error naming the command that the console shows
// as a line. Files that commands write go to the per-user data folder, under a relative name that
// cannot leave it; files they read come from the game's data.

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/effects/VelmorPostProcessEffects.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/render/resources/VelmorTexture.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/Error.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorSavedInventories.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/console/VelmorMapDebugOverlay.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleAttractor.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

void Print(const std::string& text) {
  VelmorConsole::AddLineToConsole(text);
}

std::string Int(long long value) {
  return velmor::FormatInt(value);
}

std::string Float(double value) {
  return velmor::FormatFloat(value);
}

// The arguments of one command call, each checked for its kind before it is read.
class Arguments {
 public:
  Arguments(lua_State* state, const char* command)
      : vm_(VelmorScriptManager::GetVirtualMachine(state)), command_(command) {}
  ~Arguments() {
    if (vm_) vm_->RetrieveFromLua->FinishRetrieving();
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  std::string Text(const char* what) {
    Expect(LUA_TSTRING, what);
    return vm_ ? vm_->RetrieveFromLua->RetrieveString() : std::string();
  }
  int Integer(const char* what) {
    Expect(LUA_TNUMBER, what);
    return vm_ ? vm_->RetrieveFromLua->RetrieveInteger() : 0;
  }
  int Boolean(const char* what) {
    Expect(LUA_TBOOLEAN, what);
    return vm_ ? vm_->RetrieveFromLua->RetrieveBoolean() : 0;
  }
  float Number(const char* what) {
    Expect(LUA_TNUMBER, what);
    return vm_ ? vm_->RetrieveFromLua->RetrieveFloat() : 0.0f;
  }
  // A relative file name inside the folder it is taken in.
  std::string FileName() {
    std::string name = velmor::tactics::ContainedFileName(Text("a file name"));
    if (name.empty())
      Fail("a relative file name that stays inside the data folders", "another path");
    return name;
  }

 private:
  void Expect(int type, const char* what) {
    ++checked_;
    lua_State* state = vm_ ? vm_->RetrieveFromLua->LuaVM : nullptr;
    const int found = state ? lua_type(state, checked_) : LUA_TNONE;
    if (found == type) return;
    Fail(what, found == LUA_TNONE ? "nothing" : lua_typename(state, found));
  }
  [[noreturn]] void Fail(const std::string& what, const std::string& found) {
    if (vm_) vm_->RetrieveFromLua->FinishRetrieving();
    throw velmor::RuntimeError(std::string(command_) + ": argument " + std::to_string(checked_) +
                               " must be " + what + ", got " + found);
  }

  VelmorVirtualMachine* vm_;
  const char* command_;
  int checked_ = 0;
};

// ---- Lookups ----

template <class T>
std::shared_ptr<T> Named(const std::string& name) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  const auto it = level->ObjectList.find(name);
  return it == level->ObjectList.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <class T>
std::vector<std::shared_ptr<T>> All() {
  std::vector<std::shared_ptr<T>> out;
  if (!VelmorGame::CurrentLevel) return out;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(typed);
  }
  return out;
}

std::shared_ptr<VelmorActor> Bound() {
  return VelmorGame::SelectedActor();
}

VelmorPathSystem* Grid() {
  const auto& level = VelmorGame::CurrentLevel;
  return level ? level->PathSystem.get() : nullptr;
}

VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

std::string UserFile(const std::string& name) {
  return VelmorGame::DataFolder + name;
}

// ---- Command shapes ----

using Native = int (*)(lua_State*);

template <int (*Operation)()>
int Call(lua_State* state) {
  Arguments args(state, "");
  Operation();
  return 0;
}

// A command whose system this build does not have: says so.
template <const char* Name>
int Unavailable(lua_State* state) {
  Arguments args(state, Name);
  Print(std::string(Name) + " is not available in this build|");
  return 0;
}

// ---- Console, logging, rendering and interfaces ----

int Log(lua_State* s) {
  Arguments a(s, "log");
  Print(a.Text("a text"));
  return 0;
}

int DebugLog(lua_State* s) {
  Arguments a(s, "debuglog");
  TDebugger::DebugLog(a.Text("a text"), 0);
  return 0;
}

int Nothing(lua_State* s) {
  Arguments a(s, "");
  return 0;
}

template <int On>
int Profiler(lua_State* s) {
  Arguments a(s, "");
  if (Engine() && Engine()->TVEngine) Engine()->TVEngine->EnableProfiler(On, 0);
  return 0;
}

template <int On>
int Fps(lua_State* s) {
  Arguments a(s, "");
  if (Engine() && Engine()->TVEngine) Engine()->TVEngine->DisplayFPS(On);
  Print(On == 1 ? "FPS Enabled|" : "FPS Disabled|");
  return 0;
}

int GetResourceUse(lua_State* s) {
  Arguments a(s, "");
  const VelmorPathSystem* grid = Grid();
  int nodes = 0;
  if (grid) {
    for (int x = 0; x < grid->MapWidth; ++x) {
      for (int z = 0; z < grid->MapHeight; ++z) nodes += grid->NodeAt(x, z) ? 1 : 0;
    }
  }
  const std::pair<int, const char*> lines[] = {
      {VelmorResourceManager::GetActorMapSize(), " Actors|"},
      {VelmorResourceManager::GetMeshMapSize(), " Meshes|"},
      {VelmorResourceManager::GetTextureMapSize(), " Textures|"},
      {nodes, " Path Nodes|"},
      {VelmorSoundSample::GetResourceUse(), " Sound Samples|"},
      {VelmorBrush::GetResourceUse(), " Brushes|"},
      {VelmorBrushEffect::GetResourceUse(), " BrushEffects|"},
      {VelmorGUIGadget::GetResourceUse(), " GUIGadgets|"},
      {VelmorLevel::GetResourceUse(), " Levels|"},
      {VelmorBoundingBox::GetResourceUse(), " BoundingBoxes|"},
      {VelmorResourceManager::GetResourceUse(), " TextureResources|"},
      {VelmorBaseObject::GetResourceUse(), " BaseObjects|"},
      {VelmorMousePickController::GetResourceUse(), " MousePickControllers|"},
      {VelmorVirtualMachine::GetResourceUse(), " VirtualMachines|"},
      {VelmorParticleSystem::pGetResourceUse(), " ParticleSystems|"},
      {VelmorParticleEmitter::pGetResourceUse(), " ParticleEmitters|"},
      {VelmorParticleAttractor::pGetResourceUse(), " ParticleAttractors|"},
      {VelmorInventoryEntity::pGetResourceUse(), " InventoryEntities|"},
      {VelmorSavedInventories::GetResourceUse(), " SavedInventories|"},
  };
  for (const auto& [count, label] : lines) Print(Int(count) + label);
  return 0;
}

int CheckTextureUse(lua_State* s) {
  Arguments a(s, "");
  CTVTextureFactory* factory = Engine() ? Engine()->TVTextureFactory.get() : nullptr;
  if (!factory) return 0;
  Print("Texture Memory Used: " + Int(factory->GetUsedTextureMemory()) + "|");
  Print("Texture Memory Free: " + Int(factory->GetFreeTextureMemory()) + "|");
  Print("Texture Count: " + Int(factory->GetTextureCount()) + "|");
  Print("Texture Active Count: " + Int(factory->GetActiveCount()) + "|");
  Engine()->AddToLog("TextureLogger:");
  factory->DumpAllToDebug();
  return 0;
}

int WriteUserFile(const std::string& name, const std::string& bytes) {
  const std::string path = UserFile(name);
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) velmor::datafiles::CreateFolder(path.substr(0, slash));
  return velmor::tactics::WriteFileReplacing(path, bytes) ? 1 : 0;
}

int ExportResourceList(lua_State* s) {
  Arguments a(s, "exportresourcelist");
  const std::string name = a.FileName();
  std::map<std::string, std::string> resources;
  if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->ExportResourceList(resources);
  std::string bytes;
  for (const auto& [key, value] : resources) bytes += key + "\n";
  WriteUserFile(name, bytes);
  return 0;
}

template <int Value>
int Rendering(lua_State* s) {
  Arguments a(s, "");
  if (Engine()) Engine()->RenderingDisabled = Value;
  return 0;
}

// While the GUI is hidden only the console itself is drawn, so that it can be shown again.
template <int Show>
int Gui(lua_State* s) {
  Arguments a(s, "");
  VelmorInterface::RenderConsoleOnly = Show == 1 ? 0 : 1;
  return 0;
}

template <int Show>
int Hud(lua_State* s) {
  Arguments a(s, "");
  if (const auto& hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD)) {
    if (Show == 1) {
      hud->Show(0);
    } else {
      hud->Hide(0);
    }
  }
  return 0;
}

int SaveGlowSurface(lua_State* s) {
  Arguments a(s, "");
  VelmorGlowEffect::SaveSurfaceToDisk(UserFile("glowsurface.png"));
  Print("Glow Surface saved to \\glowsurface.png|");
  return 0;
}

int SaveDepthMap(lua_State* s) {
  Arguments a(s, "");
  const auto& depth = VelmorShadowMappingSystem::DepthTexture;
  if (Engine() && Engine()->TVTextureFactory && depth) {
    Engine()->TVTextureFactory->SaveTexture(depth->TVTextureHandle, UserFile("DepthMap.png"), 3);
  }
  Print("Depth Map saved.|");
  return 0;
}

int ForceDynamicLightUpdate(lua_State* s) {
  Arguments a(s, "");
  VelmorDynamicLightSystem::ForceUpdate();
  return 0;
}

template <int (*Warp)(float)>
int WarpIn(lua_State* s) {
  Arguments a(s, "");
  Warp(0.5f);
  return 0;
}

template <VelmorInterfaceManager::Screen Screen, int Show>
int ScreenCommand(lua_State* s) {
  Arguments a(s, "");
  if (Show == 1) {
    VelmorInterfaceManager::ShowAndEnable(Screen, 1);
  } else {
    VelmorInterfaceManager::HideAndDisable(Screen, 1);
  }
  return 0;
}

int GetPendingCutscene(lua_State* s) {
  Arguments a(s, "");
  Print("PendingCutscene:" + VelmorGame::PendingCutscene + "|");
  return 0;
}

int DebugActionQueue(lua_State* s) {
  Arguments a(s, "");
  VelmorActorActionQueue::DebugList();
  return 0;
}

int GetActionMode(lua_State* s) {
  Arguments a(s, "");
  static const std::map<int, const char*> kNames = {
      {0, "None"},  {1, "Move"},      {2, "Shoot"},  {3, "Turn"},
      {4, "Use"},   {5, "Inventory"}, {6, "Attack"}, {7, "WaitForTurnToEnd"},
      {14, "Busy"}, {15, "Cutscene"}};
  const int mode = VelmorGame::ActionMode;
  const auto it = kNames.find(mode);
  if (it != kNames.end()) {
    Print(std::string("ActionMode: ") + it->second + "|");
  } else {
    Print("ActionMode: Unknown| (" + Int(mode) + ")|");
  }
  return 0;
}

int DebugActionMode(lua_State* s) {
  Arguments a(s, "");
  Print("ActionMode:" + Int(VelmorGame::ActionMode) + "|");
  return 0;
}

void PrintBusyMode(const VelmorActor& actor) {
  static const std::map<int, const char*> kNames = {{0, "None"},
                                                    {1, "Walk"},
                                                    {2, "ProcessingQueue"},
                                                    {3, "Turn"},
                                                    {4, "ChangeStance"},
                                                    {5, "ChangeStanceAndTurn"},
                                                    {10, "Use"},
                                                    {15, "WalkAndOpenInventory"},
                                                    {16, "ChangeStanceAndOpenInventory"},
                                                    {18, "Hit"},
                                                    {19, "HitFallingForward"},
                                                    {20, "HitFallingBackward"},
                                                    {21, "Reloading"}};
  const auto it = kNames.find(actor.BusyMode);
  if (it != kNames.end()) Print(std::string("Busy Mode: ") + it->second + "|");
}

int GetBusyMode(lua_State* s) {
  Arguments a(s, "");
  if (auto actor = Bound()) PrintBusyMode(*actor);
  return 0;
}

int GetDifficultyLevel(lua_State* s) {
  Arguments a(s, "");
  const auto& mission = VelmorGame::CurrentMission;
  if (!mission) return 0;
  static const char* const kNames[] = {"Difficulty:Easy", "Difficulty:Normal", "Difficulty:Hard"};
  if (mission->DifficultyLevel >= 0 && mission->DifficultyLevel <= 2) {
    Print(kNames[mission->DifficultyLevel]);
  }
  return 0;
}

// ---- Actors ----

int GetBoundActor(lua_State* s) {
  Arguments a(s, "");
  const auto actor = Bound();
  Print("BoundActor: " + (actor ? actor->Name : std::string()));
  return 0;
}

template <int (VelmorActor::*Value)() const>
int ActorValue(lua_State* s, const char* command, const char* label) {
  Arguments a(s, command);
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  Print(actor ? label + Int(((*actor).*Value)()) + "|" : std::string("No such actor|"));
  return 0;
}
int GetActorAP(lua_State* s) {
  return ActorValue<&VelmorActor::GetActionPoints>(s, "getactorap", "AP:");
}
int GetActorPAAP(lua_State* s) {
  return ActorValue<&VelmorActor::GetPassiveAttackActionPoints>(s, "getactorpaap",
                                                                "PassiveAttack AP:");
}
int GetActorPDAP(lua_State* s) {
  return ActorValue<&VelmorActor::GetPassiveDefenseActionPoints>(s, "getactorpdap",
                                                                 "PassiveDefense AP:");
}
int GetActorHP(lua_State* s) {
  return ActorValue<&VelmorActor::GetHitPoints>(s, "getactorhp", "HP:");
}

int GetActorBusyMode(lua_State* s) {
  Arguments a(s, "getactorbusymode");
  if (const auto actor = Named<VelmorActor>(a.Text("an actor name"))) {
    PrintBusyMode(*actor);
  } else {
    Print("No such actor|");
  }
  return 0;
}

int IsActorEnabled(lua_State* s) {
  Arguments a(s, "isactorenabled");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor) {
    Print("Actor does not exist.");
  } else {
    Print(actor->IsEnabled() == 1 ? "Actor is Enabled" : "Actor is Disabled");
  }
  return 0;
}

std::string TileText(const VelmorActor& actor) {
  return actor.PathNode ? Int(actor.PathNode->MapX) + "," + Int(actor.PathNode->MapZ) : ",";
}

int GetSelectedActorPosition(lua_State* s) {
  Arguments a(s, "");
  if (const auto actor = Bound()) Print("SelectedActor is at (" + TileText(*actor) + ")|");
  return 0;
}

int GetActorPosition(lua_State* s) {
  Arguments a(s, "getactorposition");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  Print(actor ? "Actor is at (" + TileText(*actor) + ")|" : std::string("No such Actor."));
  return 0;
}

int GetAllActorPositions(lua_State* s) {
  Arguments a(s, "");
  for (const auto& actor : All<VelmorActor>()) {
    TDebugger::DebugLog("Actor:" + actor->Name + ":" + TileText(*actor) + ":" +
                            VelmorBaseObject::GetDirectionString(actor->GetStandardDirection()),
                        0);
  }
  return 0;
}

int GetEyePos(lua_State* s) {
  Arguments a(s, "geteyepos");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor) {
    Print("No such Actor|");
    return 0;
  }
  const cTV_3DVECTOR eye = actor->GetCurrentEyePosition();
  Print("EyePos:" + Float(eye.x) + "," + Float(eye.y) + "," + Float(eye.z) + "|");
  return 0;
}

int GetBaseActorPosition(lua_State* s) {
  Arguments a(s, "getbaseactorposition");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor || !actor->BaseActor) {
    Print("No such Actor");
    return 0;
  }
  const cTV_3DVECTOR p = actor->BaseActor->GetPositionVector();
  Print("Base Actor: " + Float(p.x) + " , " + Float(p.y) + " , " + Float(p.z));
  return 0;
}

int GetActorState(lua_State* s) {
  Arguments a(s, "getactorstate");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  Print(actor ? "Actor State:" + Int(actor->State) + "|" : std::string("No such actor|"));
  return 0;
}

int GetUnseenVisibleStatus(lua_State* s) {
  Arguments a(s, "");
  for (const auto& actor : All<VelmorActor>()) {
    if (actor->UnseenVisible == 1) Print(actor->Name + ": True|");
    if (actor->UnseenVisible == 0) Print(actor->Name + ": False|");
  }
  return 0;
}

int GetAllQueuedPassiveAttacks(lua_State* s) {
  Arguments a(s, "");
  // No passive attack is queued until reaction fire exists: the list is empty.
  Print("PassiveAttackers:|");
  return 0;
}

int DebugAllActors(lua_State* s) {
  Arguments a(s, "");
  std::string text;
  for (const auto& actor : All<VelmorActor>()) text += actor->Name + ",";
  Print(text + "|");
  return 0;
}

int DebugAnimTriggers(lua_State* s) {
  Arguments a(s, "debuganimtriggers");
  const std::string name = a.Text("an actor name");
  const int category = a.Integer("an animation category (integer)");
  const auto actor = Named<VelmorActor>(name);
  if (!actor) {
    Print("No such actor|");
    return 0;
  }
  if (category < 0 || static_cast<std::size_t>(category) >= actor->AnimCategoryTriggers.size()) {
    Print("No such animation category|");
    return 0;
  }
  for (const auto& trigger : actor->AnimCategoryTriggers[static_cast<std::size_t>(category)]) {
    Print("Trigger:" + trigger.Class + ":" + Float(trigger.Time));
  }
  return 0;
}

int DebugActorMPControllers(lua_State* s) {
  Arguments a(s, "debugactormpcontrollers");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor) {
    Print("Actor does not exist");
    return 0;
  }
  const std::pair<const std::shared_ptr<VelmorMousePickController>*, const char*> controllers[] = {
      {&actor->SelectionMPController, "Selection Controller:"},
      {&actor->UseMPController, "Use Controller:"},
      {&actor->UnseenUseMPController, "UnseenUse Controller:"},
      {&actor->WeaponTargetMPController, "WeaponTarget Controller:"},
      {&actor->UnseenWeaponTargetMPController, "UnseenWeaponTarget Controller:"}};
  for (const auto& [controller, label] : controllers) {
    Print(std::string(label) +
          (*controller && (*controller)->Enabled == 1 ? "Enabled" : "Disabled"));
  }
  return 0;
}

int EnableActorBaseActor(lua_State* s) {
  Arguments a(s, "enableactorbaseactor");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor) {
    Print("Actor does not exist");
  } else if (actor->BaseActor) {
    actor->BaseActor->Enable();
  }
  return 0;
}

int EnableActorAllActors(lua_State* s) {
  Arguments a(s, "enableactorallactors");
  const auto actor = Named<VelmorActor>(a.Text("an actor name"));
  if (!actor) {
    Print("Actor does not exist");
    return 0;
  }
  for (const auto* part : {&actor->BaseActor, &actor->ShadowActor, &actor->BaseActor_Preload,
                           &actor->ShadowActor_Preload}) {
    if (*part) (*part)->Enable();
  }
  return 0;
}

int ReaffixWeapon2(lua_State* s) {
  Arguments a(s, "reaffixweapon2");
  const std::string name = a.Text("an actor name");
  const float x = a.Number("a number"), y = a.Number("a number"), z = a.Number("a number");
  const auto actor = Named<VelmorActor>(name);
  if (!actor) {
    Print("No such Actor|");
  } else if (!actor->Weapon) {
    Print("Actor has no weapon|");
  } else {
    actor->Weapon->MountOffsetX = x;
    actor->Weapon->MountOffsetY = y;
    actor->Weapon->MountOffsetZ = z;
    actor->Weapon->Equip(actor);
  }
  return 0;
}

int KillActor(lua_State* s) {
  Arguments a(s, "killactor");
  const std::string name = a.Text("an actor name");
  if (const auto actor = Named<VelmorActor>(name)) {
    actor->Kill();
    Print(name + " Killed|");
  } else {
    Print(name + " Does Not Exist!|");
  }
  return 0;
}

// Every enemy of the level (only the enabled ones when asked) falls and dies.
int KillEnemies(lua_State* s, const char* command, bool enabledOnly) {
  Arguments a(s, command);
  for (const auto& actor : All<VelmorActor>()) {
    if (actor->Team != VelmorActor::TEAM_BADDIES || (enabledOnly && actor->Enabled != 1)) continue;
    Print(actor->getName() + " Killed|");
    actor->Kill();
  }
  return 0;
}
int KillAllEnemies(lua_State* s) {
  return KillEnemies(s, "killallenemies", false);
}
int KillAllEnabledEnemies(lua_State* s) {
  return KillEnemies(s, "killallenabledenemies", true);
}

int ForceCollisionsForActors(lua_State* s) {
  Arguments a(s, "");
  VelmorActor::ForceCollisionsAll();
  Print("VelmorActors have all collisions types enabled.|");
  return 0;
}

int DestroyObject(lua_State* s) {
  Arguments a(s, "destroyobject");
  const std::string name = a.Text("an object name");
  if (const auto object = Named<VelmorBaseObject>(name)) {
    object->Destroy();
    Print(name + " Destroyed|");
  } else {
    Print(name + " Does Not Exist!|");
  }
  return 0;
}

// ---- Sight and the grid ----

template <int (*Test)(VelmorActor&, VelmorActor&)>
int SightQuestion(lua_State* s, const char* command, const char* yes, const char* no) {
  Arguments a(s, command);
  const std::string first = a.Text("an actor name");
  const std::string second = a.Text("an actor name");
  const auto one = Named<VelmorActor>(first);
  const auto other = Named<VelmorActor>(second);
  const int answer = one && other ? Test(*one, *other) : -1;
  Print(answer == 1 ? yes : answer == 0 ? no : "Sorry, I'm not sure :/|");
  return 0;
}
int ActorCanSeeActor(lua_State* s) {
  return SightQuestion<&VelmorLineOfSightManager::ActorCanSeeActor>(
      s, "actorcanseeactor", "Why yes, yes he can.|", "No, he can't.|");
}
int ActorIsInActorsConeOfView(lua_State* s) {
  return SightQuestion<&VelmorLineOfSightManager::ActorIsInActorsConeOfView>(
      s, "actorisinactorsconeofview", "Why yes, yes it is.|", "No, it's not.|");
}

int WhoCanSee(lua_State* s) {
  Arguments a(s, "whocansee");
  const std::string name = a.Text("an actor name");
  const auto actor = Named<VelmorActor>(name);
  if (!actor) {
    Print("Invalid Actor Name|");
    return 0;
  }
  Print("Who can see :" + name);
  for (const auto& other : All<VelmorActor>()) {
    if (other->Team != actor->Team && other->VisibleActors.count(actor->Name) != 0) {
      Print(other->Name + " can see " + actor->Name);
    }
  }
  return 0;
}

int GetActorLOSState(lua_State* s) {
  Arguments a(s, "getactorlosstate");
  const std::string first = a.Text("an actor name");
  const std::string second = a.Text("an actor name");
  const auto actor = Named<VelmorActor>(first);
  if (!actor) return 0;
  if (actor->InvisibleActors.count(second) != 0) Print(second + " is Invisible to " + first + "|");
  if (actor->VisibleActors.count(second) != 0) Print(second + " is Visible to " + first + "|");
  if (actor->UnseenVisibleActors.count(second) != 0) Print(second + " is Unseen to " + first + "|");
  return 0;
}

int ExportLOSData(lua_State* s) {
  Arguments a(s, "exportlosdata");
  const std::string name = a.FileName();
  std::string out = "Visibility Map\n";
  auto line = [&out](const std::string& text) { out += text + "\n"; };
  for (int team = 0; team < VelmorLineOfSightManager::GetNumberOfTeams(); ++team) {
    const VelmorLineOfSightManager::TeamTable* table = VelmorLineOfSightManager::GetTeamTable(team);
    if (!table) continue;
    line("Team " + Int(team));
    for (const auto& [key, entry] : *table) {
      if (!entry) continue;
      const auto actor = entry->Actor.lock();
      line("Entry");
      line("Name:" + (actor ? actor->Name : std::string()));
      line("NumberOfActors:" + Int(entry->NumberOfActors));
      line("NumberOfUnseenActors:" + Int(entry->NumberOfUnseenActors));
      line("PretendNumberOfActors:" + Int(entry->PretendNumberOfActors));
      line("PretendNumberOfUnseenActors:" + Int(entry->PretendNumberOfUnseenActors));
      line("RebuildUnseenMesh:" + Int(entry->RebuildUnseenMesh));
      line("UnseenPos:" + Float(entry->UnseenPos.x) + "," + Float(entry->UnseenPos.y) + "," +
           Float(entry->UnseenPos.z));
      line("UnseenQuat:" + Float(entry->UnseenQuat.x) + "," + Float(entry->UnseenQuat.y) + "," +
           Float(entry->UnseenQuat.z) + "," + Float(entry->UnseenQuat.w));
      line("WasUnseen:" + Int(entry->WasUnseen));
      line("WasVisible:" + Int(entry->WasVisible));
    }
  }
  line("----------------------------------");
  line("Each Actor");
  for (const auto& actor : All<VelmorActor>()) {
    line("For Actor:" + actor->Name);
    const std::pair<const VelmorActor::ActorMap*, const char*> maps[] = {
        {&actor->VisibleActors, "Visible"},
        {&actor->UnseenVisibleActors, "Unseen"},
        {&actor->InvisibleActors, "Invisible"}};
    for (const auto& [map, label] : maps) {
      line(label);
      for (const auto& [seen, link] : *map) line(seen);
    }
  }
  WriteUserFile(name, out);
  return 0;
}

int DebugTacticalInfo(lua_State* s) {
  Arguments a(s, "");
  const auto actor = Bound();
  if (!actor || !actor->PathNode || !actor->PathNode->StaticTacticalData) return 0;
  const VelmorTacticalPathNodeData& d = *actor->PathNode->StaticTacticalData;
  Print("Tactical Info - Cover: " + Float(d.Cover) + "CrouchingCover: " + Float(d.CrouchedCover) +
        " StandingCover: " + Float(d.StandingCover) + " LayingCover: " + Float(d.LyingCover) +
        " Exits: " + Float(d.Exits) + " Visibility: " + Float(d.Visibility) + "|");
  return 0;
}

int ShowPaths(lua_State* s) {
  Arguments a(s, "");
  VelmorMapDebugOverlay::Create();
  return 0;
}

int HidePaths(lua_State* s) {
  Arguments a(s, "");
  VelmorMapDebugOverlay::Destroy();
  return 0;
}

int NukePathNode(lua_State* s) {
  Arguments a(s, "nukepathnode");
  const int x = a.Integer("a map x (integer)");
  const int z = a.Integer("a map z (integer)");
  if (VelmorPathSystem* grid = Grid()) grid->NukeNode(x, z);
  return 0;
}

int NukeNodeList(lua_State* s) {
  Arguments a(s, "nukenodelist");
  const std::string name = a.FileName();
  if (VelmorPathSystem* grid = Grid()) grid->NukeNodeList(name);
  return 0;
}

int DebugPathNode(lua_State* s) {
  Arguments a(s, "debugpathnode");
  const int x = a.Integer("a map x (integer)");
  const int z = a.Integer("a map z (integer)");
  const VelmorPathSystem* grid = Grid();
  if (!grid || !grid->InGrid(x, z)) {
    Print("No such tile on the map.|");
    return 0;
  }
  const VelmorPathNode* node = grid->NodeAt(x, z);
  if (!node) {
    Print("No such node exists.");
    return 0;
  }
  Print("Node exists.");
  if (node->OccupiedByEntity == 1) Print("Node occupied by Entity");
  if (node->OccupiedByVisibleActor == 1) Print("Node occupied by Visible Actor");
  if (node->OccupiedByInvisibleActor == 1) Print("Node occupied by Invisible Actor");
  if (node->OccupiedByUnseenActor == 1) Print("Node occupied by Unseen Actor");
  return 0;
}

// ---- World objects, mouse picking and the camera ----

int SetNamedSwitch(lua_State* s) {
  Arguments a(s, "setnamedswitch");
  const std::string name = a.Text("a switch name");
  const int value = a.Boolean("a boolean");
  VelmorNamedSwitch::SetSwitchState(name, value);
  return 0;
}

int SetNamedValue(lua_State* s) {
  Arguments a(s, "setnamedvalue");
  const std::string name = a.Text("a value name");
  const int value = a.Integer("an integer");
  VelmorNamedValue::SetValue(name, value);
  return 0;
}

int CountTriggerZones(lua_State* s) {
  Arguments a(s, "");
  Print("There are currently:" + std::to_string(All<VelmorTriggerZone>().size()) +
        " TriggerZones in this Level.|");
  return 0;
}

template <int Show>
int TriggerZoneBoxes(lua_State* s) {
  Arguments a(s, "");
  for (const auto& zone : All<VelmorTriggerZone>()) {
    if (!zone->BaseMesh) continue;
    if (Show == 1) {
      zone->BaseMesh->Enable();
    } else {
      zone->BaseMesh->Disable(1);
    }
  }
  return 0;
}

template <int Show>
int BoundingBoxes(lua_State* s) {
  Arguments a(s, "");
  for (const auto& object : All<VelmorBaseObject>()) {
    if (Show == 1) {
      object->EnableBoundingBoxes();
    } else {
      object->DisableBoundingBoxes();
    }
  }
  return 0;
}

// The personal shields keep their debug display once shown: hiding reaches only the entities and
// areas.
template <int Show>
int PhysicsBodies(lua_State* s) {
  Arguments a(s, "");
  for (const auto& entity : All<VelmorEntity>()) {
    const auto& mechanism = entity->PhysicsControlMechanism;
    if (mechanism && mechanism->RigidBody) mechanism->RigidBody->EnableDebugInfo(Show, -1);
  }
  for (const auto& area : All<VelmorArea>()) {
    if (area->StaticBody) area->StaticBody->EnableDebugInfo(Show, -1);
  }
  if (Show == 1) {
    for (const auto& actor : All<VelmorActor>()) {
      const auto& shield = actor->Armor ? actor->Armor->PersonalShield : nullptr;
      if (shield && shield->Body) shield->Body->EnableDebugInfo(1, -1);
    }
  }
  return 0;
}

int CountActiveEntities(lua_State* s) {
  Arguments a(s, "");
  Print(Int(VelmorEntity::CountWaking()) + "|");
  return 0;
}

template <int (*Count)()>
int CountControllers(lua_State* s) {
  Arguments a(s, "");
  Print(Int(Count()) + "|");
  return 0;
}

int DebugMousePickControllers(lua_State* s) {
  Arguments a(s, "");
  VelmorMousePickController::DebugAll();
  Print("MousePickControllers written to debug.|");
  return 0;
}

int GetMouseControllerInfo(lua_State* s) {
  Arguments a(s, "");
  for (const auto& controller : VelmorMousePickController::AllControllers) {
    if (!controller || controller->Name.find("_SELECTION_MPC") == std::string::npos) continue;
    Print(controller->Name + "|");
    Print("Enabled:" + Int(controller->Enabled) + "|");
    Print("TempDisabled:" + Int(controller->TempDisabled) + "|");
  }
  return 0;
}

int GetEntityUseNode(lua_State* s) {
  Arguments a(s, "getentityusenode");
  if (const auto entity = Named<VelmorEntity>(a.Text("an entity name"))) entity->GetUseNode(1);
  return 0;
}

int GetGroundPosition(lua_State* s) {
  Arguments a(s, "getgroundposition");
  const auto item = Named<VelmorInventoryEntity>(a.Text("an item name"));
  const auto node = item ? item->LocationGroundPathNode.lock() : nullptr;
  Print(node ? "X:" + Int(node->MapX) + " Y:" + Int(node->MapZ) + "|"
             : std::string("No such item on the ground|"));
  return 0;
}

template <int Open>
int OpenCloseEntity(lua_State* s) {
  Arguments a(s, Open == 1 ? "openentity" : "closeentity");
  const std::string name = a.Text("an entity name");
  const auto entity = Named<VelmorEntity>(name);
  if (!entity) {
    Print(name + " Does Not Exist!|");
  } else if (Open == 1) {
    entity->Open();
    Print(name + " Opening|");
  } else {
    entity->Close();
    Print(name + " Closing|");
  }
  return 0;
}

int MakeBarrelsExplode(lua_State* s) {
  Arguments a(s, "");
  VelmorEntity::MakeBarrelsExplode();
  return 0;
}

int GetCameraRadius(lua_State* s) {
  Arguments a(s, "");
  if (const auto& camera = VelmorGame::GameCamera) {
    Print("Camera Radius:" + Float(camera->GetRadius()) + "|");
  }
  return 0;
}

int GetCameraSettings(lua_State* s) {
  Arguments a(s, "");
  if (const auto& camera = VelmorGame::GameCamera) {
    Print("Camera Settings:" + Float(camera->HorizontalAngle) + "," + Float(camera->VerticalAngle) +
          "," + Float(camera->Radius) + "|");
  }
  return 0;
}

int GetCameraMode(lua_State* s) {
  Arguments a(s, "");
  const auto& camera = VelmorGame::GameCamera;
  if (!camera) return 0;
  static const char* const kNames[] = {"Game",         "Cutscene",      "BoundToActor",
                                       "BoundToTrail", "BoundToEntity", "BoundToPathNode"};
  const int mode = camera->GetMode();
  Print(std::string("MainGameCamera - Mode:") + (mode >= 0 && mode <= 5 ? kNames[mode] : "Game"));
  return 0;
}

template <class T>
int SetCameraTo(lua_State* s, const char* command) {
  Arguments a(s, command);
  const std::string name = a.Text("a name");
  const auto object = Named<T>(name);
  if (!object) {
    Print(name + "Does Not Exist!|");
    return 0;
  }
  if (const auto& camera = VelmorGame::GameCamera) {
    if constexpr (std::is_same_v<T, VelmorActor>) {
      camera->SetToActor(object, 0, 0);
    } else {
      camera->SetToEntity(object, 0, 0);
    }
  }
  Print("Setting Camera To " + name + "|");
  return 0;
}
int SetCameraToActor(lua_State* s) {
  return SetCameraTo<VelmorActor>(s, "setcameratoactor");
}
int SetCameraToEntity(lua_State* s) {
  return SetCameraTo<VelmorEntity>(s, "setcameratoentity");
}

// Commands whose systems this build lacks (the cutscene timeline, the weapon parents, the trigger
// zones, named state).
constexpr char kDebugCutscene[] = "debugcutscene";
constexpr char kReaffixWeapon[] = "reaffixweapon";

struct Command {
  const char* name;
  Native function;
};

using IM = VelmorInterfaceManager;

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"log", Log},
      {"clear", Call<&VelmorConsole::ClearConsole>},
      {"debuglog", DebugLog},
      {"runtimeerror", Nothing},
      {"enableprofiler", Profiler<1>},
      {"disableprofiler", Profiler<0>},
      {"enablefps", Fps<1>},
      {"disablefps", Fps<0>},
      {"enablerefcounter", Call<&VelmorReferenceCounter::Enable>},
      {"disablerefcounter", Call<&VelmorReferenceCounter::Disable>},
      {"getresourceuse", GetResourceUse},
      {"checktextureuse", CheckTextureUse},
      {"exportresourcelist", ExportResourceList},
      {"debugactors", Nothing},
      {"disablerendering", Rendering<1>},
      {"enablerendering", Rendering<0>},
      {"hidegui", Gui<0>},
      {"showgui", Gui<1>},
      {"hidehud", Hud<0>},
      {"showhud", Hud<1>},
      {"saveglowsurface", SaveGlowSurface},
      {"savedepthmap", SaveDepthMap},
      {"forcedynamiclightupdate", ForceDynamicLightUpdate},
      {"warpintop", WarpIn<&VelmorPostProcessEffects::WarpInTop>},
      {"warpinbottom", WarpIn<&VelmorPostProcessEffects::WarpInBottom>},
      {"warpinleft", WarpIn<&VelmorPostProcessEffects::WarpInLeft>},
      {"warpinright", WarpIn<&VelmorPostProcessEffects::WarpInRight>},
      {"hideanddisablemainmenuinterface", ScreenCommand<IM::MainMenu, 0>},
      {"showandenablemainmenuinterface", ScreenCommand<IM::MainMenu, 1>},
      {"hideanddisablecreditsinterface", ScreenCommand<IM::Credits, 0>},
      {"debugcutscene", Unavailable<kDebugCutscene>},
      {"getpendingcutscene", GetPendingCutscene},
      {"debugactionqueue", DebugActionQueue},
      {"getactionmode", GetActionMode},
      {"debugactionmode", DebugActionMode},
      {"getbusymode", GetBusyMode},
      {"getdifficultylevel", GetDifficultyLevel},
      {"getboundactor", GetBoundActor},
      {"getactorap", GetActorAP},
      {"getactorpaap", GetActorPAAP},
      {"getactorpdap", GetActorPDAP},
      {"getactorhp", GetActorHP},
      {"getactorbusymode", GetActorBusyMode},
      {"isactorenabled", IsActorEnabled},
      {"getselectedactorposition", GetSelectedActorPosition},
      {"getactorposition", GetActorPosition},
      {"getallactorpositions", GetAllActorPositions},
      {"geteyepos", GetEyePos},
      {"getbaseactorposition", GetBaseActorPosition},
      {"getactorstate", GetActorState},
      {"getunseenvisiblestatus", GetUnseenVisibleStatus},
      {"getallqueuedpassiveattacks", GetAllQueuedPassiveAttacks},
      {"debugallactors", DebugAllActors},
      {"debuganimtriggers", DebugAnimTriggers},
      {"debugactormpcontrollers", DebugActorMPControllers},
      {"enableactorbaseactor", EnableActorBaseActor},
      {"enableactorallactors", EnableActorAllActors},
      {"killactor", KillActor},
      {"killallenemies", KillAllEnemies},
      {"killallenabledenemies", KillAllEnabledEnemies},
      {"reaffixweapon2", ReaffixWeapon2},
      {"reaffixweapon", Unavailable<kReaffixWeapon>},
      {"forcecollisionsforactors", ForceCollisionsForActors},
      {"WTFweapons", Nothing},
      {"destroyobject", DestroyObject},
      {"actorcanseeactor", ActorCanSeeActor},
      {"actorisinactorsconeofview", ActorIsInActorsConeOfView},
      {"whocansee", WhoCanSee},
      {"getactorlosstate", GetActorLOSState},
      {"exportlosdata", ExportLOSData},
      {"debugtacticalinfo", DebugTacticalInfo},
      {"showpaths", ShowPaths},
      {"hidepaths", HidePaths},
      {"nukepathnode", NukePathNode},
      {"nukenodelist", NukeNodeList},
      {"debugpathnode", DebugPathNode},
      {"counttriggerzones", CountTriggerZones},
      {"showtriggerzones", TriggerZoneBoxes<1>},
      {"hidetriggerzones", TriggerZoneBoxes<0>},
      {"showboundingboxes", BoundingBoxes<1>},
      {"hideboundingboxes", BoundingBoxes<0>},
      {"showphysicsbodies", PhysicsBodies<1>},
      {"hidephysicsbodies", PhysicsBodies<0>},
      {"countactiveentities", CountActiveEntities},
      {"countactivemousepickcontrollers",
       CountControllers<&VelmorMousePickController::CountActive>},
      {"countboundingboxmousepickcontrollers",
       CountControllers<&VelmorMousePickController::CountBoundingBoxControllers>},
      {"countboundingspheremousepickcontrollers",
       CountControllers<&VelmorMousePickController::CountBoundingSphereControllers>},
      {"countaccuratemousepickcontrollers",
       CountControllers<&VelmorMousePickController::CountAccurateControllers>},
      {"debugmousepickcontrollers", DebugMousePickControllers},
      {"getmousecontrollerinfo", GetMouseControllerInfo},
      {"getentityusenode", GetEntityUseNode},
      {"getgroundposition", GetGroundPosition},
      {"openentity", OpenCloseEntity<1>},
      {"closeentity", OpenCloseEntity<0>},
      {"makebarrelsexplode", MakeBarrelsExplode},
      {"setnamedswitch", SetNamedSwitch},
      {"setnamedvalue", SetNamedValue},
      {"getcameraradius", GetCameraRadius},
      {"getcamerasettings", GetCameraSettings},
      {"getcamerapos", Nothing},
      {"getcameramode", GetCameraMode},
      {"setcameratoactor", SetCameraToActor},
      {"setcameratoentity", SetCameraToEntity},
  };
  return commands;
}

}  // namespace

int VelmorConsole::RegisterCommands(VelmorVirtualMachine& machine) {
  for (const Command& command : Commands())
    machine.RegisterFunction(command.name, command.function);
  return 0;
}

const std::vector<std::string>& VelmorConsole::CommandNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Command& command : Commands()) out.emplace_back(command.name);
    return out;
  }();
  return names;
}
