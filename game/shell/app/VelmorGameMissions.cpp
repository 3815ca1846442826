// Missions, mods and saved games: a load is requested, the loading screen is drawn once, and the
// next game step carries the load out. Saved games live in slot folders written so that a failed or
// interrupted save keeps the previous one (game/shell/saves/VelmorSaveSlot.h); a saved game is read
// in full before the running game is torn down for it.

#include <libxml/tree.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorSavedInventories.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneEvent.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"
#include "game/shell/app/VelmorGame.h"

#include "game/interface/VelmorHUD.h"
#include "game/interface/screens/VelmorMissionBriefing.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/saves/VelmorSaveSlot.h"
#include "game/shell/services/VelmorMainMenu.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/cameras/VelmorStaticCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/system/GadgetLookup.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"

namespace turns = velmor::turnservices;
namespace saves = velmor::saves;
namespace missionlevel = velmor::missionlevel;
namespace datafiles = velmor::datafiles;
namespace xml = velmor::xml;
using Screens = VelmorInterfaceManager;

namespace {

const velmor::ClassStateReset kMissionState("VelmorGame mission loading", velmor::StateLayer::Game,
                                            [] {
                                              VelmorGame::MissionLoadPending = 0;
                                              VelmorGame::MissionFile.clear();
                                              VelmorGame::SavedGameLoadPending = 0;
                                              VelmorGame::SavedGameSlot = 0;
                                              VelmorGame::SavedGameFolder.clear();
                                              VelmorGame::MessageAfterLoad.clear();
                                              VelmorGame::ModLoadPending = 0;
                                              VelmorGame::ModIndex = 0;
                                              VelmorGame::LoadRequestedInGame = 0;
                                              VelmorGame::DifficultyLevelSet = 0;
                                              VelmorGame::DifficultyLevel = 0;
                                            });

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
  xmlNewProp(element, X(name), X(value.c_str()));
}

int IntAttribute(const xmlNode* element, const char* name) {
  return std::atoi(xml::Attribute(element, name).c_str());
}

// A new document with a root element of that name.
velmor::XmlDocument NewDocument(const char* rootName, xmlNode*& root) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  root = xmlNewDocNode(doc.get(), nullptr, X(rootName), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  return doc;
}

std::string Now(const char* pattern) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[64] = {};
  std::strftime(text, sizeof text, pattern, &parts);
  return text;
}

// The main menu screen is shown and enabled, or hidden and disabled, with the flag.
void SetMainMenuShown(int shown) {
  if (shown == 1) {
    VelmorInterfaceManager::ShowAndEnableMainMenuInterface(1);
  } else {
    VelmorInterfaceManager::HideAndDisableMainMenuInterface(1);
  }
}

// The request shows the loading screen; the load waits until a frame has shown it.
void BeginRequest(int hideMainMenu) {
  VelmorGame::FrameDrawnSinceLoadRequest = 0;
  VelmorMainMenu::StopPlayingMusic();
  if (hideMainMenu == 1) SetMainMenuShown(0);
  Screens::ShowAndEnableLoadingScreenInterface(1);
}

void ShowGameInterfaces() {
  // The level's ray scene is built behind the loading screen: the first sight check or shot of
  // a big level would otherwise stall on it.
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (engine && engine->TVPhysics) engine->TVPhysics->PrepareRays();
  Screens::HideAndDisableLoadingScreenInterface(1);
  turns::ShowHud(1);
  Screens::ShowAndEnableMainGameGameInterface(1);
}

// The game camera becomes the active one and the one the scene is drawn with.
void UseGameCamera() {
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->Activate();
  VelmorGame::UseMainGameCamera();
}

// Named switches and values belong to the mission that set them: a new mission, a saved game
// (whose level brings its own) and the main menu start without them; the path system's tile
// overlay goes with the level it was made for.
void ForgetNamedState() {
  VelmorPathSystem::Shutdown();
  VelmorNamedSwitch::DestroyAll();
  VelmorNamedValue::DestroyAll();
}

// The teams' sight a saved game brought back, or, when it brought none (no "LOS.xml", an unreadable
// one, or one written before sight was saved), worked out afresh once the level stands.
void RestoreSight(const std::string& slotFolder) {
  if (datafiles::GetFileType(slotFolder + "LOS.xml") == datafiles::kFile &&
      VelmorLineOfSightManager::LoadAll(slotFolder) == 0 &&
      VelmorLineOfSightManager::GetNumberOfTeams() > 0) {
    return;
  }
  VelmorLineOfSightManager::FinalizeTeamVisibility(
      static_cast<int>(VelmorPlayer::Players().size()));
  VelmorLineOfSightManager::SetCompleteRecalculationPending();
}

// Orders still playing and a cutscene still running belong to the mission being left: a load drops
// them unfinished, so that none plays on against a level that is gone, or joins the next cutscene.
void DropRunningOrders() {
  // The queue's reset forgets the hooks the game lent it too: they are kept across.
  const VelmorActorActionQueue::Services hooks = VelmorActorActionQueue::Hooks();
  VelmorActorActionQueue::Reset();
  VelmorActorActionQueue::Hooks() = hooks;
  VelmorCutscene::ClearEventQueue();
  auto& active = VelmorCutscene::ActiveEvents();
  for (auto& event : active) event->ActiveLink.reset();
  active.clear();
  VelmorCutscene::EventsPaused = 0;
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::Cutscene, 1);
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetGameMode();
}

void ResetWorldState() {
  DropRunningOrders();
  if (VelmorGame::CurrentMission) {
    VelmorGame::CurrentMission->Destroy();
    VelmorGame::CurrentMission.reset();
  }
  VelmorGame::CurrentLevel.reset();
}

// A load that failed after the running game was torn down ends at the main menu.
void FailToMainMenu(const std::string& message) {
  TDebugger::DebugLog(message, 1);
  VelmorGame::LoadMainMenu();
  VelmorFadingMessage::Display(message);
}

// A load that failed part way, a level naming a file that is missing say, gives up what it built
// and ends at the main menu like a level that is missing.
void AbandonLoad(const std::string& message) {
  ResetWorldState();
  FailToMainMenu(message);
}

}  // namespace

// ---- Requests ----

int VelmorGame::LoadMission(const std::string& file) {
  SetMainMenuShown(0);
  // A mission started from the difficulty choice leaves that screen behind too.
  Screens::HideAndDisable(Screens::Difficulty, 1);
  MissionLoadPending = 1;
  LoadRequestedInGame = 0;
  MissionFile = file;
  BeginRequest(0);
  return 0;
}

int VelmorGame::LoadMissionInGame(const std::string& file) {
  MissionLoadPending = 1;
  LoadRequestedInGame = 1;
  MissionFile = file;
  BeginRequest(0);
  return 0;
}

int VelmorGame::LoadMod(int index) {
  ModLoadPending = 1;
  LoadRequestedInGame = 0;
  ModIndex = index;
  BeginRequest(1);
  return 0;
}

int VelmorGame::LoadModInGame(int index) {
  LoadMod(index);
  LoadRequestedInGame = 1;
  return 0;
}

int VelmorGame::Load(int slot, const std::string& folder) {
  SavedGameLoadPending = 1;
  LoadRequestedInGame = 0;
  SavedGameSlot = slot;
  SavedGameFolder = saves::SavesFolder(folder, DataFolder);
  BeginRequest(1);
  return 0;
}

int VelmorGame::LoadInGame(int slot, const std::string& folder) {
  Load(slot, folder);
  LoadRequestedInGame = 1;
  return 0;
}

int VelmorGame::CheckMissionLoading() {
  if (FrameDrawnSinceLoadRequest != 1) return 0;
  if (MissionLoadPending == 1) {
    MissionLoadPending = 0;
    ReallyLoadMission(MissionFile, LoadRequestedInGame);
  } else if (SavedGameLoadPending == 1) {
    SavedGameLoadPending = 0;
    ReallyLoad(SavedGameSlot, SavedGameFolder, LoadRequestedInGame);
  } else if (ModLoadPending == 1) {
    ModLoadPending = 0;
    ReallyLoadMod(ModIndex, LoadRequestedInGame);
  }
  return 0;
}

int VelmorGame::SetDifficultyLevel(int level) {
  DifficultyLevelSet = 1;
  DifficultyLevel = level;
  return 0;
}

// ---- A fresh mission ----

std::shared_ptr<VelmorMission> VelmorGame::ReallyLoadMission(const std::string& file, int inGame) {
  ResetWorldState();
  if (inGame == 1) ExitGameMode();
  ForgetNamedState();
  VelmorPathSystem::Init();
  SetActionMode(ACTIONMODE_NONE, 1);
  // A fresh mission counts its turns from the first: a game started after another one ended
  // would otherwise open on the old game's last turn number.
  TurnNumber = 1;

  CurrentMission = VelmorMission::ImportFromFile(file);
  if (!CurrentMission) {
    // And why: a mistyped --mission path is the usual cause.
    FailToMainMenu("Mission " + file + " could not be loaded: " +
                   (VelmorGraphicsEngine::GetFileType(file) != 1 ? "there is no such file"
                                                                 : "the file does not parse"));
    return nullptr;
  }
  if (DifficultyLevelSet == 1) {
    CurrentMission->SetDifficultyLevel(DifficultyLevel);
    DifficultyLevelSet = 0;
  }
  CurrentPlayer = turns::CreateMissionPlayers(1);
  // The briefing starts closed, as at start-up: the mission's start script opens it by toggling it
  // (a tutorial level opens it as it is read), and a briefing left open by the game before would
  // be toggled shut.
  VelmorMissionBriefing::Hide();
  try {
    CurrentLevel = CurrentMission->LoadLevel("");
    if (!CurrentLevel) {
      AbandonLoad("Mission " + file + " could not be loaded: its level is missing or broken");
      return nullptr;
    }
    if (CurrentMission->RetainInventory == 1) {
      VelmorSavedInventories::Restore(CurrentMission->DoNotRetainList);
    } else {
      VelmorSavedInventories::Destroy();
    }
    EnterGameMode(GameCamera, CurrentLevel->GetShadowLightVector());
    CurrentMission->PreloadResources(0);
    CurrentMission->Instantiate(1);
  } catch (const std::exception& e) {
    AbandonLoad("Mission " + file + " could not be loaded: " + e.what());
    return nullptr;
  }
  TDebugger::DebugLog("Current Mission has been fully loaded and instantiated.", 0);
  UseGameCamera();
  ShowGameInterfaces();
  VelmorActor::EnableSelectionMPControllers();
  CurrentMission->TriggerOnLoadScript();
  Pause();
  Resume();
  SetBusy(1);
  CancelBusy();
  // The first turn opens on the local player's soldiers, as each later turn of theirs does.
  if (CurrentPlayer && CurrentPlayer->Team == 1 && CurrentPlayer->Controller) {
    CurrentPlayer->Controller->Enable(0);
  }
  return CurrentMission;
}

std::shared_ptr<VelmorMission> VelmorGame::ReallyLoadMod(int index, int inGame) {
  std::shared_ptr<VelmorAvailableMod> mod = VelmorAvailableMod::GetByIndex(index);
  if (!mod) return nullptr;
  mod->LoadLibs();
  return ReallyLoadMission(mod->GetMissionFilename(), inGame);
}

int VelmorGame::ModIsLoadable(int index) {
  return VelmorAvailableMod::GetByIndex(index) ? 1 : 0;
}

// ---- Saved games ----

int VelmorGame::SavedGameIsLoadable(int slot, const std::string& folder) {
  const std::string savesFolder = saves::SavesFolder(folder, DataFolder);
  saves::Recover(savesFolder, slot);
  std::error_code ec;
  return std::filesystem::is_regular_file(saves::SlotFolder(savesFolder, slot) + "Game.xml", ec)
             ? 1
             : 0;
}

int VelmorGame::ReallyLoad(int slot, const std::string& folder, int /*inGame*/) {
  const std::string savesFolder = saves::SavesFolder(folder, DataFolder);
  const std::string afterLoad = std::exchange(MessageAfterLoad, std::string());
  if (SavedGameIsLoadable(slot, savesFolder) == 0) {
    if (!afterLoad.empty()) {
      VelmorFadingMessage::Display("Saved game " + std::to_string(slot) + " could not be loaded");
    }
    return 0;
  }
  const std::string slotFolder = saves::SlotFolder(savesFolder, slot);

  // Everything the slot holds is read before the running game is given up for it.
  const velmor::XmlDocument gameDoc = datafiles::ParseXml(slotFolder + "Game.xml");
  const velmor::XmlDocument missionDoc = datafiles::ParseXml(slotFolder + "Mission.xml");
  std::shared_ptr<VelmorMission> mission =
      missionDoc ? VelmorMission::ReadFromNode(missionDoc.Root()) : nullptr;
  const bool levelParses =
      mission && static_cast<bool>(datafiles::ParseXml(savesFolder + mission->LevelFile));
  if (!gameDoc || !mission || !levelParses) {
    const std::string message = "Saved game " + std::to_string(slot) + " could not be loaded";
    TDebugger::DebugLog(message + ": its files are missing or broken", 1);
    Screens::HideAndDisableLoadingScreenInterface(1);
    if (!CurrentMission) ShowMainMenu();
    VelmorFadingMessage::Display(message);
    return 0;
  }

  ResetWorldState();
  // The slot's level brings the switches and values it was saved with.
  ForgetNamedState();
  SetActionMode(ACTIONMODE_NONE, 1);
  CurrentPlayer = turns::CreateMissionPlayers(0);
  LoadEarlyGameData(gameDoc.Root());
  CurrentMission = mission;
  CurrentMission->Started = 1;
  // Only now that the slot is accepted: its scripts may not touch a game it does not replace.
  CurrentMission->RunWinScript();
  const std::string failed = "Saved game " + std::to_string(slot) + " could not be loaded";
  try {
    // The win script runs as the level loads, in the level's own machine.
    CurrentLevel = CurrentMission->LoadLevel(savesFolder);
    if (!CurrentLevel) {
      AbandonLoad(failed);
      return 0;
    }
    missionlevel::SetLoadedFromDisk(*CurrentLevel);
    RestoreSight(slotFolder);
    SetMainMenuShown(0);
    Screens::ShowAndEnableLoadingScreenInterface(1);
    VelmorMainMenu::StopPlayingMusic();
    LoadLateGamedata(gameDoc.Root());
    VelmorPathSystem::Init();
    VelmorActor::FindAllVisibleInvisibleAndUnseenActors();
    // Game mode puts the camera at the distance a fresh mission starts from; a saved game comes
    // back at the distance its camera was saved at, read just before.
    const bool cameraSaved =
        GameCamera && !xml::ChildElements(gameDoc.Root(), "MainGameCamera").empty();
    const float savedRadius = GameCamera ? GameCamera->Radius : 0.0f;
    const float savedRadiusTarget = GameCamera ? GameCamera->RadiusTarget : 0.0f;
    EnterGameMode(GameCamera, CurrentLevel->GetShadowLightVector());
    if (cameraSaved) {
      GameCamera->Radius = savedRadius;
      GameCamera->RadiusTarget = savedRadiusTarget;
    }
    CurrentMission->PreloadResources(0);
    CurrentMission->Instantiate(1);
    VelmorLineOfSightManager::CheckForPendingUpdates(1);
    // The enemies the turn had just discovered, behind the HUD's button as at the save.
    VelmorNewlyDiscoveredActor::LoadFromNode(gameDoc.Root());
  } catch (const std::exception& e) {
    AbandonLoad(failed + ": " + e.what());
    return 0;
  }
  UseGameCamera();
  ShowGameInterfaces();
  VelmorActor::EnableSelectionMPControllers();
  VelmorHUD::SetToActor(SelectedActor());
  missionlevel::ForceTurnEnd(*CurrentLevel);
  CurrentMission->Resume();
  Pause();
  Resume();
  if (CurrentPlayer) VelmorLineOfSightManager::ImplementTeamAI(CurrentPlayer->Team, 1, 1);
  if (std::shared_ptr<VelmorActor> actor = SelectedActor()) actor->CalculatePossiblePaths(0);
  // A game saved while the player aimed an attack comes back aiming it, the HUD's attack button
  // set: only the attack mode was kept, and the soldier would otherwise stand with none.
  if (IntAttribute(gameDoc.Root(), "ActionMode") == ACTIONMODE_ATTACK &&
      AttackMode != ATTACKMODE_NONE && SelectedActor()) {
    SetAttackActionMode(AttackMode, 1, 0);
    VelmorHUD::SetToActor(SelectedActor());
  }
  if (!afterLoad.empty()) VelmorFadingMessage::Display(afterLoad);
  return 0;
}

int VelmorGame::LoadEarlyGameData(const xmlNode* root) {
  ActionMode = ACTIONMODE_NONE;
  TurnTime = static_cast<float>(std::atof(xml::Attribute(root, "TurnTime").c_str()));
  TurnNumber = IntAttribute(root, "TurnNumber");
  OldActionMode = IntAttribute(root, "OldActionMode");
  AttackMode = IntAttribute(root, "AttackMode");
  MODE_DEV = IntAttribute(root, "MODE_DEV");
  MODE_GAME = IntAttribute(root, "MODE_GAME");
  CurrentPlayer = VelmorPlayer::FindPlayerByControl(IntAttribute(root, "CurrentPlayerControl"));
  VelmorMissionBriefing::SetMissionText(xml::Attribute(root, "CurrentMissionBriefing"));
  return 0;
}

int VelmorGame::LoadLateGamedata(const xmlNode* root) {
  const std::string selected = xml::Attribute(root, "VelmorActorSelectedActor");
  if (selected != "None" && CurrentLevel && CurrentPlayer && CurrentPlayer->Controller) {
    CurrentPlayer->Controller->BindActor(CurrentLevel->GetActor(selected));
  }
  const std::vector<xmlNode*> cameras = xml::ChildElements(root, "MainGameCamera");
  if (!cameras.empty() && GameCamera) {
    GameCamera->Update(0.0f);
    GameCamera->LoadFromNode(cameras.front());
    GameCamera->Update(0.0f);
  }
  return 0;
}

int VelmorGame::SaveGameData(xmlNode* root) {
  std::shared_ptr<VelmorActor> selected = SelectedActor();
  SetAttribute(root, "TurnNumber", std::to_string(TurnNumber));
  SetAttribute(root, "TurnTime", velmor::FormatFloat(TurnTime));
  SetAttribute(root, "ActionMode", std::to_string(ActionMode));
  SetAttribute(root, "OldActionMode", std::to_string(OldActionMode));
  SetAttribute(root, "AttackMode", std::to_string(AttackMode));
  SetAttribute(root, "MODE_DEV", std::to_string(MODE_DEV));
  SetAttribute(root, "MODE_GAME", std::to_string(MODE_GAME));
  SetAttribute(root, "VelmorActorSelectedActor", selected ? selected->Name : "None");
  SetAttribute(root, "CurrentPlayerControl",
               std::to_string(CurrentPlayer ? CurrentPlayer->Control : 0));
  SetAttribute(root, "CurrentMissionBriefing", VelmorMissionBriefing::GetMissionText());
  xmlNode* camera = xmlNewChild(root, nullptr, X("MainGameCamera"), nullptr);
  if (GameCamera) GameCamera->SaveToNode(camera);
  VelmorNewlyDiscoveredActor::SaveToNode(root);
  return 0;
}

int VelmorGame::Save(int slot, const std::string& folder) {
  if (!CurrentMission || !CurrentLevel) {
    TDebugger::DebugLog("Save: no mission is running", 1);
    return -1;
  }
  const std::string savesFolder = saves::SavesFolder(folder, DataFolder);
  const std::string slotName = "Save" + std::to_string(slot);
  const std::string savedLevelFile = slotName + "/Level.xml";
  // The running mission and level follow the new slot only once it is in place: writing the level
  // points it at the staging folder, and a save that fails after that keeps the slot they had.
  const std::string levelFileBefore = CurrentMission->LevelFile;
  const std::string saveFolderBefore = CurrentLevel->SaveFolder;
  const std::string saveNameBefore = CurrentLevel->SaveName;
  auto write = [&](const std::string& staging) {
    xmlNode* root = nullptr;
    velmor::XmlDocument description = NewDocument("VelmorSaveGame", root);
    SetAttribute(root, "Date", Now("%d %b %Y"));
    SetAttribute(root, "Time", Now("%H:%M:%S"));
    SetAttribute(root, "MissionName", CurrentMission->Name);
    if (datafiles::SaveXml(description, staging + "Description.xml") != 0) return false;

    velmor::XmlDocument game = NewDocument("VelmorGame", root);
    SaveGameData(root);
    if (datafiles::SaveXml(game, staging + "Game.xml") != 0) return false;

    // The saved mission names the level saved beside it.
    velmor::XmlDocument mission = NewDocument("VelmorMission", root);
    CurrentMission->LevelFile = savedLevelFile;
    CurrentMission->SaveToNode(root);
    CurrentMission->LevelFile = levelFileBefore;
    if (datafiles::SaveXml(mission, staging + "Mission.xml") != 0) return false;

    if (VelmorLineOfSightManager::SaveAll(staging) != 0) return false;
    return missionlevel::SaveToFile(*CurrentLevel, staging + "Level.xml") == 0;
  };
  auto keepSlotBefore = [&] {
    CurrentMission->LevelFile = levelFileBefore;
    CurrentLevel->SaveFolder = saveFolderBefore;
    CurrentLevel->SaveName = saveNameBefore;
  };
  int written = -1;
  try {
    written = saves::WriteSlot(savesFolder, slot, write);
  } catch (...) {
    keepSlotBefore();
    throw;
  }
  // The player is told by the caller, once; the log has why.
  if (written != 0) {
    keepSlotBefore();
    return -1;
  }
  CurrentMission->LevelFile = savedLevelFile;
  // The level was written into the staging folder, which is the slot now.
  const std::string slotFolder = saves::SlotFolder(savesFolder, slot);
  CurrentLevel->SaveFolder = slotFolder.substr(0, slotFolder.size() - 1);
  CurrentLevel->SaveName = slotFolder + "Level.xml";
  if (GraphicsEngine) {
    GraphicsEngine->TakeScreenshot(slotFolder + "Screenshot.png", 3,
                                   &CropImageAndResizeToPowerOfTwo);
  }
  return 0;
}

int VelmorGame::CropImageAndResizeToPowerOfTwo(const std::string& file) {
  auto bank = datafiles::LoadBank(file);
  if (!bank) return 0;
  platform::gfx::Image image;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(bank->Buf()), bank->Size());
  if (!platform::gfx::DecodePng(bytes, image, error) || image.Empty()) {
    TDebugger::DebugLog("Screenshot " + file + " could not be read: " + error, 1);
    return 0;
  }
  int ox = 0, oy = 0, screenW = image.width, screenH = image.height;
  if (GraphicsEngine) {
    GraphicsEngine->GetUMSBorderSize(ox, oy);
    if (GraphicsEngine->gWidth > 0) screenW = GraphicsEngine->gWidth;
    if (GraphicsEngine->gHeight > 0) screenH = GraphicsEngine->gHeight;
  }
  const double sx = static_cast<double>(image.width) / screenW;
  const double sy = static_cast<double>(image.height) / screenH;
  const int bx = static_cast<int>(ox * sx);
  const int by = static_cast<int>(oy * sy);
  const int w = image.width - 2 * bx;
  const int h = image.height - 2 * by;
  if (w <= 0 || h <= 0) return 0;
  platform::gfx::Image cropped(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) cropped.At(x, y) = image.At(x + bx, y + by);
  }
  platform::gfx::Image thumbnail(128, 128);
  platform::gfx::BlitScaled(cropped, thumbnail, 0, 0, 128, 128);
  std::string png;
  if (!platform::gfx::EncodePng(thumbnail, png, error)) return 0;
  datafiles::WriteDiskFile(file, png);
  return 0;
}

// ---- The main menu ----

int VelmorGame::ShowMainMenu() {
  SetMainMenuShown(1);
  // The menu opens on its game page, whichever page it was left on.
  if (auto tab = velmor::gui::FindGadget<VelmorGUITab>(Screens::Get(Screens::MainMenu), "GameTab")
                     .lock()) {
    tab->Activate();
  }
  return 0;
}

int VelmorGame::InitiallyOpenMainMenu() {
  VelmorMainMenu::StartPlayingMusic();
  return ShowMainMenu();
}

int VelmorGame::LoadMainMenu() {
  VelmorSavedInventories::Destroy();
  ForgetNamedState();
  ExitGameMode();
  Screens::HideAndDisableMainGameGameInterface(1);
  turns::ShowHud(0);
  Screens::ShowAndEnableLoadingScreenInterface(1);
  if (CurrentMission) CurrentMission->Destroy();
  SetActionMode(ACTIONMODE_NONE, 1);
  if (MenuCamera) MenuCamera->Activate();
  UseMenuCamera();
  Screens::HideAndDisableLoadingScreenInterface(1);
  ShowMainMenu();
  VelmorMainMenu::StartPlayingMusic();
  return 0;
}

// ---- Developer mode ----

std::shared_ptr<VelmorGameCamera> VelmorGame::DevPlayMission(
    const std::shared_ptr<VelmorLevel>& level) {
  SetMainMenuShown(0);
  VelmorMainMenu::StopPlayingMusic();
  CurrentLevel = level;
  UseGameCamera();
  Screens::ShowAndEnableMainGameGameInterface(1);
  turns::ShowHud(1);
  return GameCamera;
}
