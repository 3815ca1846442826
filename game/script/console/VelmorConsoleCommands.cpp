// The console's commands: global functions of the console machine only. Each prints through
// VelmorConsole::AddLineToConsole (which adds no separator; "|" ends a console line) and returns
// nothing. An argument of the wrong kind (a name that is not text, a number that is not one) is
// refused before anything happens, with a script error naming the command that the console shows
// as a line. Files that commands write go to a folder of their own inside the per-user data folder
// (kConsoleFolder), under a relative name that cannot leave it, so no name a script hands a command
// reaches a saved game, the settings or the logs beside it; a file that cannot be written is
// reported in the console. Files they read come from the game's data.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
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
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorSavedInventories.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/console/VelmorMapDebugOverlay.h"
#include "game/script/cutscenes/VelmorCutscene.h"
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
#include "platform/os/FileReplace.h"

using velmor::script::Action;
using velmor::script::BindingCall;
using velmor::script::LevelObjectAs;
using velmor::script::Nothing;
using velmor::script::Register;

namespace {

// Every line a command shows in the console passes through here, so the console class decides
// whether it lands in the text area or in the transcript kept without one. The text may hold
// several "|", and so several lines.
void Print(const std::string& text) {
  VelmorConsole::AddLineToConsole(text);
}

// Takes the widest integer, so that the int fields, counters and texture figures the commands pass
// all widen without loss.
std::string Int(long long value) {
  return velmor::FormatInt(value);
}

// Takes a double, which holds each float value exactly; positions, angles and cover values are all
// formatted here in the same way.
std::string Float(double value) {
  return velmor::FormatFloat(value);
}

// A relative file name inside the folder it is taken in.
std::string FileName(BindingCall& call) {
  // ContainedFileName answers an empty name for one it does not accept, and that is turned into a
  // refusal here. Callers do this before Done and before they touch the disk or the level, so a
  // bad name leaves nothing behind.
  std::string name = velmor::tactics::ContainedFileName(call.StrictText("a file name"));
  if (name.empty())
    call.Refuse("a relative file name that stays inside the data folders", "another path");
  return name;
}

// ---- Lookups ----

template <class T>
std::vector<std::shared_ptr<T>> All() {
  // A snapshot with shared ownership: a command may kill or change the objects while it walks the
  // result, even if that alters the level's ObjectList, and each object lives at least until the
  // walk ends.
  std::vector<std::shared_ptr<T>> out;
  // Without a level the answer is an empty list, so commands that loop over it need no check of
  // their own.
  if (!VelmorGame::CurrentLevel) return out;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    // The cast gives null for an object of another class and for an empty entry, and both are left
    // out. Classes derived from T are kept, so asking for VelmorBaseObject yields each object in
    // the list.
    if (auto typed = std::dynamic_pointer_cast<T>(object)) out.push_back(typed);
  }
  return out;
}

// The selected actor, or null when there is none; callers must test it before use.
std::shared_ptr<VelmorActor> Bound() {
  return VelmorGame::SelectedActor();
}

// A borrowed pointer, owned by the current level and null without a level or a grid. It is fetched
// afresh in each command and must not be kept past it, since a change of level would leave it
// dangling.
VelmorPathSystem* Grid() {
  const auto& level = VelmorGame::CurrentLevel;
  return level ? level->PathSystem.get() : nullptr;
}

// Borrowed from the game, and null while there is no engine. The members reached through it
// (TVEngine, TVTextureFactory) are tested separately, as the engine can exist without them.
VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

// The console's own folder in the per-user data folder: the game keeps nothing of its own there.
constexpr const char* kConsoleFolder = "Console";

// The disk path of `name` (a contained relative name) in the console folder, with the folders on
// the way made. Each must be a real folder: a link or a file standing where one should be is not
// gone through. "" with `error` set when the path cannot be had.
std::string ConsoleFilePath(const std::string& name, std::string& error) {
  // The folder name is joined on directly, so DataFolder has to end with a separator already.
  std::string path = VelmorGame::DataFolder + kConsoleFolder;
  // The part of the name not yet walked. For "a/b.txt" the first round checks Console and moves
  // "a" over to path, the second checks Console/a and finds no slash in "b.txt", and the result is
  // Console/a/b.txt.
  std::string rest = name;
  while (true) {
    struct stat st {};
    // lstat and not stat: stat would follow a link and report the folder behind it, and the
    // S_ISDIR test below would then let the link pass.
    if (::lstat(path.c_str(), &st) != 0) {
      // Only a missing folder is made; another lstat failure, such as denied access, is reported
      // as it is. mkdir makes one level at a time, which is why the walk goes from the outermost
      // folder inwards. errno belongs to whichever call failed last.
      if (errno != ENOENT || ::mkdir(path.c_str(), 0777) != 0) {
        error = std::strerror(errno);
        return {};
      }
    } else if (!S_ISDIR(st.st_mode)) {
      error = "not a folder";
      return {};
    }
    const std::size_t slash = rest.find('/');
    // The folders are all checked by now, and rest holds the file's own name. The test stands
    // after the folder check so that Console itself is made even for a name without a slash.
    if (slash == std::string::npos) break;
    // An empty part, as between the slashes of "a//b.txt", adds nothing to the path; the same
    // folder is simply checked once more in the next round.
    if (slash > 0) path += "/" + rest.substr(0, slash);
    rest.erase(0, slash + 1);
  }
  // A name ending in a slash, such as "a/", leaves nothing for the file. The folders on the way
  // have been made by then and stay.
  if (rest.empty()) {
    error = "a folder name, not a file name";
    return {};
  }
  return path + "/" + rest;
}

// The console's line for a file that was not written.
void ReportUnwritten(const std::string& name, const std::string& error) {
  // Shows the name relative to the data folder, as in "Could not write Console/list.txt: not a
  // folder|", so the player sees where the file would have gone without the full disk path.
  Print(std::string("Could not write ") + kConsoleFolder + "/" + name + ": " + error + "|");
}

// A file for a command that hands the path to another writer; "" (reported) when there is none.
std::string ConsoleFile(const std::string& name) {
  // The failure is reported here, so a caller that gets "" just returns; a second message would
  // repeat it.
  std::string error;
  std::string path = ConsoleFilePath(name, error);
  if (path.empty()) ReportUnwritten(name, error);
  return path;
}

// ---- Console, logging, rendering and interfaces ----

int Log(BindingCall& call) {
  // Each command keeps this order: read the arguments from left to right, call Done, then act.
  // Keep it in new commands, because a refused argument must not leave a command half carried out.
  // Looking an object up before Done is fine, as it changes nothing.
  const std::string text = call.StrictText("a text");
  call.Done();
  // No "|" is added: log("a") followed by log("b") shows "ab" on one line, while log("a|") ends
  // the line.
  Print(text);
  return 0;
}

int DebugLog(BindingCall& call) {
  const std::string text = call.StrictText("a text");
  call.Done();
  // Goes to the debug log and leaves the transcript alone, unlike "log".
  TDebugger::DebugLog(text, 0);
  return 0;
}

// The switch is a template argument because Register takes a handler without extra parameters;
// enable and disable thus become two handlers with one body. The other on/off commands below are
// built the same way.
template <int On>
int Profiler(BindingCall& call) {
  call.Done();
  if (Engine() && Engine()->TVEngine) Engine()->TVEngine->EnableProfiler(On, 0);
  return 0;
}

template <int On>
int Fps(BindingCall& call) {
  call.Done();
  if (Engine() && Engine()->TVEngine) Engine()->TVEngine->DisplayFPS(On);
  Print(On == 1 ? "FPS Enabled|" : "FPS Disabled|");
  return 0;
}

int GetResourceUse(BindingCall& call) {
  call.Done();
  // Counts the tiles that really have a node. NodeAt gives null for a hole in the map, so the
  // figure can be lower than MapWidth times MapHeight; without a level it stays 0.
  const VelmorPathSystem* grid = Grid();
  int nodes = 0;
  if (grid) {
    for (int x = 0; x < grid->MapWidth; ++x) {
      for (int z = 0; z < grid->MapHeight; ++z) nodes += grid->NodeAt(x, z) ? 1 : 0;
    }
  }
  // All counters are read while this array is filled, before the first line is printed. Output
  // that itself creates gadgets or other counted things therefore cannot shift the later figures.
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

int CheckTextureUse(BindingCall& call) {
  call.Done();
  // A factory implies an engine, so Engine() can be used below without another test.
  CTVTextureFactory* factory = Engine() ? Engine()->TVTextureFactory.get() : nullptr;
  if (!factory) return 0;
  Print("Texture Memory Used: " + Int(factory->GetUsedTextureMemory()) + "|");
  Print("Texture Memory Free: " + Int(factory->GetFreeTextureMemory()) + "|");
  Print("Texture Count: " + Int(factory->GetTextureCount()) + "|");
  Print("Texture Active Count: " + Int(factory->GetActiveCount()) + "|");
  // The heading goes to the engine's log ahead of the factory's dump, so that the dump can be
  // found there; the four figures above go to the console instead.
  Engine()->AddToLog("TextureLogger:");
  factory->DumpAllToDebug();
  return 0;
}

// Writes the file whole (or leaves what stood there), replacing an earlier output of the same name.
void WriteConsoleFile(const std::string& name, const std::string& bytes) {
  std::string error;
  const std::string path = ConsoleFilePath(name, error);
  // The path test comes first, so ReplaceFile never sees an empty path. Either step puts its
  // reason in the same error text, and so one report serves both.
  if (path.empty() || !platform::os::ReplaceFile(path, bytes, &error)) ReportUnwritten(name, error);
}

int ExportResourceList(BindingCall& call) {
  const std::string name = FileName(call);
  call.Done();
  // The level fills this map by key, so the file lists each resource once and in sorted order, and
  // two exports can be compared line by line. Only the keys are written. Without a level the list,
  // and the file, are empty.
  std::map<std::string, std::string> resources;
  if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->ExportResourceList(resources);
  std::string bytes;
  for (const auto& [key, value] : resources) bytes += key + "\n";
  WriteConsoleFile(name, bytes);
  return 0;
}

// Value is what RenderingDisabled is set to, so the sense is reversed: "disablerendering" passes 1
// and "enablerendering" passes 0.
template <int Value>
int Rendering(BindingCall& call) {
  call.Done();
  if (Engine()) Engine()->RenderingDisabled = Value;
  return 0;
}

// While the GUI is hidden only the console itself is drawn, so that it can be shown again.
template <int Show>
int Gui(BindingCall& call) {
  call.Done();
  // The flag is the opposite of Show: "hidegui" (0) sets it to 1, "showgui" (1) sets it back to 0.
  VelmorInterface::RenderConsoleOnly = Show == 1 ? 0 : 1;
  return 0;
}

template <int Show>
int Hud(BindingCall& call) {
  call.Done();
  // The HUD interface may not exist, for instance before the game's screens are set up; the
  // command then does nothing.
  if (const auto& hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD)) {
    if (Show == 1) {
      hud->Show(0);
    } else {
      hud->Hide(0);
    }
  }
  return 0;
}

int SaveGlowSurface(BindingCall& call) {
  call.Done();
  // The glow effect writes the file itself and takes only a path, so ConsoleFile is used here and
  // not WriteConsoleFile. Asking for the path also makes the Console folder, which must exist
  // before the writer runs.
  const std::string path = ConsoleFile("glowsurface.png");
  if (path.empty()) return 0;
  VelmorGlowEffect::SaveSurfaceToDisk(path);
  Print(std::string("Glow Surface saved to ") + kConsoleFolder + "/glowsurface.png|");
  return 0;
}

int SaveDepthMap(BindingCall& call) {
  call.Done();
  // A reference to the shared pointer itself, which may be empty while there is no shadow map; it
  // is tested before its texture handle is read.
  const auto& depth = VelmorShadowMappingSystem::DepthTexture;
  const std::string path = ConsoleFile("DepthMap.png");
  if (path.empty()) return 0;
  if (Engine() && Engine()->TVTextureFactory && depth) {
    Engine()->TVTextureFactory->SaveTexture(depth->TVTextureHandle, path, 3);
  }
  Print("Depth Map saved.|");
  return 0;
}

int ForceDynamicLightUpdate(BindingCall& call) {
  call.Done();
  VelmorDynamicLightSystem::ForceUpdate();
  return 0;
}

// The effect's function is the template argument, so that the four directions share this body and
// the same fixed 0.5.
template <int (*Warp)(float)>
int WarpIn(BindingCall& call) {
  call.Done();
  Warp(0.5f);
  return 0;
}

// Screen and direction are fixed at compile time, which gives each registered name its own
// handler. A new pair needs only a line in RegisterAll.
template <VelmorInterfaceManager::Screen Screen, int Show>
int ScreenCommand(BindingCall& call) {
  call.Done();
  if (Show == 1) {
    VelmorInterfaceManager::ShowAndEnable(Screen, 1);
  } else {
    VelmorInterfaceManager::HideAndDisable(Screen, 1);
  }
  return 0;
}

int DebugCutscene(BindingCall& call) {
  call.Done();
  Print("Cutscene:" + VelmorCutscene::GetDebugInfo() + "|");
  return 0;
}

int GetPendingCutscene(BindingCall& call) {
  call.Done();
  Print("PendingCutscene:" + VelmorGame::PendingCutscene + "|");
  return 0;
}

int DebugActionQueue(BindingCall& call) {
  call.Done();
  VelmorActorActionQueue::DebugList();
  return 0;
}

int GetActionMode(BindingCall& call) {
  call.Done();
  // The modes are not consecutive (7 is followed by 14), hence a map and not an array. A mode
  // missing from it, such as 8, is shown as unknown together with its number, so a newly added
  // mode still shows up here.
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

int DebugActionMode(BindingCall& call) {
  call.Done();
  // The bare number, where "getactionmode" gives the name.
  Print("ActionMode:" + Int(VelmorGame::ActionMode) + "|");
  return 0;
}

// Shared by "getbusymode" for the selected actor and "getactorbusymode" for a named one. A mode
// without a name here, such as 6, prints no line at all, so add new modes to the map.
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

int GetBusyMode(BindingCall& call) {
  call.Done();
  if (auto actor = Bound()) PrintBusyMode(*actor);
  return 0;
}

int GetDifficultyLevel(BindingCall& call) {
  call.Done();
  const auto& mission = VelmorGame::CurrentMission;
  if (!mission) return 0;
  static const char* const kNames[] = {"Difficulty:Easy", "Difficulty:Normal", "Difficulty:Hard"};
  // The level indexes the array, so the range test must cover exactly its three entries, 0 to 2;
  // another value prints nothing.
  if (mission->DifficultyLevel >= 0 && mission->DifficultyLevel <= 2) {
    Print(kNames[mission->DifficultyLevel]);
  }
  return 0;
}

// ---- Actors ----

int GetBoundActor(BindingCall& call) {
  call.Done();
  const auto actor = Bound();
  // With nobody selected the label is printed with an empty name.
  Print("BoundActor: " + (actor ? actor->Name : std::string()));
  return 0;
}

// The getter is a template argument, so each command below consists of a getter and its label. A
// getter must be const and return int to fit.
template <int (VelmorActor::*Value)() const>
int ActorValue(BindingCall& call, const char* label) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  // The missing actor's text is made a std::string because both branches of the conditional need a
  // common type; the other branch is already one through Int.
  Print(actor ? label + Int(((*actor).*Value)()) + "|" : std::string("No such actor|"));
  return 0;
}
int GetActorAP(BindingCall& call) {
  return ActorValue<&VelmorActor::GetActionPoints>(call, "AP:");
}
int GetActorPAAP(BindingCall& call) {
  return ActorValue<&VelmorActor::GetPassiveAttackActionPoints>(call, "PassiveAttack AP:");
}
int GetActorPDAP(BindingCall& call) {
  return ActorValue<&VelmorActor::GetPassiveDefenseActionPoints>(call, "PassiveDefense AP:");
}
int GetActorHP(BindingCall& call) {
  return ActorValue<&VelmorActor::GetHitPoints>(call, "HP:");
}

int GetActorBusyMode(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (actor) {
    PrintBusyMode(*actor);
  } else {
    Print("No such actor|");
  }
  return 0;
}

int IsActorEnabled(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (!actor) {
    Print("Actor does not exist.");
  } else {
    Print(actor->IsEnabled() == 1 ? "Actor is Enabled" : "Actor is Disabled");
  }
  return 0;
}

// The tile as "x,z", for example "12,7", or a lone "," for an actor that stands on no path node.
// The position commands put this text in their own brackets.
std::string TileText(const VelmorActor& actor) {
  return actor.PathNode ? Int(actor.PathNode->MapX) + "," + Int(actor.PathNode->MapZ) : ",";
}

int GetSelectedActorPosition(BindingCall& call) {
  call.Done();
  if (const auto actor = Bound()) Print("SelectedActor is at (" + TileText(*actor) + ")|");
  return 0;
}

int GetActorPosition(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  Print(actor ? "Actor is at (" + TileText(*actor) + ")|" : std::string("No such Actor."));
  return 0;
}

int GetAllActorPositions(BindingCall& call) {
  call.Done();
  for (const auto& actor : All<VelmorActor>()) {
    // One line per actor goes to the debug log, with the name, tile and facing; the console stays
    // empty.
    TDebugger::DebugLog("Actor:" + actor->Name + ":" + TileText(*actor) + ":" +
                            VelmorBaseObject::GetDirectionString(actor->GetStandardDirection()),
                        0);
  }
  return 0;
}

int GetEyePos(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (!actor) {
    Print("No such Actor|");
    return 0;
  }
  const cTV_3DVECTOR eye = actor->GetCurrentEyePosition();
  Print("EyePos:" + Float(eye.x) + "," + Float(eye.y) + "," + Float(eye.z) + "|");
  return 0;
}

int GetBaseActorPosition(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  // An actor without its 3D actor is answered like a missing one, since there is no position to
  // give. This is the place of the rendered model in the world; "getactorposition" gives the tile.
  if (!actor || !actor->BaseActor) {
    Print("No such Actor");
    return 0;
  }
  const cTV_3DVECTOR p = actor->BaseActor->GetPositionVector();
  Print("Base Actor: " + Float(p.x) + " , " + Float(p.y) + " , " + Float(p.z));
  return 0;
}

int GetActorState(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  Print(actor ? "Actor State:" + Int(actor->State) + "|" : std::string("No such actor|"));
  return 0;
}

int GetUnseenVisibleStatus(BindingCall& call) {
  call.Done();
  for (const auto& actor : All<VelmorActor>()) {
    // The two values are tested separately, so an actor whose flag is neither 0 nor 1 gets no
    // line.
    if (actor->UnseenVisible == 1) Print(actor->Name + ": True|");
    if (actor->UnseenVisible == 0) Print(actor->Name + ": False|");
  }
  return 0;
}

int GetAllQueuedPassiveAttacks(BindingCall& call) {
  call.Done();
  // The reaction-fire candidates of the order planned last, as their attacks were queued.
  std::string text = "PassiveAttackers:|";
  for (const auto& actor : VelmorPassiveAttackers::Attackers()) {
    if (actor) text += "Actor:" + actor->Name + "|";
  }
  // The list is gathered first and appended in one go, so the text area scrolls and trims once and
  // not for each attacker.
  Print(text);
  return 0;
}

int DebugAllActors(BindingCall& call) {
  call.Done();
  std::string text;
  // A comma follows each name, the last one too: two actors A and B give "A,B,|". Without actors
  // only "|" is printed.
  for (const auto& actor : All<VelmorActor>()) text += actor->Name + ",";
  Print(text + "|");
  return 0;
}

int DebugAnimTriggers(BindingCall& call) {
  const std::string name = call.StrictText("an actor name");
  const int category = call.StrictInt("an animation category (integer)");
  call.Done();
  const auto actor = LevelObjectAs<VelmorActor>(name);
  if (!actor) {
    Print("No such actor|");
    return 0;
  }
  // The negative test stands before the cast, because -1 as an unsigned size would become a huge
  // number. Valid categories run from 0 to one below the number of trigger lists.
  if (category < 0 || static_cast<std::size_t>(category) >= actor->AnimCategoryTriggers.size()) {
    Print("No such animation category|");
    return 0;
  }
  for (const auto& trigger : actor->AnimCategoryTriggers[static_cast<std::size_t>(category)]) {
    Print("Trigger:" + trigger.Class + ":" + Float(trigger.Time));
  }
  return 0;
}

int DebugActorMPControllers(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (!actor) {
    Print("Actor does not exist");
    return 0;
  }
  // The table points at the actor's own shared pointers, so nothing is copied and an empty one can
  // still be listed. It is valid only while actor is held, which the local variable above ensures.
  const std::pair<const std::shared_ptr<VelmorMousePickController>*, const char*> controllers[] = {
      {&actor->SelectionMPController, "Selection Controller:"},
      {&actor->UseMPController, "Use Controller:"},
      {&actor->UnseenUseMPController, "UnseenUse Controller:"},
      {&actor->WeaponTargetMPController, "WeaponTarget Controller:"},
      {&actor->UnseenWeaponTargetMPController, "UnseenWeaponTarget Controller:"}};
  for (const auto& [controller, label] : controllers) {
    // A controller that does not exist reads as "Disabled", the same as one that is switched off.
    Print(std::string(label) +
          (*controller && (*controller)->Enabled == 1 ? "Enabled" : "Disabled"));
  }
  return 0;
}

int EnableActorBaseActor(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (!actor) {
    Print("Actor does not exist");
  } else if (actor->BaseActor) {
    actor->BaseActor->Enable();
  }
  return 0;
}

int EnableActorAllActors(BindingCall& call) {
  const auto actor = LevelObjectAs<VelmorActor>(call.StrictText("an actor name"));
  call.Done();
  if (!actor) {
    Print("Actor does not exist");
    return 0;
  }
  // Takes the visible actor, its shadow and the preloaded pair of both. Each may be empty, and an
  // empty one is passed over.
  for (const auto* part : {&actor->BaseActor, &actor->ShadowActor, &actor->BaseActor_Preload,
                           &actor->ShadowActor_Preload}) {
    if (*part) (*part)->Enable();
  }
  return 0;
}

int ReaffixWeapon2(BindingCall& call) {
  const std::string name = call.StrictText("an actor name");
  // Each declarator is finished before the next begins, so the three numbers are taken in the
  // order x, y, z. As arguments of one function call their order would not be fixed.
  const float x = call.StrictFloat("a number"), y = call.StrictFloat("a number"),
              z = call.StrictFloat("a number");
  call.Done();
  const auto actor = LevelObjectAs<VelmorActor>(name);
  if (!actor) {
    Print("No such Actor|");
  } else if (!actor->Weapon) {
    Print("Actor has no weapon|");
  } else {
    // These offsets belong to the weapon itself and go with it; "reaffixweapon" below changes the
    // mount kept on the actor. Equip comes last, so that the weapon is hung with the new numbers.
    actor->Weapon->MountOffsetX = x;
    actor->Weapon->MountOffsetY = y;
    actor->Weapon->MountOffsetZ = z;
    actor->Weapon->Equip(actor);
  }
  return 0;
}

// The weapon-parent mount of the class of the actor's weapon, set and the weapon hung again; a
// weapon of no class keeps its mount.
int ReaffixWeapon(BindingCall& call) {
  const std::string name = call.StrictText("an actor name");
  float values[6] = {};
  // Six numbers in typed order: offset x, y, z and then rotation x, y, z. They are all read before
  // Done, so a line with a wrong fifth number changes no mount.
  for (float& v : values) v = call.StrictFloat("a number");
  call.Done();
  const auto actor = LevelObjectAs<VelmorActor>(name);
  if (!actor) {
    Print("No such Actor|");
    return 0;
  }
  // A copy: equipping may replace the actor's link while the weapon's own call runs.
  const std::shared_ptr<VelmorWeapon> weapon = actor->Weapon;
  if (!weapon) {
    Print("Actor has no weapon|");
    return 0;
  }
  // -1 stands for "no class found". A firearm that is neither handgun nor rifle also ends with it,
  // and the command then returns without touching a mount.
  int set = -1;
  if (weapon->WeaponType == VelmorWeapon::WEAPONTYPE_MELEE) {
    set = VelmorActor::MOUNT_MELEE;
  } else if (weapon->WeaponType == VelmorWeapon::WEAPONTYPE_FIREARM &&
             weapon->FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN) {
    set = VelmorActor::MOUNT_HANDGUN;
  } else if (weapon->WeaponType == VelmorWeapon::WEAPONTYPE_FIREARM &&
             weapon->FirearmType == VelmorWeapon::FIREARMTYPE_RIFLE) {
    set = VelmorActor::MOUNT_RANGED;
  } else if (weapon->WeaponType == VelmorWeapon::WEAPONTYPE_PROJECTILE) {
    set = VelmorActor::MOUNT_PROJECTILE;
  }
  if (set < 0) return 0;
  // A reference into the actor's own table, so the six assignments change the actor and not a
  // copy. The cast is sound because negative values have returned above.
  VelmorActor::WeaponMount& mount = actor->WeaponMounts[0][static_cast<std::size_t>(set)];
  mount.OffsetX = values[0];
  mount.OffsetY = values[1];
  mount.OffsetZ = values[2];
  mount.RotationX = values[3];
  mount.RotationY = values[4];
  mount.RotationZ = values[5];
  // The mount must be complete before this call, which hangs the weapon again. It runs on the
  // local copy of the pointer, so the weapon outlives its own call.
  weapon->Equip(actor);
  return 0;
}

int KillActor(BindingCall& call) {
  const std::string name = call.StrictText("an actor name");
  call.Done();
  // The object stays held for the length of the block, so it outlives Kill even if the level drops
  // it. The message uses the typed name and needs nothing from the actor afterwards.
  if (const auto actor = LevelObjectAs<VelmorActor>(name)) {
    actor->Kill();
    Print(name + " Killed|");
  } else {
    Print(name + " Does Not Exist!|");
  }
  return 0;
}

// Every enemy of the level (only the enabled ones when asked) falls and dies.
int KillEnemies(BindingCall& call, bool enabledOnly) {
  call.Done();
  for (const auto& actor : All<VelmorActor>()) {
    // Enabled is looked at only when enabledOnly is set; "killallenemies" therefore also reaches
    // enemies that are switched off.
    if (actor->Team != VelmorActor::TEAM_BADDIES || (enabledOnly && actor->Enabled != 1)) continue;
    // Reported before the kill, while the actor is still untouched. The loop runs over the
    // snapshot from All, so changes Kill makes to the level's list cannot upset it.
    Print(actor->getName() + " Killed|");
    actor->Kill();
  }
  return 0;
}
int KillAllEnemies(BindingCall& call) {
  return KillEnemies(call, false);
}
int KillAllEnabledEnemies(BindingCall& call) {
  return KillEnemies(call, true);
}

int ForceCollisionsForActors(BindingCall& call) {
  call.Done();
  VelmorActor::ForceCollisionsAll();
  Print("VelmorActors have all collisions types enabled.|");
  return 0;
}

int DestroyObject(BindingCall& call) {
  const std::string name = call.StrictText("an object name");
  call.Done();
  // Looked up as the base class, so a name of an object of whatever kind in the level will do,
  // actors and trigger zones included.
  if (const auto object = LevelObjectAs<VelmorBaseObject>(name)) {
    object->Destroy();
    Print(name + " Destroyed|");
  } else {
    Print(name + " Does Not Exist!|");
  }
  return 0;
}

// ---- Sight and the grid ----

template <int (*Test)(VelmorActor&, VelmorActor&)>
int SightQuestion(BindingCall& call, const char* yes, const char* no) {
  const std::string first = call.StrictText("an actor name");
  const std::string second = call.StrictText("an actor name");
  call.Done();
  const auto one = LevelObjectAs<VelmorActor>(first);
  const auto other = LevelObjectAs<VelmorActor>(second);
  // -1 marks a question that could not be asked because one of the two actors was not found. That,
  // and an answer other than 0 or 1, gives the "not sure" line. The order matters: the first name
  // is the first argument of Test.
  const int answer = one && other ? Test(*one, *other) : -1;
  Print(answer == 1 ? yes : answer == 0 ? no : "Sorry, I'm not sure :/|");
  return 0;
}
int ActorCanSeeActor(BindingCall& call) {
  return SightQuestion<&VelmorLineOfSightManager::ActorCanSeeActor>(call, "Why yes, yes he can.|",
                                                                    "No, he can't.|");
}
int ActorIsInActorsConeOfView(BindingCall& call) {
  return SightQuestion<&VelmorLineOfSightManager::ActorIsInActorsConeOfView>(
      call, "Why yes, yes it is.|", "No, it's not.|");
}

int WhoCanSee(BindingCall& call) {
  const std::string name = call.StrictText("an actor name");
  call.Done();
  const auto actor = LevelObjectAs<VelmorActor>(name);
  if (!actor) {
    Print("Invalid Actor Name|");
    return 0;
  }
  Print("Who can see :" + name);
  for (const auto& other : All<VelmorActor>()) {
    // The question is answered from the other side: not whom this actor sees, but whose list of
    // visible actors holds its name. Members of its own team are left out.
    if (other->Team != actor->Team && other->VisibleActors.count(actor->Name) != 0) {
      Print(other->Name + " can see " + actor->Name);
    }
  }
  return 0;
}

int GetActorLOSState(BindingCall& call) {
  const std::string first = call.StrictText("an actor name");
  const std::string second = call.StrictText("an actor name");
  call.Done();
  const auto actor = LevelObjectAs<VelmorActor>(first);
  if (!actor) return 0;
  // The second name is only a key into the first actor's lists and is never looked up as an
  // object. The three lists are tested independently, so one question can give several lines or
  // none.
  if (actor->InvisibleActors.count(second) != 0) Print(second + " is Invisible to " + first + "|");
  if (actor->VisibleActors.count(second) != 0) Print(second + " is Visible to " + first + "|");
  if (actor->UnseenVisibleActors.count(second) != 0) Print(second + " is Unseen to " + first + "|");
  return 0;
}

int ExportLOSData(BindingCall& call) {
  const std::string name = FileName(call);
  call.Done();
  // The whole report is built in memory and written once at the end, so an earlier report is
  // replaced only when the new one is complete.
  std::string out = "Visibility Map\n";
  auto line = [&out](const std::string& text) { out += text + "\n"; };
  for (int team = 0; team < VelmorLineOfSightManager::GetNumberOfTeams(); ++team) {
    const VelmorLineOfSightManager::TeamTable* table = VelmorLineOfSightManager::GetTeamTable(team);
    // A team without a table is left out along with its heading, so the team numbers in the file
    // can have gaps.
    if (!table) continue;
    line("Team " + Int(team));
    for (const auto& [key, entry] : *table) {
      if (!entry) continue;
      // The entry does not own its actor. When the actor is gone its name is left empty, but the
      // entry's counters are still written.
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
    // Pointers to the actor's three maps, so that one loop writes them without copying. Only the
    // keys, the names of the actors seen, go to the file.
    const std::pair<const VelmorActor::ActorMap*, const char*> maps[] = {
        {&actor->VisibleActors, "Visible"},
        {&actor->UnseenVisibleActors, "Unseen"},
        {&actor->InvisibleActors, "Invisible"}};
    for (const auto& [map, label] : maps) {
      line(label);
      for (const auto& [seen, link] : *map) line(seen);
    }
  }
  WriteConsoleFile(name, out);
  return 0;
}

int DebugTacticalInfo(BindingCall& call) {
  call.Done();
  const auto actor = Bound();
  // Each step can be missing: nobody selected, an actor on no tile, a tile without tactical data.
  // The order of the tests guards each dereference; in such a case nothing is printed.
  if (!actor || !actor->PathNode || !actor->PathNode->StaticTacticalData) return 0;
  const VelmorTacticalPathNodeData& d = *actor->PathNode->StaticTacticalData;
  Print("Tactical Info - Cover: " + Float(d.Cover) + "CrouchingCover: " + Float(d.CrouchedCover) +
        " StandingCover: " + Float(d.StandingCover) + " LayingCover: " + Float(d.LyingCover) +
        " Exits: " + Float(d.Exits) + " Visibility: " + Float(d.Visibility) + "|");
  return 0;
}

int ShowPaths(BindingCall& call) {
  call.Done();
  VelmorMapDebugOverlay::Create();
  return 0;
}

int HidePaths(BindingCall& call) {
  call.Done();
  VelmorMapDebugOverlay::Destroy();
  return 0;
}

int NukePathNode(BindingCall& call) {
  const int x = call.StrictInt("a map x (integer)");
  const int z = call.StrictInt("a map z (integer)");
  call.Done();
  if (VelmorPathSystem* grid = Grid()) grid->NukeNode(x, z);
  return 0;
}

int NukeNodeList(BindingCall& call) {
  const std::string name = FileName(call);
  call.Done();
  // The name passes the same check as an output file's, but goes to the grid as it is and not
  // through the Console folder. Without a grid the command does nothing.
  if (VelmorPathSystem* grid = Grid()) grid->NukeNodeList(name);
  return 0;
}

int DebugPathNode(BindingCall& call) {
  const int x = call.StrictInt("a map x (integer)");
  const int z = call.StrictInt("a map z (integer)");
  call.Done();
  const VelmorPathSystem* grid = Grid();
  // The bounds are tested before NodeAt is asked, so the command tells two cases apart:
  // coordinates outside the map, and a tile within it that has no node.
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
  // The four marks are independent, so a tile can show several of them; one held only by an unseen
  // actor shows just the last.
  if (node->OccupiedByEntity == 1) Print("Node occupied by Entity");
  if (node->OccupiedByVisibleActor == 1) Print("Node occupied by Visible Actor");
  if (node->OccupiedByInvisibleActor == 1) Print("Node occupied by Invisible Actor");
  if (node->OccupiedByUnseenActor == 1) Print("Node occupied by Unseen Actor");
  return 0;
}

// ---- World objects, mouse picking and the camera ----

int SetNamedSwitch(BindingCall& call) {
  const std::string name = call.StrictText("a switch name");
  const int value = call.StrictBool("a boolean");
  call.Done();
  VelmorNamedSwitch::SetSwitchState(name, value);
  return 0;
}

int SetNamedValue(BindingCall& call) {
  const std::string name = call.StrictText("a value name");
  const int value = call.StrictInt("an integer");
  call.Done();
  VelmorNamedValue::SetValue(name, value);
  return 0;
}

int CountTriggerZones(BindingCall& call) {
  call.Done();
  // std::to_string takes the container's unsigned size directly; Int would need it converted to a
  // signed number.
  Print("There are currently:" + std::to_string(All<VelmorTriggerZone>().size()) +
        " TriggerZones in this Level.|");
  return 0;
}

template <int Show>
int TriggerZoneBoxes(BindingCall& call) {
  call.Done();
  for (const auto& zone : All<VelmorTriggerZone>()) {
    // The box shown is the zone's own mesh; a zone without one is passed over.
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
int BoundingBoxes(BindingCall& call) {
  call.Done();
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
int PhysicsBodies(BindingCall& call) {
  call.Done();
  // An entity has a rigid body only through its physics mechanism, and either can be missing.
  // Areas have a static body instead and get a loop of their own.
  for (const auto& entity : All<VelmorEntity>()) {
    const auto& mechanism = entity->PhysicsControlMechanism;
    if (mechanism && mechanism->RigidBody) mechanism->RigidBody->EnableDebugInfo(Show, -1);
  }
  for (const auto& area : All<VelmorArea>()) {
    if (area->StaticBody) area->StaticBody->EnableDebugInfo(Show, -1);
  }
  if (Show == 1) {
    for (const auto& actor : All<VelmorActor>()) {
      // An actor without armor gives an empty shield. The conditional makes a temporary value, and
      // binding it to a const reference keeps it alive to the end of the loop body.
      const auto& shield = actor->Armor ? actor->Armor->PersonalShield : nullptr;
      if (shield && shield->Body) shield->Body->EnableDebugInfo(1, -1);
    }
  }
  return 0;
}

int CountActiveEntities(BindingCall& call) {
  call.Done();
  Print(Int(VelmorEntity::CountWaking()) + "|");
  return 0;
}

// The counting function is the template argument; the four registered counters differ in nothing
// else.
template <int (*Count)()>
int CountControllers(BindingCall& call) {
  call.Done();
  Print(Int(Count()) + "|");
  return 0;
}

int DebugMousePickControllers(BindingCall& call) {
  call.Done();
  VelmorMousePickController::DebugAll();
  Print("MousePickControllers written to debug.|");
  return 0;
}

int GetMouseControllerInfo(BindingCall& call) {
  call.Done();
  for (const auto& controller : VelmorMousePickController::AllControllers) {
    // Only controllers whose name contains "_SELECTION_MPC" are listed; the rest and empty entries
    // are skipped.
    if (!controller || controller->Name.find("_SELECTION_MPC") == std::string::npos) continue;
    Print(controller->Name + "|");
    Print("Enabled:" + Int(controller->Enabled) + "|");
    Print("TempDisabled:" + Int(controller->TempDisabled) + "|");
  }
  return 0;
}

int GetEntityUseNode(BindingCall& call) {
  const std::string name = call.StrictText("an entity name");
  call.Done();
  if (const auto entity = LevelObjectAs<VelmorEntity>(name)) entity->GetUseNode(1);
  return 0;
}

int GetGroundPosition(BindingCall& call) {
  const auto item = LevelObjectAs<VelmorInventoryEntity>(call.StrictText("an item name"));
  call.Done();
  // The item only refers to its tile and does not own it. A missing item, and one without a ground
  // tile such as a carried one, both give null and the same answer.
  const auto node = item ? item->LocationGroundPathNode.lock() : nullptr;
  // The value labelled Y is the tile's map z, the second coordinate of the grid, and not a height.
  Print(node ? "X:" + Int(node->MapX) + " Y:" + Int(node->MapZ) + "|"
             : std::string("No such item on the ground|"));
  return 0;
}

// One body for "openentity" and "closeentity". The line appears once the entity has been told, and
// says "Opening" or "Closing" because it does not wait for the movement to finish.
template <int Open>
int OpenCloseEntity(BindingCall& call) {
  const std::string name = call.StrictText("an entity name");
  call.Done();
  const auto entity = LevelObjectAs<VelmorEntity>(name);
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

int MakeBarrelsExplode(BindingCall& call) {
  call.Done();
  VelmorEntity::MakeBarrelsExplode();
  return 0;
}

int GetCameraRadius(BindingCall& call) {
  call.Done();
  if (const auto& camera = VelmorGame::GameCamera) {
    Print("Camera Radius:" + Float(camera->GetRadius()) + "|");
  }
  return 0;
}

int GetCameraSettings(BindingCall& call) {
  call.Done();
  if (const auto& camera = VelmorGame::GameCamera) {
    Print("Camera Settings:" + Float(camera->HorizontalAngle) + "," + Float(camera->VerticalAngle) +
          "," + Float(camera->Radius) + "|");
  }
  return 0;
}

int GetCameraMode(BindingCall& call) {
  call.Done();
  const auto& camera = VelmorGame::GameCamera;
  if (!camera) return 0;
  static const char* const kNames[] = {"Game",         "Cutscene",      "BoundToActor",
                                       "BoundToTrail", "BoundToEntity", "BoundToPathNode"};
  const int mode = camera->GetMode();
  // The range test keeps the index within the six names; a mode outside 0 to 5 is shown as "Game".
  Print(std::string("MainGameCamera - Mode:") + (mode >= 0 && mode <= 5 ? kNames[mode] : "Game"));
  return 0;
}

// T decides both which class the name must belong to and which camera call is made, so an entity's
// name given to "setcameratoactor" is answered as not existing unless that object is also an
// actor.
template <class T>
int SetCameraTo(BindingCall& call) {
  const std::string name = call.StrictText("a name");
  call.Done();
  const auto object = LevelObjectAs<T>(name);
  if (!object) {
    Print(name + "Does Not Exist!|");
    return 0;
  }
  if (const auto& camera = VelmorGame::GameCamera) {
    // Decided at compile time, so that each version contains only the call that fits its object
    // type; with a plain if both calls would have to compile for both types.
    if constexpr (std::is_same_v<T, VelmorActor>) {
      camera->SetToActor(object, 0, 0);
    } else {
      camera->SetToEntity(object, 0, 0);
    }
  }
  Print("Setting Camera To " + name + "|");
  return 0;
}

using IM = VelmorInterfaceManager;

// Every command, in the order CommandNames lists them.
void RegisterAll(VelmorVirtualMachine* machine) {
  // The text in the brackets is the global name a typed line uses, and the handler stands beside
  // it. This function should only register: CommandNames passes through it as well, so other work
  // here would also run when the names are merely listed.
  Register<"log", Log>(machine);
  Register<"clear", Action<&VelmorConsole::ClearConsole>>(machine);
  Register<"debuglog", DebugLog>(machine);
  // Names bound to Nothing are registered and listed like the rest, so they count as known
  // commands.
  Register<"runtimeerror", Nothing>(machine);
  Register<"enableprofiler", Profiler<1>>(machine);
  Register<"disableprofiler", Profiler<0>>(machine);
  Register<"enablefps", Fps<1>>(machine);
  Register<"disablefps", Fps<0>>(machine);
  Register<"enablerefcounter", Action<&VelmorReferenceCounter::Enable>>(machine);
  Register<"disablerefcounter", Action<&VelmorReferenceCounter::Disable>>(machine);
  Register<"getresourceuse", GetResourceUse>(machine);
  Register<"checktextureuse", CheckTextureUse>(machine);
  Register<"exportresourcelist", ExportResourceList>(machine);
  Register<"debugactors", Nothing>(machine);
  Register<"disablerendering", Rendering<1>>(machine);
  Register<"enablerendering", Rendering<0>>(machine);
  Register<"hidegui", Gui<0>>(machine);
  Register<"showgui", Gui<1>>(machine);
  Register<"hidehud", Hud<0>>(machine);
  Register<"showhud", Hud<1>>(machine);
  Register<"saveglowsurface", SaveGlowSurface>(machine);
  Register<"savedepthmap", SaveDepthMap>(machine);
  Register<"forcedynamiclightupdate", ForceDynamicLightUpdate>(machine);
  Register<"warpintop", WarpIn<&VelmorPostProcessEffects::WarpInTop>>(machine);
  Register<"warpinbottom", WarpIn<&VelmorPostProcessEffects::WarpInBottom>>(machine);
  Register<"warpinleft", WarpIn<&VelmorPostProcessEffects::WarpInLeft>>(machine);
  Register<"warpinright", WarpIn<&VelmorPostProcessEffects::WarpInRight>>(machine);
  Register<"hideanddisablemainmenuinterface", ScreenCommand<IM::MainMenu, 0>>(machine);
  Register<"showandenablemainmenuinterface", ScreenCommand<IM::MainMenu, 1>>(machine);
  Register<"hideanddisablecreditsinterface", ScreenCommand<IM::Credits, 0>>(machine);
  Register<"debugcutscene", DebugCutscene>(machine);
  Register<"getpendingcutscene", GetPendingCutscene>(machine);
  Register<"debugactionqueue", DebugActionQueue>(machine);
  Register<"getactionmode", GetActionMode>(machine);
  Register<"debugactionmode", DebugActionMode>(machine);
  Register<"getbusymode", GetBusyMode>(machine);
  Register<"getdifficultylevel", GetDifficultyLevel>(machine);
  Register<"getboundactor", GetBoundActor>(machine);
  Register<"getactorap", GetActorAP>(machine);
  Register<"getactorpaap", GetActorPAAP>(machine);
  Register<"getactorpdap", GetActorPDAP>(machine);
  Register<"getactorhp", GetActorHP>(machine);
  Register<"getactorbusymode", GetActorBusyMode>(machine);
  Register<"isactorenabled", IsActorEnabled>(machine);
  Register<"getselectedactorposition", GetSelectedActorPosition>(machine);
  Register<"getactorposition", GetActorPosition>(machine);
  Register<"getallactorpositions", GetAllActorPositions>(machine);
  Register<"geteyepos", GetEyePos>(machine);
  Register<"getbaseactorposition", GetBaseActorPosition>(machine);
  Register<"getactorstate", GetActorState>(machine);
  Register<"getunseenvisiblestatus", GetUnseenVisibleStatus>(machine);
  Register<"getallqueuedpassiveattacks", GetAllQueuedPassiveAttacks>(machine);
  Register<"debugallactors", DebugAllActors>(machine);
  Register<"debuganimtriggers", DebugAnimTriggers>(machine);
  Register<"debugactormpcontrollers", DebugActorMPControllers>(machine);
  Register<"enableactorbaseactor", EnableActorBaseActor>(machine);
  Register<"enableactorallactors", EnableActorAllActors>(machine);
  Register<"killactor", KillActor>(machine);
  Register<"killallenemies", KillAllEnemies>(machine);
  Register<"killallenabledenemies", KillAllEnabledEnemies>(machine);
  Register<"reaffixweapon2", ReaffixWeapon2>(machine);
  Register<"reaffixweapon", ReaffixWeapon>(machine);
  Register<"forcecollisionsforactors", ForceCollisionsForActors>(machine);
  Register<"WTFweapons", Nothing>(machine);
  Register<"destroyobject", DestroyObject>(machine);
  Register<"actorcanseeactor", ActorCanSeeActor>(machine);
  Register<"actorisinactorsconeofview", ActorIsInActorsConeOfView>(machine);
  Register<"whocansee", WhoCanSee>(machine);
  Register<"getactorlosstate", GetActorLOSState>(machine);
  Register<"exportlosdata", ExportLOSData>(machine);
  Register<"debugtacticalinfo", DebugTacticalInfo>(machine);
  Register<"showpaths", ShowPaths>(machine);
  Register<"hidepaths", HidePaths>(machine);
  Register<"nukepathnode", NukePathNode>(machine);
  Register<"nukenodelist", NukeNodeList>(machine);
  Register<"debugpathnode", DebugPathNode>(machine);
  Register<"counttriggerzones", CountTriggerZones>(machine);
  Register<"showtriggerzones", TriggerZoneBoxes<1>>(machine);
  Register<"hidetriggerzones", TriggerZoneBoxes<0>>(machine);
  Register<"showboundingboxes", BoundingBoxes<1>>(machine);
  Register<"hideboundingboxes", BoundingBoxes<0>>(machine);
  Register<"showphysicsbodies", PhysicsBodies<1>>(machine);
  Register<"hidephysicsbodies", PhysicsBodies<0>>(machine);
  Register<"countactiveentities", CountActiveEntities>(machine);
  Register<"countactivemousepickcontrollers",
           CountControllers<&VelmorMousePickController::CountActive>>(machine);
  Register<"countboundingboxmousepickcontrollers",
           CountControllers<&VelmorMousePickController::CountBoundingBoxControllers>>(machine);
  Register<"countboundingspheremousepickcontrollers",
           CountControllers<&VelmorMousePickController::CountBoundingSphereControllers>>(machine);
  Register<"countaccuratemousepickcontrollers",
           CountControllers<&VelmorMousePickController::CountAccurateControllers>>(machine);
  Register<"debugmousepickcontrollers", DebugMousePickControllers>(machine);
  Register<"getmousecontrollerinfo", GetMouseControllerInfo>(machine);
  Register<"getentityusenode", GetEntityUseNode>(machine);
  Register<"getgroundposition", GetGroundPosition>(machine);
  Register<"openentity", OpenCloseEntity<1>>(machine);
  Register<"closeentity", OpenCloseEntity<0>>(machine);
  Register<"makebarrelsexplode", MakeBarrelsExplode>(machine);
  Register<"setnamedswitch", SetNamedSwitch>(machine);
  Register<"setnamedvalue", SetNamedValue>(machine);
  Register<"getcameraradius", GetCameraRadius>(machine);
  Register<"getcamerasettings", GetCameraSettings>(machine);
  Register<"getcamerapos", Nothing>(machine);
  Register<"getcameramode", GetCameraMode>(machine);
  Register<"setcameratoactor", SetCameraTo<VelmorActor>>(machine);
  Register<"setcameratoentity", SetCameraTo<VelmorEntity>>(machine);
}

}  // namespace

int VelmorConsole::RegisterCommands(VelmorVirtualMachine& machine) {
  // RegisterAll takes a pointer because its signature is also the one RegisteredNames expects; the
  // reference here ensures that a machine is given.
  RegisterAll(&machine);
  return 0;
}

const std::vector<std::string>& VelmorConsole::CommandNames() {
  // Made on the first call and kept, so the returned reference stays valid for the run. The names
  // come from the same RegisterAll that fills a machine, so the list cannot drift from the
  // commands really registered.
  static const std::vector<std::string> names = velmor::script::RegisteredNames(&RegisterAll);
  return names;
}
