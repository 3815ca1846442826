// The game object's start-up from the game definition and the settings, the game set-up, and the
// two shutdown operations.

#include "game/shell/app/VelmorGame.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/world/objects/VelmorTriggerZone.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/Random.h"
#include "foundation/debug/LogLimits.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/interface/GameCombatNotices.h"
#include "game/interface/GameGUIHost.h"
#include "game/interface/GameScreenNotices.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/GameEngineHost.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/ScriptBudgetSetting.h"
#include "game/shell/app/SingleInstanceLock.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorLocalizationManager.h"
#include "game/shell/content/VelmorMeshLoader.h"
#include "game/shell/services/VelmorAchievementSystem.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/services/VelmorMainMenu.h"
#include "game/shell/services/VelmorVendor.h"
#include "game/shell/settings/GameSettingsLinks.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "game/shell/settings/VelmorDevPreferences.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/control/VelmorPhysicsEventManager.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"
#include "platform/os/Clock.h"
#include "platform/os/ContentFolders.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"

namespace datafiles = velmor::datafiles;
namespace svc = velmor::gameservices;

namespace {

constexpr const char* kGameDefinition = "Game.XML";
constexpr const char* kArchiveList = "Archive.XML";
// The lock file of the single-instance lock, in the per-user data folder.
constexpr const char* kInstanceLockFile = "OmbrithVelmorEngine.lock";

// One short line per start-up and shutdown step, so that the order shows in the debug log.
void Trace(const std::string& step) {
  TDebugger::DebugLog("VelmorGame->" + step);
}

using velmor::xml::Attribute;

float FloatAttribute(const xmlNode* node, const std::string& name) {
  return static_cast<float>(velmor::ParseDoublePrefix(Attribute(node, name)));
}

// The standard coloured textures, each registered under its own file name.
constexpr const char* kColouredTextures[12] = {
    "Interfaces/Black.dds", "Interfaces/Black75.dds", "Interfaces/Black50.dds",
    "Interfaces/Red.dds",   "Interfaces/Red75.dds",   "Interfaces/Red50.dds",
    "Interfaces/Green.dds", "Interfaces/Green75.dds", "Interfaces/Green50.dds",
    "Interfaces/Blue.dds",  "Interfaces/Blue75.dds",  "Interfaces/Blue50.dds"};

// The byte size "Textures/Vital.png" is expected to have; a mismatch changes nothing.
constexpr int kVitalTextureSize = 72;

void EndProcessSilently() {
  std::exit(0);
}

// The size limits of the debug log (rotated past it) and of the serious-error log (its first and
// latest lines kept past it), in kilobytes, from the settings. A value outside the sane range is a
// typing slip: the default stands and the log says so.
void ApplyLogLimits(const char* file) {
  constexpr int kLeastKB = static_cast<int>(velmor::debuglog::kLeastLimit >> 10);
  constexpr int kMostKB = 1 << 22;  // 4 GB
  auto read = [file](const char* key, std::uint64_t byDefault) {
    const int defaultKB = static_cast<int>(byDefault >> 10);
    int kb = INIFileManager::ReadInt(file, "Logs", key, defaultKB);
    if (kb < kLeastKB || kb > kMostKB) {
      TDebugger::DebugLog("**Warning** - " + std::string(file) + " setting Logs/" + key + " " +
                          std::to_string(kb) + " is outside " + std::to_string(kLeastKB) + " .. " +
                          std::to_string(kMostKB) + "; using " + std::to_string(defaultKB));
      kb = defaultKB;
    }
    return static_cast<std::uint64_t>(kb) << 10;
  };
  const std::uint64_t debugLog = read("DebugLogLimitKB", velmor::debuglog::kDefaultLogLimit);
  const std::uint64_t seriousLog =
      read("SeriousLogLimitKB", velmor::debuglog::kDefaultSeriousLimit);
  velmor::debuglog::SetLimits(debugLog, seriousLog);
}

// The running mission, its level and the players that command its soldiers. They are released
// while the engines, script machines and class-wide lists their objects use are still there: left
// to the end of the process, they would go after those (the game's own static references are
// destroyed last of all).
void ReleaseWorld() {
  VelmorGame::PathCalculationActor.reset();
  // A soldier the camera still followed would outlive the level, and at exit the list of all
  // actors its destructor leaves.
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->ReleaseBindings();
  if (VelmorGame::CurrentMission) VelmorGame::CurrentMission->Destroy();
  if (VelmorGame::CurrentLevel) VelmorGame::CurrentLevel->Destroy();
  VelmorGame::CurrentMission.reset();
  VelmorGame::CurrentLevel.reset();
  VelmorGame::CurrentPlayer.reset();
  VelmorPlayer::DestroyAll();
}

// The part of the running game's teardown that undoes InitGame (defined with the list, below).
void TearDownGameSetUp();

velmor::RuntimeError UnwritableDataFolder(const std::string& folder, const std::string& reason) {
  return velmor::RuntimeError("The per-user data folder " + folder +
                              " cannot be written: " + reason);
}

}  // namespace

VelmorGame::VelmorGame() {
  Game = this;
  // The GUI reaches the game's scripts and texts only through its host.
  velmor::InstallGameGUIHost();
  // The world, the soldiers and the turns tell the screens what changed only through the notices.
  velmor::InstallGameScreenNotices();
  // A strike and its hits reach the computer players, the tutorial and the floating notes only
  // through the combat notices.
  velmor::InstallGameCombatNotices();
  Preferences = std::make_shared<VelmorPreferences>();
  DevPreferences = std::make_shared<VelmorDevPreferences>();
}

VelmorGame::~VelmorGame() {
  if (Game == this) Game = nullptr;
}

int VelmorGame::InitEngine_Game() {
  MODE_GAME = 1;
  MODE_DEV = 0;
  return Init();
}

int VelmorGame::InitEngine_Dev(int windowHandle, Function callback) {
  MODE_DEV = 1;
  MODE_GAME = 0;
  OnUseHWNDCallback = std::move(callback);
  GraphicsWindowHandle = windowHandle;
  return Init();
}

int VelmorGame::Init() {
  // The engines reach the game and the GUI only through the host, so it is in place first.
  velmor::InstallGameEngineHost();
  GraphicsEngine = std::make_shared<VelmorGraphicsEngine>();
  SoundEngine = std::make_shared<VelmorSoundEngine>();

  // A save or a log past a file-size limit is then a failed write that is reported, not the end of
  // the process.
  platform::os::IgnoreFileSizeLimitSignal();
  InitTiming();
  InitBaseFolder();
  CheckTextures();
  LoadGameXML();
  InitDataFolder();
  // The lock lives in the per-user data folder, so it is taken as soon as that folder is known:
  // still before any window or log file exists.
  InstanceLock = std::make_shared<velmor::SingleInstanceLock>(DataFolder + kInstanceLockFile);
  if (!InstanceLock->Held()) {
    const int error = InstanceLock->OpenError();
    InstanceLock.reset();
    // Only a lock another copy holds means that copy runs; a lock file that cannot be made at all
    // means a folder the game cannot work in.
    if (error != 0) throw UnwritableDataFolder(DataFolder, std::strerror(error));
    // The end stays quiet in the logs and the exit code (0), but a player who sees no window
    // must learn why.
    if (StartMessages) {
      *StartMessages << "Another copy of the game is running with the per-user folder "
                     << DataFolder << "; this one ends (switch to that copy's window, or end it)"
                     << std::endl;
    }
    EndProcessSilently();
    return 0;
  }
  MutexHandle = 1;
  svc::FindAvailableMods();

  TDebugger::Initialize(DataFolder + "VDebug.txt", DataFolder + "SeriousErrors.txt");
  if (StartMessages) {
    *StartMessages << "Logs: " << DataFolder
                   << " (VDebug.txt and GEDebug.txt; serious errors in SeriousErrors.txt)"
                   << std::endl;
  }
  // From here on every file content names is read only inside the game: the data folder (the
  // mods are below it) and the per-user folder (saved games, the user's libraries).
  platform::os::SetContentRefusalReport(
      [](const std::string& text) { TDebugger::DebugLog(text, 1); });
  platform::os::SetContentFolders({BaseFolder, DataFolder});
  VelmorAvailableMod::LogHeldLines();
  Trace("Init: DataFolder " + DataFolder);
  Trace("Init: INIManager");
  InitializeINIManager();
  ApplyLogLimits(MODE_GAME == 1 ? "Game" : "Dev");
  Trace("Init: DevPreferences");
  DevPreferences->Load();
  Trace("Init: GraphicsSettings");
  LoadGraphicsSettings();
  Trace("Init: Input");
  InitializeInput();
  Trace("Init: Loaders");
  InitializeLoaders();
  Trace("Init: AnimationNames");
  VelmorActor::InitAnimationNames();
  Trace("Init: GraphicsEngine");
  InitializeGraphicsEngine();
  Trace("Init: SoundEngine");
  InitializeSoundEngine();

  Trace("Init: Vendor");
  if (InitializeVendor() != 1) {
    ReleaseInstanceLock();
    EndProcessSilently();
    return 0;
  }
  Trace("Init: Archives");
  LoadArchiveXML();
  Trace("Init: PostProcessEffects");
  svc::PostProcessEffectsInit();
  Trace("Init: Achievements");
  VelmorAchievementSystem::Init("Achievements.xml");
  VelmorAchievementSystem::Load();
  Trace("Init: GUI");
  InitializeGUI();
  Trace("Init: MouseLagFixer");
  svc::MouseLagFixerInit();
  Trace("Init: Boundings");
  InitializeBoundings();
  Trace("Init: Libraries");
  svc::LoadObjectLibraries(MODE_DEV);
  Trace("Init: UnitScanner");
  VelmorUnitScanner::Init();

  Initialized = 1;
  // The lock is kept until the process ends, so that it marks a running copy all along.
  Trace("Init: Done");
  return 0;
}

int VelmorGame::SetUp() {
  return SetupGraphicsEngine();
}

int VelmorGame::InitGUI() {
  return 0;
}

int VelmorGame::SetupGraphicsEngine() {
  SetupCameras();
  if (GraphicsEngine) GraphicsEngine->SetRenderCallback(&VelmorGame::RenderCallback);
  if (GraphicsEngine)
    GraphicsEngine->SetHandlePhysicsEventsCallback(&VelmorPhysicsEventManager::Update);
  // The action queue reaches the game's busy state and the sight system through hooks, so that the
  // tactical layer builds and tests without the shell; the running game connects them here.
  auto& queue = VelmorActorActionQueue::Hooks();
  queue.SetBusy = &VelmorGame::SetBusy;
  queue.CancelBusy = &VelmorGame::CancelBusy;
  queue.SetBindCameraWhenDone = [](int flag) { BindCameraWhenDone = flag; };
  // Each finished order and selection asks for the soldier's reachable area; the game searches it
  // once the level has settled, so the move overlay and the use and target costs read fresh walks.
  queue.CalculatePathsNeeded = &VelmorGame::CalculatePathsNeeded;
  queue.SetPendingCutscene = &VelmorGame::SetPendingCutscene;
  queue.SetupPassiveAttackMode = [](const auto& actor) { return actor->SetupPassiveAttackMode(); };
  queue.SetupPassiveDefenseMode = [](const auto& actor) {
    return actor->SetupPassiveDefenseMode();
  };
  // The attack events fire through the soldiers' attack rules.
  queue.UpdateAttackInProgress = [](const std::shared_ptr<VelmorActor>& attacker, float progress,
                                    const std::shared_ptr<VelmorActor>& target, int* shots) {
    return attacker ? attacker->UpdateAttackInProgress(progress, target, shots) : 0;
  };
  queue.MeleeAttack = &VelmorActor::MeleeAttack;
  queue.MarkUnitScannerForRedraw = &VelmorUnitScanner::MarkForRedraw;
  VelmorLineOfSightManager::InstallQueueHooks();
  // Reaction fire planned into a walk, turn or attack plays for the reacting soldier.
  auto& reactions = VelmorPassiveAttackers::Hooks();
  reactions.QueueSwitchProcessingActor = &VelmorActorActionQueue::QueueSwitchProcessingActor;
  reactions.QueuePassiveAttackActor = &VelmorActorActionQueue::QueuePassiveAttackActor;
  // Cutscene events reach the zones' last entrant and the named switches the same way.
  auto& cutscene = VelmorCutscene::Hooks();
  cutscene.LastTriggeredActorName = [] {
    const auto actor = VelmorTriggerZone::LastTriggeredActor().lock();
    return actor ? actor->getName() : std::string();
  };
  cutscene.SetNamedSwitch = &VelmorNamedSwitch::SetSwitchState;
  cutscene.ReplenishAllActionPoints = &VelmorActor::ReplenishAllActionPoints;
  // Scripted deaths are the actors' own falls, timed by their death animations.
  cutscene.KillActor = [](const std::shared_ptr<VelmorActor>& actor, int instant) {
    return instant == 1 ? actor->InstantKill() : actor->Kill();
  };
  cutscene.DieAnimationLength = [](const std::shared_ptr<VelmorActor>& actor) {
    return actor ? actor->GetDieAnimationLength() : 0.0f;
  };
  // Scripted shots are the weapons' own attacks, shown but not applied (the cutscene kills its
  // target itself), and are planned by the weapons' own flight times.
  cutscene.WeaponAttack = [](const std::shared_ptr<VelmorWeapon>& weapon,
                             const std::shared_ptr<VelmorActor>& actor,
                             const std::shared_ptr<VelmorActor>& targetActor,
                             const std::shared_ptr<VelmorEntity>& targetEntity) {
    if (!weapon || !actor) return 0;
    const int kind =
        targetActor ? VelmorActor::ATTACKOBJECT_ACTOR : VelmorActor::ATTACKOBJECT_ENTITY;
    weapon->Attack(actor, kind, targetActor, targetEntity, 0, nullptr, nullptr, 1);
    return 0;
  };
  cutscene.AttackActorDuration = [](const std::shared_ptr<VelmorWeapon>& weapon,
                                    const std::shared_ptr<VelmorActor>& attacker,
                                    const std::shared_ptr<VelmorActor>& target,
                                    const VelmorProspectiveActorState& from,
                                    const VelmorProspectiveActorState& to) {
    return weapon ? weapon->CalculateActorAttacksActorDuration(attacker, target, from, to) : 0.0f;
  };
  cutscene.AttackEntityDuration =
      [](const std::shared_ptr<VelmorWeapon>& weapon, const std::shared_ptr<VelmorActor>& attacker,
         const std::shared_ptr<VelmorEntity>& target, const VelmorProspectiveActorState& from) {
        return weapon ? weapon->CalculateActorAttacksEntityDuration(attacker, target, from) : 0.0f;
      };
  return 0;
}

int VelmorGame::InitBaseFolder() {
  char buffer[4096];
  const char* cwd = ::getcwd(buffer, sizeof buffer);
  BaseFolder = std::string(cwd ? cwd : ".") + "/";
  return 0;
}

int VelmorGame::CheckTextures() {
  if (datafiles::GetFileSize("Textures/Vital.png") != kVitalTextureSize) {
    TextureLoadFailed();
  }
  return 0;
}

int VelmorGame::TextureLoadFailed() {
  return 0;
}

int VelmorGame::LoadGameXML() {
  // Without the definition the game has no title, folders or starting script, and would put its
  // logs and settings straight into the shared data folder: refuse to start instead.
  if (datafiles::GetFileType(kGameDefinition) != datafiles::kFile) {
    throw velmor::RuntimeError(std::string("The game definition \"") + kGameDefinition +
                               "\" was not found in " + BaseFolder +
                               ": start the game from its data folder (cd data), or with "
                               "scripts/play");
  }
  const velmor::XmlDocument doc = datafiles::ParseXml(kGameDefinition);
  const xmlNode* root = doc.Root();
  if (!root) {
    throw velmor::RuntimeError(std::string("The game definition \"") + kGameDefinition + "\" in " +
                               BaseFolder + " could not be read");
  }
  Title = Attribute(root, "Title");
  Language = Attribute(root, "Language");
  StartingScript = Attribute(root, "Main");
  GameNameFolder = Attribute(root, "GameNameFolder");
  PublisherNameFolder = Attribute(root, "PublisherNameFolder");
  VendorName = Attribute(root, "VendorName");
  DeveloperInterface = Attribute(root, "DeveloperInterface");
  VelmorInterfaceManager::ReadInterfaceFiles(root);
  VelmorDialogueBox::InterfaceFile = Attribute(root, "DialogueInterface");
  TitleMusic = Attribute(root, "TitleMusic");
  VelmorMainMenu::TitleMusic = TitleMusic;
  const char* stances[4] = {"Walking", "Ducked", "Prone", "Running"};
  for (int i = 0; i < 4; ++i) {
    const std::string s = stances[i];
    MoveAPCostStraight[i] = FloatAttribute(root, "MoveAPCost_" + s + "_Straight");
    MoveAPCostDiagonal[i] = FloatAttribute(root, "MoveAPCost_" + s + "_Diagonal");
  }
  MoveAPCostStraight[4] = MoveAPCostStraight[2];
  MoveAPCostDiagonal[4] = MoveAPCostDiagonal[2];
  return 0;
}

int VelmorGame::InitDataFolder() {
  // Empty names would put the logs, settings and saved games straight into the shared folder.
  // Names that climb out of the user's data folder or name another place would put the logs,
  // settings and saved games (and the writes the game makes there) wherever the file says.
  for (const auto& [name, value] :
       {std::pair<const char*, const std::string&>{"PublisherNameFolder", PublisherNameFolder},
        {"GameNameFolder", GameNameFolder}}) {
    if (value.empty()) {
      throw velmor::RuntimeError(std::string("The game definition \"") + kGameDefinition +
                                 "\" names no " + name);
    }
    if (velmor::tactics::ContainedFileName(value).empty()) {
      throw velmor::RuntimeError(std::string("The game definition \"") + kGameDefinition +
                                 "\" names a " + name + " \"" + value +
                                 "\" that is not a folder inside the per-user data folder");
    }
  }
  std::string folder = platform::os::DataHome();
  if (folder.empty()) throw velmor::RuntimeError("No per-user data folder (HOME is not set)");
  platform::os::CreateFolders(folder);
  folder += "/";
  const std::string publisher = folder + PublisherNameFolder;
  const std::string game = publisher + "/" + GameNameFolder;
  if (datafiles::GetFileType(publisher) != datafiles::kFolder) {
    datafiles::CreateFolder(publisher);
    datafiles::CreateFolder(game);
  } else if (datafiles::GetFileType(game) != datafiles::kFolder) {
    datafiles::CreateFolder(game);
  }
  if (!platform::os::IsFolder(game)) {
    throw velmor::RuntimeError("Cannot create the data folder " + game);
  }
  std::string reason;
  if (!platform::os::CanCreateFilesIn(game, &reason))
    throw UnwritableDataFolder(game + "/", reason);
  DataFolder = game + "/";
  // The libraries' backups rotate at every start; in the player's folder they leave the game's
  // own folder (shared, read-only or a source tree) as it was.
  datafiles::SetBackupFolder(DataFolder + "Backups/");
  return 0;
}

int VelmorGame::InitializeINIManager() {
  return INIFileManager::Initialize(DataFolder);
}

int VelmorGame::LoadGraphicsSettings() {
  // The developer set starts in a smaller picture and keeps no window switch.
  const bool game = MODE_GAME == 1;
  const char* f = game ? "Game" : "Dev";
  auto read = [f](const char* key, int byDefault) {
    return INIFileManager::ReadInt(f, "Graphics", key, byDefault);
  };
  gWidth = read("Width", game ? 1024 : 512);
  gHeight = read("Height", game ? 768 : 384);
  if (game) gWindowed = read("Windowed", 1);
  gBPP = read("BPP", 32);
  gTNL = read("TNL", 1);
  gVSync = read("VSync", 0);
  gAntiAliasing = read("AA", 0);
  gAnisotropicFiltering = read("AF", 0);
  g32BitTextures = read("32BitTextures", 1);
  return 0;
}

int VelmorGame::ReadScriptMemoryCap() {
  // Megabytes per script machine. A value a machine could not even start in, or beyond any
  // machine's memory, is a typing slip: the default stands and the log says so.
  constexpr int kDefaultMB = static_cast<int>(VelmorScriptManager::kDefaultMemoryCap >> 20);
  constexpr int kLeastMB = 16;
  constexpr int kMostMB = 1 << 16;
  const char* file = MODE_GAME == 1 ? "Game" : "Dev";
  int mb = INIFileManager::ReadInt(file, "Scripts", "MemoryLimitMB", kDefaultMB);
  if (mb < kLeastMB || mb > kMostMB) {
    TDebugger::DebugLog("**Warning** - " + std::string(file) + " setting Scripts/MemoryLimitMB " +
                        std::to_string(mb) + " is outside " + std::to_string(kLeastMB) + " .. " +
                        std::to_string(kMostMB) + "; using " + std::to_string(kDefaultMB));
    mb = kDefaultMB;
  }
  VelmorScriptManager::SetMemoryCap(static_cast<std::size_t>(mb) << 20);
  return 0;
}

int velmor::ReadScriptInstructionBudget() {
  constexpr long long kMillion = 1'000'000;
  constexpr int kDefaultMillions =
      static_cast<int>(VelmorScriptManager::kDefaultInstructionBudget / kMillion);
  constexpr int kLeastMillions = 10;
  constexpr int kMostMillions = 1 << 20;
  const char* file = VelmorGame::MODE_GAME == 1 ? "Game" : "Dev";
  int millions =
      INIFileManager::ReadInt(file, "Scripts", "InstructionLimitMillions", kDefaultMillions);
  if (millions < kLeastMillions || millions > kMostMillions) {
    TDebugger::DebugLog(
        "**Warning** - " + std::string(file) + " setting Scripts/InstructionLimitMillions " +
        std::to_string(millions) + " is outside " + std::to_string(kLeastMillions) + " .. " +
        std::to_string(kMostMillions) + "; using " + std::to_string(kDefaultMillions));
    millions = kDefaultMillions;
  }
  VelmorScriptManager::SetInstructionBudget(millions * kMillion);
  return 0;
}

int VelmorGame::InitializeInput() {
  MouseState = std::make_shared<VelmorMouseState>();
  return 0;
}

int VelmorGame::InitializeLoaders() {
  MeshLoader = VelmorMeshLoader::Init();
  return 0;
}

int VelmorGame::ShutdownLoaders() {
  if (MeshLoader) MeshLoader->Shutdown();
  MeshLoader.reset();
  return 0;
}

int VelmorGame::InitializeGraphicsEngine() {
  VelmorGraphicsEngine& engine = *velmor::CheckNotNull(GraphicsEngine, "graphics engine");
  if (MODE_GAME == 1) {
    VelmorAudioSettings::Load();
    VelmorGameSettings::Load();
    velmor::InstallGameSettingsLinks();
    VelmorGraphicsSettings::LoadGame();
    const VelmorGraphicsSettings::Values& g = VelmorGraphicsSettings::Game;
    engine.Initialize(BaseFolder, g.Width, g.Height, g.Windowed, g.BPP, g.VSync, g.Textures32, g.AA,
                      g.Filtering, &VelmorGame::Suspend, &VelmorGame::UnSuspend);
    engine.ShadowRenderingEnabled = VelmorGraphicsSettings::GetDynamicShadowsEnabled() != 0 ? 1 : 0;
    engine.SetQuitHook(&VelmorGame::Terminate);
  } else {
    VelmorGraphicsSettings::LoadDev();
    const VelmorGraphicsSettings::Values& d = VelmorGraphicsSettings::Dev;
    engine.InitDev(BaseFolder, GraphicsWindowHandle, d.Width, d.Height, d.Windowed, d.BPP, d.VSync,
                   d.Textures32, d.Filtering);
  }
  VelmorBaseObject::Init();
  if (OnUseHWNDCallback) OnUseHWNDCallback();
  return 0;
}

int VelmorGame::InitializeSoundEngine() {
  VelmorSoundEngine& sound = *velmor::CheckNotNull(SoundEngine, "sound engine");
  sound.Initialize();
  AlertSound = sound.LoadSoundSample(AlertSoundFilename);
  return 0;
}

int VelmorGame::PlayAlertSound() {
  if (!CurrentPlayer || CurrentPlayer->Team != 1 || !AlertSound || !CurrentPlayer->Controller) {
    return 0;
  }
  const std::shared_ptr<VelmorActor> actor = CurrentPlayer->Controller->BoundActor;
  if (!actor) return 0;
  float x = 0, y = 0, z = 0;
  actor->GetGlobalPosition(x, y, z);
  AlertSound->Play(x, y, z);
  return 0;
}

int VelmorGame::InitializeVendor() {
  Vendor = VelmorVendor::CreateForName(VendorName);
  return Vendor->Initialize();
}

int VelmorGame::LoadArchiveXML() {
  VelmorArchive* archive = datafiles::Archive();
  if (!archive) return 0;
  const velmor::XmlDocument doc = datafiles::ParseXml(kArchiveList);
  for (const xmlNode* list : velmor::xml::ChildElements(doc.Root(), "Archives")) {
    for (const xmlNode* item : velmor::xml::ChildElements(list, "Archive")) {
      archive->AttachArchive(Attribute(item, "Location"));
    }
  }
  return 0;
}

int VelmorGame::InitializeGUI() {
  if (GraphicsEngine) GraphicsEngine->InitGUI();
  return InitializeGUIEngine();
}

int VelmorGame::InitializeGUIEngine() {
  int w = 0, h = 0;
  qnGUISystem::GetScreenRes(w, h);
  svc::InitializeGUIGadgetClasses(w, h);
  svc::SetRenderAllGadgetsCallback();
  return 0;
}

int VelmorGame::ShutdownGUI() {
  return svc::ShutdownGUIGadgetClasses();
}

int VelmorGame::InitGame() {
  Trace("InitGame: Start");
  // A seed given on the command line makes the game replayable; otherwise every game differs.
  const std::optional<std::uint32_t> seed = velmor::playswitches::Seed();
  velmor::Random::Seed(seed ? *seed : static_cast<std::uint32_t>(platform::os::Clock::MilliSecs()));
  if (seed) Trace("InitGame: Seed " + std::to_string(*seed));
  VelmorMainMenu::LoadMusic();
  StandardBrush = svc::GetBrush("DevBrushes", "StandardBrush");

  Trace("InitGame: StandardTextures");
  VelmorGraphicsEngine& engine = *velmor::CheckNotNull(GraphicsEngine, "graphics engine");
  InvisibleTexture = engine.LoadTextureWithAlphaChannel("Textures/Essential/Invisible.png",
                                                        "Textures/Essential/Invisible.png");
  WhiteTexture = engine.LoadTexture("Textures/Essential/White.png", "Interfaces/White.png");
  for (int i = 0; i < 12; ++i) {
    qnGUISystem::ColouredTextures[i] =
        engine.LoadTexture(kColouredTextures[i], kColouredTextures[i]);
  }

  LoadStandardMeshes();
  Trace("InitGame: ScriptEngine");
  InitializeScriptEngine();
  Trace("InitGame: Localization");
  InitLocalization();
  ApplicationTitle = Title;
  svc::SkillRollInit();
  Trace("InitGame: StandardInterfaces");
  svc::LoadStandardInterfaces();
  // Every setting has been read by now: what the player's file holds beyond them is named. The
  // section "Caps" is the engine's cache of what the machine offers, written by it, not settings.
  // (The developer's set reads its own file, and leaves keys of this one unread.)
  if (MODE_GAME == 1) INIFileManager::WarnOfUnaskedKeys("Game", {"Caps"});
  return 0;
}

// What InitGame set up is the head of the teardown list (TearDownGameSetUp, below): the loop's end
// takes it down here, ahead of the rest of the teardown, and the list's own walk finds it gone.
int VelmorGame::ShutdownGame() {
  Trace("ShutdownGame");
  TearDownGameSetUp();
  return 0;
}

int VelmorGame::SendMessageToConsole(const std::string& text) {
  VelmorConsole::SendConsoleMessage(text);
  return 0;
}

int VelmorGame::Shutdown() {
  // The program's end is the tests' reset: the running game's teardown (TearDownSession below),
  // then every other class-wide state in the registry's order, rather than in the undefined order
  // of the static destructors after the process's exit.
  velmor::ResetClassWideState();
  return 0;
}

int VelmorGame::InitializeScriptEngine() {
  ReadScriptMemoryCap();
  velmor::ReadScriptInstructionBudget();
  ConsoleScript = VelmorScriptManager::CreateVM();
  Script = VelmorScriptManager::CreateVM();
  TDebugger::DebugLog("Initializing Main Script Engine:" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(Script->LuaVM)));
  Script->LoadStandardBindings();
  return 0;
}

int VelmorGame::ShutdownScriptEngine() {
  if (ConsoleScript) ConsoleScript->Destroy();
  ConsoleScript.reset();
  if (Script) {
    Script->UnloadStandardBindings();
    Script->Destroy();
  }
  Script.reset();
  return 0;
}

int VelmorGame::InitLocalization() {
  VelmorLocalizationManager::SetLanguage(Language);
  VelmorLocalizationManager::LoadAllText();
  return 0;
}

int VelmorGame::ShutdownLocalization() {
  return VelmorLocalizationManager::Shutdown();
}

int VelmorGame::LoadStandardMeshes() {
  UnseenActorBrush = svc::GetBrush("EngineBrushes", "UnseenActor");
  UnseenActorFBBrush = svc::GetBrush("EngineBrushes", "UnseenActorFB");
  return 0;
}

int VelmorGame::UnloadStandardMeshes() {
  return 0;
}

int VelmorGame::RunStartingScript() {
  if (MODE_GAME == 1 && Script) {
    Trace("RunStartingScript: " + StartingScript);
    Script->RunLuaScriptFromDisk(StartingScript);
  }
  return 0;
}

int VelmorGame::SetStartingScript(const std::string& file) {
  StartingScript = file;
  return 0;
}

int VelmorGame::InitiallyOpenDeveloperInterface() {
  return svc::ShowAndEnableDeveloperInterface(DeveloperInterface);
}

void VelmorGame::ReleaseInstanceLock() {
  InstanceLock.reset();
}

void VelmorGame::ResetClassState() {
  GraphicsEngine.reset();
  SoundEngine.reset();
  InstanceLock.reset();
  VelmorLauncher::LaunchedGame.reset();
  MODE_DEV = MODE_GAME = 0;
  BaseFolder.clear();
  DataFolder.clear();
  Title.clear();
  Language.clear();
  StartingScript.clear();
  GameNameFolder.clear();
  PublisherNameFolder.clear();
  VendorName.clear();
  DeveloperInterface.clear();
  TitleMusic.clear();
  MoveAPCostStraight = {};
  MoveAPCostDiagonal = {};
  Vendor.reset();
  DevPreferences.reset();
  MeshLoader.reset();
  InvisibleTexture.reset();
  WhiteTexture.reset();
  for (auto& t : qnGUISystem::ColouredTextures) t.reset();
  StandardBrush.reset();
  UnseenActorBrush.reset();
  UnseenActorFBBrush.reset();
  GameCamera.reset();
  ActionMode = 0;
  TurnNumber = 1;
  InGameMode = 0;
  FrameDrawnSinceLoadRequest = 0;
  ApplicationTitle.clear();
  PerformanceFrequency = 0;
  TimeSource = nullptr;
  LastCounter = CurrentCounter = 0;
  LastMillisecs = CurrentMillisecs = 0;
  FixedDelta = 1.0 / 30.0;
  FrameDelta = 0.0;
  Accumulator = 0.0;
  TweenFactor = 0.0f;
  Quit = 0;
  Paused = 0;
  TurnTime = 0.0f;
  MouseState.reset();
  RightButtonTracking = 0;
  RightButtonTravel = 0;
  StepObserver = nullptr;
  IdleWaits = 0;
}

namespace {

// The running game's teardown, one step a line in the order they run. The class-state registry
// runs it first of all, so the program's end (VelmorGame::Shutdown) and the tests' resets take the
// game down through this one list; each step checks what it releases and does nothing where the
// game never got that far. Every step is traced: a hang at exit shows where it stopped.
struct TeardownStep {
  const char* name;
  void (*run)();
  bool setUpByInitGame = false;
};
constexpr bool kSetUpByInitGame = true;

void ReleaseStandardTextures() {
  for (auto& texture : qnGUISystem::ColouredTextures) {
    if (texture) texture->Destroy(1, 0);
    texture.reset();
  }
  if (VelmorGame::InvisibleTexture) VelmorGame::InvisibleTexture->Destroy(1, 0);
  VelmorGame::InvisibleTexture.reset();
  if (VelmorGame::WhiteTexture) VelmorGame::WhiteTexture->Destroy(1, 0);
  VelmorGame::WhiteTexture.reset();
}

const TeardownStep kTeardown[] = {
    // What InitGame set up, first, as at the loop's end (ShutdownGame walks these alone): the
    // standard textures are the engine's and go back to it before its shutdown.
    {"standard textures", &ReleaseStandardTextures, kSetUpByInitGame},
    {"standard meshes",
     [] {
       if (VelmorGame::Game) VelmorGame::Game->UnloadStandardMeshes();
     },
     kSetUpByInitGame},
    {"script machines",
     [] {
       if (VelmorGame::Game) VelmorGame::Game->ShutdownScriptEngine();
     },
     kSetUpByInitGame},
    {"texts", [] { VelmorLocalizationManager::Shutdown(); }, kSetUpByInitGame},
    {"standard screens", [] { svc::UnloadStandardInterfaces(); }, kSetUpByInitGame},
    // The world next, the graphics engine's shutdown last: the level's meshes, textures, lights
    // and soldiers are the engine's objects and let go of them through it (the level's objects and
    // tiles refer to each other, so only the level's own teardown frees them). After the engine's
    // shutdown they would reach into factories and a scene that are gone.
    {"world", &ReleaseWorld},
    {"mouse lag fixer", [] { svc::MouseLagFixerShutdown(); }},
    {"developer tabs",
     [] {
       if (VelmorGame::MODE_DEV == 1) VelmorGame::ShutdownAllTabs();
     }},
    {"developer preferences",
     [] {
       if (VelmorGame::DevPreferences) VelmorGame::DevPreferences->Save();
       VelmorGame::DevPreferences.reset();
     }},
    {"loaders", [] { VelmorGame::ShutdownLoaders(); }},
    {"mod and saved-game screens",
     [] {
       svc::ModHandlerShutdown();
       svc::SaveGameHandlerShutdown();
     }},
    {"ID cards and unit scanner",
     [] {
       VelmorActorIDCard::Shutdown();
       VelmorUnitScanner::Shutdown();
     }},
    {"post-process effects",
     [] {
       if (VelmorGame::MODE_GAME == 1) svc::PostProcessEffectsShutdown();
     }},
    {"graphics engine",
     [] {
       if (!VelmorGame::GraphicsEngine) return;
       VelmorGame::GraphicsEngine->Shutdown();
       VelmorGame::GraphicsEngine->ReleaseAll();
     }},
    {"settings files",
     [] {
       INIFileManager::ClearAll();
       INIFileManager::Shutdown();
     }},
    {"game object", [] { VelmorGame::Game = nullptr; }},
};

// Each step checks what it releases, so a second walk (the list after ShutdownGame, or a reset
// after the program's end) finds nothing left and does nothing.
void TearDownSession() {
  Trace("Shutdown");
  for (const TeardownStep& step : kTeardown) {
    Trace(std::string("Shutdown: ") + step.name);
    step.run();
  }
  Trace("Shutdown: Done");
  // The log closes only with the registry's last layer: what led up to here is on disk already.
  TDebugger::Flush();
}

void TearDownGameSetUp() {
  for (const TeardownStep& step : kTeardown) {
    if (!step.setUpByInitGame) continue;
    Trace(std::string("ShutdownGame: ") + step.name);
    step.run();
  }
}

const velmor::ClassStateReset kSessionState("VelmorGame teardown", velmor::StateLayer::Session,
                                            &TearDownSession);
// The game object's own values back at their start, with the rest of the game's state: the
// engines it held were shut down and the game object let go of with the teardown above, the
// pointers to the engines go here.
const velmor::ClassStateReset kGameState("VelmorGame", velmor::StateLayer::Game,
                                         &VelmorGame::ResetClassState);

}  // namespace
