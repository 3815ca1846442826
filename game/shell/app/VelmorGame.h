#pragma once
// The process-wide game object: start-up from the game definition, the per-user data folder and
// the settings; the engines; the fixed-step main loop with its timing, the game step and the frame;
// and the two shutdown operations.
//
// Most state is class-wide, as there is only ever one running game. The newest game object is the
// process-wide game reference (`Game`).

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/actors/VelmorActionModes.h"
#include "game/shell/settings/VelmorPreferences.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/qnGUISystem.h"

class CTVCamera;
class Velmor3DCamera;
class Velmor3DEntity;
class Velmor3DMesh;
class VelmorActor;
class VelmorBaseObject;
class VelmorBoundingBox;
class VelmorCamera;
class VelmorStaticCamera;
class VelmorDevPreferences;
class VelmorGameCamera;
class VelmorGraphicsEngine;
class VelmorLevel;
class VelmorMeshLoader;
class VelmorMission;
class VelmorPlayer;
class VelmorSoundEngine;
class VelmorSoundSample;
class VelmorTexture;
class VelmorBrush;
class VelmorVendor;
class VelmorVirtualMachine;

namespace velmor {
class SingleInstanceLock;
}

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorGame : public VelmorActionModes {
 public:
  using Function = std::function<int()>;
  using StepFunction = std::function<int(double)>;

  // Stores the new object as the game reference and creates its preferences objects.
  VelmorGame();
  virtual ~VelmorGame();
  VelmorGame(const VelmorGame&) = delete;
  VelmorGame& operator=(const VelmorGame&) = delete;

  // ---- Constants ----
  static constexpr int PermitUnitSelectionInMoveMode = 1;
  static constexpr int ProperLineOfSight = 1;
  static constexpr int InventoryAPCost = 5;
  static constexpr float FastMovementMultiplier = 2.0f;
  static constexpr float MinimumWaitTime = 0.5f;
  static constexpr float OverRidePhysicsWaitTime = 1.5f;
  static constexpr float MaximumWaitTime = 5.5f;
  static constexpr float OutOfSightActorMeshScale = 0.01f;
  static constexpr const char* AlertSoundFilename = "Sounds/Latest/Alert.ogg";
  static constexpr int ERROR_ALREADY_EXISTS = 183;
  static constexpr int RightClickTolerance = 15;
  // The longest real-time gap one loop pass accounts for.
  static constexpr double MaximumFrameDelta = 0.25;

  // ---- Instance fields ----
  std::shared_ptr<VelmorPreferences> Preferences;
  int GraphicsWindowHandle = 0;
  Function OnUseHWNDCallback;
  int Initialized = 0;
  int gWindowed = 0, gWidth = 0, gHeight = 0, gBPP = 0, gTNL = 0, gVSync = 0, gAntiAliasing = 0,
      gAnisotropicFiltering = 0, g32BitTextures = 0;
  std::shared_ptr<VelmorVirtualMachine> ConsoleScript;
  std::shared_ptr<VelmorVirtualMachine> Script;
  std::shared_ptr<VelmorVirtualMachine> AIScript;
  std::shared_ptr<VelmorSoundSample> AlertSound;
  StepFunction UpdateCallback;
  int MutexHandle = 0;

  // ---- Class-wide state ----
  // The newest game object, or null.
  inline static VelmorGame* Game = nullptr;
  inline static std::shared_ptr<VelmorGraphicsEngine> GraphicsEngine;
  inline static std::shared_ptr<VelmorSoundEngine> SoundEngine;
  inline static int MODE_DEV = 0;
  inline static int MODE_GAME = 0;
  // The base folder (working folder at Init, ending in "/") and the per-user data folder.
  inline static std::string BaseFolder;
  inline static std::string DataFolder;
  // Where start-up tells whoever started the game what they need at once and would not find in
  // a log (where the logs are, that another copy runs): the process entry sets standard error;
  // null (a game inside a test program) says nothing.
  inline static std::ostream* StartMessages = nullptr;
  // Values of the game definition.
  inline static std::string Title;
  inline static std::string Language;
  inline static std::string StartingScript;
  inline static std::string GameNameFolder;
  inline static std::string PublisherNameFolder;
  inline static std::string VendorName;
  inline static std::string DeveloperInterface;
  inline static std::string TitleMusic;
  // Action-point cost of one tile step per stance: standing, ducked, prone, running, unable to
  // lie prone (the prone value).
  inline static std::array<float, 5> MoveAPCostStraight{};
  inline static std::array<float, 5> MoveAPCostDiagonal{};
  inline static std::shared_ptr<VelmorVendor> Vendor;
  inline static std::shared_ptr<VelmorDevPreferences> DevPreferences;
  inline static std::shared_ptr<VelmorMeshLoader> MeshLoader;
  // Standard textures of InitGame.
  inline static std::shared_ptr<VelmorTexture> InvisibleTexture;
  inline static std::shared_ptr<VelmorTexture> WhiteTexture;
  // The plain coloured textures are qnGUISystem::ColouredTextures: the GUI's text overlays draw
  // their boxes with them, so they live with the GUI system.
  inline static std::shared_ptr<VelmorBrush> StandardBrush;
  inline static std::shared_ptr<VelmorBrush> UnseenActorBrush;
  inline static std::shared_ptr<VelmorBrush> UnseenActorFBBrush;
  inline static std::shared_ptr<VelmorMission> CurrentMission;
  inline static std::shared_ptr<VelmorLevel> CurrentLevel;
  inline static std::shared_ptr<VelmorPlayer> CurrentPlayer;
  inline static std::shared_ptr<VelmorGameCamera> GameCamera;
  inline static int TurnNumber = 1;
  // 1 between EnterGameMode and ExitGameMode (missions, not menus).
  inline static int InGameMode = 0;
  // Set by every frame; cleared by a load request, which waits for it.
  inline static int FrameDrawnSinceLoadRequest = 0;
  // The application title (caption of system notices).
  inline static std::string ApplicationTitle;

  // Main-loop timing and state.
  inline static std::int64_t PerformanceFrequency = 0;
  inline static std::function<double()> TimeSource;
  inline static std::int64_t LastCounter = 0, CurrentCounter = 0;
  inline static std::int64_t LastMillisecs = 0, CurrentMillisecs = 0;
  inline static double FixedDelta = 1.0 / 30.0;
  inline static double FrameDelta = 0.0;
  inline static double Accumulator = 0.0;
  inline static float TweenFactor = 0.0f;
  inline static int Quit = 0;
  inline static int Paused = 0;
  inline static float TurnTime = 0.0f;
  // The mouse snapshot of the step: made at start-up (InitializeInput), dropped at shutdown, null
  // before. The GUI's gadgets read and mark the same snapshot, reaching it through the game's GUI
  // host.
  inline static std::shared_ptr<VelmorMouseState> MouseState;
  inline static int RightButtonTracking = 0;
  inline static int RightButtonTravel = 0;

  // Test seam: told the name of each part of a loop pass as it runs (unset in the game).
  inline static std::function<void(const char* part)> StepObserver;

  // ---- Start-up ----
  int InitEngine_Game();
  int InitEngine_Dev(int windowHandle, Function callback);
  int Init();
  int SetUp();
  int InitGUI();
  int DevInit();
  int InitBaseFolder();
  int CheckTextures();
  int TextureLoadFailed();
  static int LoadGameXML();
  int InitDataFolder();
  int InitializeINIManager();
  int LoadGraphicsSettings();
  int InitializeInput();
  int InitializeLoaders();
  static int ShutdownLoaders();
  int InitializeGraphicsEngine();
  int InitializeSoundEngine();
  int PlayAlertSound();
  int InitializeVendor();
  static int LoadArchiveXML();
  int InitializeGUI();
  int InitializeGUIEngine();
  int ShutdownGUI();
  int SetupGraphicsEngine();
  int InitGame();
  int ShutdownGame();
  // Runs the line in the developer console's input box (the text is not used).
  static int SendMessageToConsole(const std::string& text);
  // Called by the application entry after Run, also after a reported exception.
  static int Shutdown();
  int InitializeScriptEngine();
  // The script machines' memory cap from the settings (section "Scripts", "MemoryLimitMB").
  static int ReadScriptMemoryCap();
  int ShutdownScriptEngine();
  static int InitLocalization();
  int ShutdownLocalization();
  int LoadStandardMeshes();
  int UnloadStandardMeshes();
  int RunStartingScript();
  // Nothing in the game calls it; it completes the class's operations.
  int SetStartingScript(const std::string& file);
  int InitiallyOpenDeveloperInterface();

  // Launch and the loop. Run's launch flag 1 starts a game of its own through the launcher.
  static int Run(int launchFlag);
  static int MainLoop(double delta);
  static int InitTiming();
  static int SetFixedFrameRate(int n);
  static double GetTimeElapsed_HighRes();
  static double GetTimeElapsed_LowRes();
  static double GetTimeElapsed_Test();
  static int UpdateTiming();
  int BeginGame();
  static int Terminate();
  int Update();
  int Render();
  static int UpdateInput(float delta);
  static int RightClick();
  int SetUpdateCallback(StepFunction f);
  int SetPostRenderCallback(Function f);
  static int RenderCallback();
  int CheckRunRequirements();
  static int Pause();
  static int Resume();
  static int IsPaused();
  static int Suspend();
  static int UnSuspend();

  // ---- Action modes and turn flow (VelmorGameTurns.cpp) ----
  // Seconds waited after the first check before a forced end is tried.
  static constexpr float ForceTurnEndTime = 5.0f;

  inline static int ActionMode = 0;
  inline static int OldActionMode = 0;
  inline static int AttackMode = 0;
  // Game time in the settle wait; starts below 0 so that the first check waits a little.
  inline static float WaitingForTurnToEndTime = 0.0f;
  inline static int MoveModeNeeded = 0;
  inline static int PathCalculationNeeded = 0;
  inline static std::shared_ptr<VelmorActor> PathCalculationActor;
  inline static int PathCalculationArgument = 0;
  inline static std::string PendingCutscene;
  inline static int BindCameraWhenDone = 0;

  static int IsBusy();
  static int IsWaiting();
  static int IsMoveActionModeSet();
  static int IsTurnActionModeSet();
  static int TimeToForceTurnEnd();
  static int SetActionMode(int mode, int dontSave);
  static int CancelActionMode();
  static int SetNoActionMode(int force, int dontSave);
  static int SetMoveActionMode(int force, int dontSave);
  static int SetTurnActionMode(int force, int dontSave);
  static int SetUseActionMode(int force, int dontSave);
  static int SetAttackActionMode(int attackMode, int force, int dontSave);
  static int SetInventoryActionMode(int force, int dontSave);
  static int SetCutsceneActionMode(int dontSave);
  static int RestoreActionMode(int force);
  static int SetBusy(int moveCamera);
  static int CancelBusy();
  // Nothing in the game calls it; it completes the class's operations.
  static int ImmediatelyCancelBusy();
  static int ResetWaitingForTurnToEndTime();
  static int CompletelyCancelBusy(int checkWin);
  static int DoActionModeStuff(float delta);
  static int EnableMoveModeNeeded();
  // Nothing in the game calls it; it completes the class's operations.
  static int DisablePathSystemNeeded();
  static int EnableMoveModeIfNeeded();
  static int CalculatePathsNeeded(const std::shared_ptr<VelmorActor>& actor, int n);
  static int ResetPathCalculation();
  static int CalculatePathsIfNeeded();
  static int SelectActor(const std::shared_ptr<VelmorActor>& actor);
  static int UnselectActor();
  static int EndTurn();
  static int CheckIfGameWon();
  static int CheckIfGameWonOrLost();
  static int CheckIfAllEnabledHumanActorsAreCrippled();
  static int AllBaddiesDead();
  static int AllEnabledBaddiesDead();
  static int CountEnabledTeamMembers(int team);
  static int PlayCutscene(const std::string& file, int ignored);
  static int SetPendingCutscene(const std::string& file);
  static int PlayPendingCutscene();
  static std::shared_ptr<VelmorActor> FindAnyActor();
  // The bound actor of the current player's controller, or null.
  static std::shared_ptr<VelmorActor> SelectedActor();

  // ---- Missions, mods and saved games (VelmorGameMissions.cpp) ----
  inline static int MissionLoadPending = 0;
  inline static std::string MissionFile;
  inline static int SavedGameLoadPending = 0;
  inline static int SavedGameSlot = 0;
  inline static std::string SavedGameFolder;
  inline static int ModLoadPending = 0;
  inline static int ModIndex = 0;
  inline static int LoadRequestedInGame = 0;
  inline static int DifficultyLevelSet = 0;
  inline static int DifficultyLevel = 0;

  static int LoadMission(const std::string& file);
  static int LoadMissionInGame(const std::string& file);
  static int LoadMod(int index);
  static int LoadModInGame(int index);
  static int Load(int slot, const std::string& folder);
  static int LoadInGame(int slot, const std::string& folder);
  static int CheckMissionLoading();
  static std::shared_ptr<VelmorMission> ReallyLoadMission(const std::string& file, int inGame);
  static std::shared_ptr<VelmorMission> ReallyLoadMod(int index, int inGame);
  static int ReallyLoad(int slot, const std::string& folder, int inGame);
  static int ModIsLoadable(int index);
  static int SavedGameIsLoadable(int slot, const std::string& folder);
  // Writes the running mission into the slot; 0, or -1 when nothing was saved (logged, and the
  // slot's previous save is kept).
  static int Save(int slot, const std::string& folder);
  // What a failed save shows.
  static constexpr const char* kSaveFailedMessage = "The game could not be saved";
  // The fading message the next saved-game load shows once it has worked ("Game Loaded" from the
  // load bindings); a load that fails shows why instead. Taken by that load.
  inline static std::string MessageAfterLoad;
  static int SaveGameData(xmlNode* root);
  static int LoadEarlyGameData(const xmlNode* root);
  static int LoadLateGamedata(const xmlNode* root);
  static int CropImageAndResizeToPowerOfTwo(const std::string& file);
  static int SetDifficultyLevel(int level);
  static int ShowMainMenu();
  static int InitiallyOpenMainMenu();
  static int LoadMainMenu();
  // The game's script functions ("VelmorGame_LoadVelmorMission", "VelmorGame_EndTurn", ...) on a
  // machine (the main machine gets them at start-up).
  static int RegisterGameScriptFunctions(VelmorVirtualMachine& machine);

  // ---- Mouse queries of the current step ----
  std::shared_ptr<VelmorMouseState> GetMouseState();
  // Nothing calls these: the game reads MouseState itself.
  int GetGlobalMouseX();
  int GetGlobalMouseY();
  int GetMouseX();
  int GetMouseY();
  int GetMousePosition(int& x, int& y);
  // Nothing in the game calls these; they complete the class's operations.
  int GetMouseXChange();
  int GetMouseYChange();
  int GetMouseRoll();
  int GetMouseRollChange();
  int GetLeftMouseButtonState();
  int GetRightMouseButtonState();
  int GetMousePercentages(float& x, float& y);

  // Back to the state before any game started: engines and loaders dropped, class-wide values at
  // their start values, the single-instance lock given up (tests and repeated starts).
  // The glow of missions (VelmorGameGlow.cpp): with shader version 2.0 and the glow setting on,
  // sets the engine's glow effect up for `camera` with the anti-glow brush; otherwise nothing.
  static int InitGlowEffect(const std::shared_ptr<CTVCamera>& camera);
  // Under the same condition, releases the glow effect.
  static int ShutdownGlowEffect();
  static void ResetClassState();

  // ---- Geometry helpers (VelmorGameGeometry.cpp) ----
  // The scratch records every call below reuses: a camera's eight frustum corners, the ground
  // plane y = 0 and the ground points of the frustum's four edges. Made once by Init.
  inline static std::array<cTV_3DVECTOR, 8> FrustumPoints{};
  inline static cTV_PLANE BasePlane{};
  inline static std::array<cTV_3DVECTOR, 4> BasePlaneIntersections{};
  static int InitializeBoundings();
  // Direction v out of `from`'s orientation and into `to`'s; null skips that half.
  static cTV_3DVECTOR TFormVector(const cTV_3DVECTOR& v, VelmorBaseObject* from,
                                  VelmorBaseObject* to);
  static cTV_3DVECTOR TFormVectorcTV(const cTV_3DVECTOR& v, const cTV_3DQUATERNION* from,
                                     const cTV_3DQUATERNION* to);
  static cTV_3DVECTOR TFormVectorGG(const cTV_3DVECTOR& v, Velmor3DEntity* from,
                                    Velmor3DEntity* to);
  // Where the line through the centres of the near and far faces of the view meets the ground.
  static cTV_3DVECTOR GetCameraCentreIntersectionWithBasePlane(Velmor3DCamera& camera);
  static cTV_3DVECTOR GetCameraCentreIntersectionWithBasePlane(VelmorCamera& camera);
  // The box on the ground under the view's four edges (x and z; y that of the first edge).
  static std::shared_ptr<VelmorBoundingBox> GetGroundBoundings(Velmor3DCamera& camera);
  // The ground box cut down to the box of the visible areas around the view centre.
  static std::shared_ptr<VelmorBoundingBox> GetAllVisibleBoundings(VelmorCamera& camera);
  static std::shared_ptr<VelmorBoundingBox> OldGetAllVisibleBoundings(VelmorCamera& camera);
  // Forward slashes, and relative to BaseFolder when the path lies under it.
  static std::string MakeRelativeFilenameAndPath(const std::string& path);

  // ---- Game and developer modes, cameras and render effects (VelmorGameModes.cpp) ----
  // The static camera of the menus, and the camera a developer host draws with.
  inline static std::shared_ptr<VelmorStaticCamera> MenuCamera;
  inline static std::shared_ptr<VelmorCamera> DevCamera;
  // The developer assets of InitAllTabs.
  inline static std::shared_ptr<VelmorBrush> DevStandardBrush;
  inline static std::shared_ptr<VelmorBrush> GuideBrush, HighlightedBrush, YellowAxisBrush;
  inline static std::shared_ptr<VelmorTexture> CheckTexture;
  inline static std::array<std::shared_ptr<Velmor3DMesh>, 5> DevMeshes;
  // The menu camera around the engine's current camera, and the game camera (radius 10, looking
  // down at 45 degrees, radius 4 to 15, elevation -75 to -45, heading wrapping).
  static int SetupCameras();
  static int UseMainGameCamera();
  static int UseMenuCamera();
  // Game mode with the ID cards, the dynamic shadows for the light, the glow for the camera and
  // the game camera at radius 8. ExitGameMode undoes it once (a second call does nothing).
  static int EnterGameMode(const std::shared_ptr<VelmorCamera>& camera,
                           const cTV_3DVECTOR& lightVector);
  static int ExitGameMode();
  // With shader version 2.0 and the dynamic-shadows setting on: a 1024 x 1024 shadow map for the
  // light, seen from the game camera (the developer camera in developer mode), with its casters'
  // brushes; otherwise nothing. mode 1 links the level's objects at once.
  static int InitDynamicShadows(int mode, const cTV_3DVECTOR& lightVector);
  // With shader version 2.0 and the dynamic-lighting setting on, releases the shadow map.
  static int ShutdownDynamicShadows();
  // Nothing in the game calls these; they complete the class's operations.
  static int EnableGameMode();
  static int DisableGameMode();
  static int SetDevCamera(const std::shared_ptr<VelmorCamera>& camera);

  static int InitAllTabs();

  static int ShutdownAllTabs();
  // Plays an already loaded level in developer mode; returns the game camera.
  // Nothing in the game calls it; it completes the class's operations.
  static std::shared_ptr<VelmorGameCamera> DevPlayMission(
      const std::shared_ptr<VelmorLevel>& level);
  // The ground box the shadow map is fitted to, for the game's or the developer's camera whose 3D
  // camera this is; false for another camera.
  static bool ShadowViewBounds(const std::shared_ptr<Velmor3DCamera>& camera, cTV_3DVECTOR& min,
                               cTV_3DVECTOR& max);

  // ---- What the dynamic shadows ask of the level (VelmorGameShadows.cpp) ----
  // Areas, then shadow-receiving entities, in the level's map order: they take the light's
  // view-projection matrix, draw for the receiver pass, or take the shadow textures.
  static int UpdateObjectShadows();
  static int RenderShadowReceivers();
  static int LinkObjectsToShadows();

  // Releases the single-instance lock early (a failed vendor start).
  static void ReleaseInstanceLock();
  // Whether the previous loop pass waited because the window was inactive.
  inline static int IdleWaits = 0;

 private:
  inline static std::shared_ptr<velmor::SingleInstanceLock> InstanceLock;
};
