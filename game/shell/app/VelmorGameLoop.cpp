// The main loop: real time measured each pass, the game advanced in fixed steps of 1/30 s as often
// as that time allows, and one frame per pass drawn with the fraction of a step left over.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorHUDCover.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/interface/screens/VelmorKeysPage.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorLauncher.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/services/VelmorMouseLagFixer.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/cameras/VelmorCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/text/VelmorScroller.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/os/Clock.h"
#include "platform/os/CommandLine.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/StepClock.h"
#include "platform/os/Window.h"

namespace svc = velmor::gameservices;
using platform::os::Clock;

namespace {

inline void Observe(const char* part) {
  if (VelmorGame::StepObserver) VelmorGame::StepObserver(part);
}

VelmorGraphicsEngine& Engine() {
  return *velmor::CheckNotNull(VelmorGame::GraphicsEngine, "graphics engine");
}

// While the render window is inactive the world update reports nothing to do; waiting a little
// each time keeps the loop from taking a whole processor meanwhile.
constexpr auto kInactiveWait = std::chrono::milliseconds(10);

bool WindowInactive() {
  const CTVWindow* window = CTVWindow::Current();
  return window && window->Suspended == 1 && platform::os::MessageQueue::Pending() == 0 &&
         !platform::os::MessageQueue::QuitPending() && WindowQuitFlag == 0;
}

void WaitWhileInactive() {
  ++VelmorGame::IdleWaits;
  Observe("InactiveWait");
  if (!Clock::IsManual()) std::this_thread::sleep_for(kInactiveWait);
}

// Unless presenting waits for the display's vertical sync, nothing paces the frames (headless
// there is no sync to wait for at all), so an unpaced loop would draw thousands of frames a second
// for nobody, at full CPU, each with its log line. Frames are held to the rate of a common display
// instead; the steps are unaffected, since the accumulator hands every frame the time that passed.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

void PaceHeadlessFrame() {
  static double lastFrame = 0;
  if (Clock::IsManual() || platform::os::CurrentWindowBackend().PacesFrames()) return;
  const double wait = lastFrame + kHeadlessFrameSeconds - Clock::Seconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  lastFrame = Clock::Seconds();
}

// The --screenshot switch: one screenshot through the engine's own screenshot path once the game
// has drawn for about a second, so that what start-up put on screen is in it; --screenshot-frame
// names a later frame (a positive whole number; anything else keeps the default).
constexpr int kScreenshotSwitchFrame = 60;
constexpr int kScreenshotSwitchFormat = 3;  // PNG, as the saved games take theirs
int FramesDrawn = 0;
const velmor::ClassStateReset kFramesDrawnState("VelmorGame frames drawn", velmor::StateLayer::Game,
                                                [] { FramesDrawn = 0; });

// The engine saves the frame in the top-left corner of a power-of-two image; the picture the
// player saw is that corner, the window's size, as the saved games' callback crops theirs.
int CropSwitchScreenshotToWindow(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  platform::gfx::Image image;
  std::string error;
  if (!platform::gfx::DecodePng(bytes, image, error) || image.Empty()) {
    TDebugger::DebugLog("Screenshot " + file + " could not be read: " + error, 1);
    return 0;
  }
  const int w = std::min(image.width, Engine().gWidth);
  const int h = std::min(image.height, Engine().gHeight);
  if (w <= 0 || h <= 0 || (w == image.width && h == image.height)) return 0;
  platform::gfx::Image window(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) window.At(x, y) = image.At(x, y);
  }
  std::string png;
  if (!platform::gfx::EncodePng(window, png, error) ||
      !velmor::datafiles::ReplaceDiskFile(file, png)) {
    TDebugger::DebugLog("Screenshot " + file + " could not be cropped to the window: " + error, 1);
  }
  return 0;
}

int ScreenshotSwitchFrame() {
  std::int32_t frame = 0;
  if (!velmor::TryParseInt(platform::os::CommandLine::Value("screenshot-frame"), frame) ||
      frame <= 0) {
    return kScreenshotSwitchFrame;
  }
  return frame;
}

void TakeSwitchScreenshot() {
  if (++FramesDrawn != ScreenshotSwitchFrame()) return;
  const std::string file = platform::os::CommandLine::Value("screenshot");
  if (!file.empty()) {
    Engine().TakeScreenshot(file, kScreenshotSwitchFormat, &CropSwitchScreenshotToWindow);
  }
}

}  // namespace

// ---- Launch ----

int VelmorGame::Run(int launchFlag) {
  if (launchFlag == 1) VelmorLauncher::Initialize(0, 0, nullptr);
  VelmorGame& game = *velmor::CheckNotNull(Game, "game");
  game.InitGame();
  if (launchFlag == 1) game.SetUpdateCallback(&VelmorGame::MainLoop);
  game.BeginGame();
  game.ShutdownGame();
  return 0;
}

int VelmorGame::MainLoop(double /*delta*/) {
  return 0;
}

// ---- Timing ----

int VelmorGame::InitTiming() {
  PerformanceFrequency = Clock::CounterFrequency();
  TimeSource = PerformanceFrequency != 0 ? &GetTimeElapsed_HighRes : &GetTimeElapsed_LowRes;
  LastCounter = Clock::Counter();
  LastMillisecs = Clock::MilliSecs();
  Accumulator = 0.0;
  SetFixedFrameRate(30);
  return 0;
}

int VelmorGame::SetFixedFrameRate(int n) {
  FixedDelta = 1.0 / n;
  return 0;
}

double VelmorGame::GetTimeElapsed_HighRes() {
  CurrentCounter = Clock::Counter();
  CurrentMillisecs = Clock::MilliSecs();
  // The millisecond timer is 32 bits wide and wraps: its difference is taken as a signed 32-bit
  // number, which spans the wrap and keeps a timer a little behind the counter a little behind
  // (unsigned, it would read as 49 days ahead and replace the counter).
  const auto ms = static_cast<std::int32_t>(static_cast<std::uint32_t>(CurrentMillisecs) -
                                            static_cast<std::uint32_t>(LastMillisecs));
  const double a = ms / 1000.0;
  const double b =
      static_cast<double>(CurrentCounter - LastCounter) / static_cast<double>(PerformanceFrequency);
  LastCounter = CurrentCounter;
  LastMillisecs = CurrentMillisecs;
  return std::fabs(a - b) > 100.0 ? a : b;
}

double VelmorGame::GetTimeElapsed_LowRes() {
  const std::int64_t now = Clock::MilliSecs();
  const auto ms = static_cast<std::uint32_t>(static_cast<std::uint32_t>(now) -
                                             static_cast<std::uint32_t>(LastMillisecs));
  LastMillisecs = now;
  return ms / 1000.0;
}

double VelmorGame::GetTimeElapsed_Test() {
  return static_cast<double>(0.001f);
}

int VelmorGame::UpdateTiming() {
  FrameDelta = TimeSource ? TimeSource() : 0.0;
  if (!(FrameDelta <= MaximumFrameDelta)) FrameDelta = MaximumFrameDelta;
  Accumulator += FrameDelta;
  return 0;
}

// ---- The loop ----

int VelmorGame::BeginGame() {
  // The models' animations move on by the loop's steps from here on, not by real time: a pass
  // that runs several steps or draws between them leaves the same poses for the rules to read.
  platform::os::StepClock::Drive(FixedDelta);
  CheckRunRequirements();
  RunStartingScript();
  // --mission FILE loads that mission as the starting script's request would.
  if (platform::os::CommandLine::Has("mission")) {
    LoadMission(platform::os::CommandLine::Value("mission"));
  }
  if (MODE_DEV == 0) {
    InitiallyOpenDeveloperInterface();
    if (GraphicsEngine && GraphicsEngine->TVWindow) GraphicsEngine->TVWindow->Focus();
  }
  for (;;) {
    UpdateTiming();
    while (Accumulator >= FixedDelta) {
      platform::os::StepClock::Step();
      Observe("ActorIDCards");
      VelmorActorIDCard::UpdateAll();
      Observe("UnitScanner");
      VelmorUnitScanner::Update();
      Accumulator -= FixedDelta;
      Observe("CaptureBegin");
      Engine().CaptureWorld_Begin();
      Observe("Input");
      UpdateInput(static_cast<float>(FixedDelta));
      Observe("Update");
      Update();
      Observe("UpdateCallback");
      UpdateCallback(FixedDelta);  // an empty callback is an error, as calling Null would be
      try {
        Observe("CaptureEnd");
        Engine().CaptureWorld_End();
      } catch (const std::exception&) {
        // A failed capture only costs this step's interpolation.
      }
    }
    TweenFactor = static_cast<float>(Accumulator / FixedDelta);
    Observe("Render");
    Render();
    // A quiet stretch (a menu, a paused game) logs nothing that would push older lines out.
    TDebugger::FlushIfDue();
    if (Quit == 1) return 0;
    PaceHeadlessFrame();
  }
}

int VelmorGame::Terminate() {
  Quit = 1;
  return 0;
}

int VelmorGame::Update() {
  float d = static_cast<float>(FixedDelta);
  const float r = d;
  if (Paused == 1) d = 0.0f;
  for (;;) {
    Observe("Sound");
    if (SoundEngine) SoundEngine->Update(d);
    Observe("World");
    const int result = Engine().UpdateWorld(d, 1 - Paused);
    if (result == 1) {
      TurnTime += d;
      Observe("MissionLoading");
      CheckMissionLoading();
      Observe("GUI");
      VelmorHUDCover::Update(r);
      VelmorGUISystem::Update(d);
      VelmorKeysPage::Update();
      VelmorHUD::UpdateDisabledButtons();
      VelmorMousePickController::UpdateAll();
      VelmorKeyResponseManager::UpdateAll();
      svc::Indicator3DUpdateAll(d);
      Observe("Level");
      if (CurrentLevel) CurrentLevel->Update(d);
      Observe("Cameras");
      VelmorCamera::UpdateAll(r);
      VelmorCorpse::UpdateAll(d);
      Observe("Actors");
      VelmorActor::UpdateAll(CurrentPlayer, d);
      if (IsBusy() == 0 && IsWaiting() == 0 && CurrentPlayer && CurrentPlayer->Controller) {
        Observe("Controller");
        CurrentPlayer->Controller->Update(d);
      }
      Observe("FadingMessages");
      VelmorFadingMessage::Update(d);
      VelmorScroller::UpdateAll(d);
      VelmorEntity::UpdateAll(d);
      VelmorPrefab::UpdateAll();
      VelmorPersonalShield::UpdateAll(d);
      Observe("Particles");
      VelmorParticleSystem::UpdateAll(d);
      VelmorBulletTrail::UpdateAll();
      VelmorBulletTrail::RenderAll();
      VelmorMuzzleFlash::UpdateAll(d);
      Observe("ActionMode");
      DoActionModeStuff(d);
      Observe("Occlusion");
      svc::OcclusionManagerUpdate();
      break;
    }
    if (Quit == 1) break;
    if (WindowInactive()) WaitWhileInactive();
  }
  return 0;
}

int VelmorGame::Render() {
  const float start = static_cast<float>(Clock::MilliSecs());
  Engine().RenderWorld(TweenFactor);
  TakeSwitchScreenshot();
  // The frame is presented; make the device finish it before the next one starts.
  VelmorMouseLagFixer::Update();
  const float elapsed = static_cast<float>(Clock::MilliSecs()) - start;
  TDebugger::DebugLog("RenderWorld Time:" + velmor::FormatFloat(elapsed), 0);
  return 0;
}

// ---- Input ----

int VelmorGame::UpdateInput(float delta) {
  const std::shared_ptr<VelmorMouseState>& mouse = MouseState;
  if (mouse) mouse->Update();
  Engine().UpdateInput(delta);
  if (!mouse) return 0;
  const VelmorMouseState& m = *mouse;
  if (RightButtonTracking == 1) {
    if (m.MXC != 0 || m.MYC != 0) {
      RightButtonTravel += std::abs(m.MXC) + std::abs(m.MYC);
      if (RightButtonTravel > RightClickTolerance) {
        RightButtonTracking = 0;
        RightButtonTravel = 0;
      }
    }
    if (m.MB2C < 0) {
      RightClick();
      RightButtonTracking = 0;
      RightButtonTravel = 0;
    }
  } else if (m.MB2C > 0) {
    RightButtonTracking = 1;
  }
  return 0;
}

int VelmorGame::RightClick() {
  Observe("RightClick");
  if (Paused == 1 || !CurrentPlayer || !CurrentPlayer->Controller) return 0;
  std::shared_ptr<VelmorActor> actor = CurrentPlayer->Controller->BoundActor;
  if (!actor || IsBusy() == 1 || IsWaiting() == 1) return 0;
  VelmorTutorialSystem::ActionCancelled();
  SetNoActionMode(0, 0);
  VelmorHUD::SetToActor(actor);
  return 0;
}

int VelmorGame::SetUpdateCallback(StepFunction f) {
  UpdateCallback = std::move(f);
  return 0;
}

int VelmorGame::SetPostRenderCallback(Function f) {
  return Engine().SetPostRenderCallback(std::move(f));
}

int VelmorGame::RenderCallback() {
  return 0;
}

int VelmorGame::CheckRunRequirements() {
  return 0;
}

// ---- Pause and window activation ----

int VelmorGame::Pause() {
  Paused = 1;
  if (CurrentPlayer && CurrentPlayer->Controller) CurrentPlayer->Controller->Disable(1);
  VelmorActor::PauseAll();
  VelmorMousePickController::TemporarilyDisableAll();
  return 0;
}

int VelmorGame::Resume() {
  Paused = 0;
  if (CurrentPlayer && CurrentPlayer->Controller) CurrentPlayer->Controller->Enable(1);
  VelmorActor::ResumeAll();
  VelmorMousePickController::RestoreAllTempDisabled();
  return 0;
}

int VelmorGame::IsPaused() {
  return Paused;
}

int VelmorGame::Suspend() {
  if (SoundEngine && SoundEngine->IsMusicPlaying() == 1) SoundEngine->PauseMusic();
  return 0;
}

int VelmorGame::UnSuspend() {
  if (SoundEngine && SoundEngine->IsMusicPaused() == 1) SoundEngine->ResumeMusic();
  return 0;
}

// ---- Mouse queries ----

std::shared_ptr<VelmorMouseState> VelmorGame::GetMouseState() {
  return MouseState;
}

namespace {
const VelmorMouseState& Mouse() {
  return *velmor::CheckNotNull(VelmorGame::MouseState, "mouse state");
}
}  // namespace

int VelmorGame::GetGlobalMouseX() {
  return Mouse().GlobalMX;
}
int VelmorGame::GetGlobalMouseY() {
  return Mouse().GlobalMY;
}
int VelmorGame::GetMouseX() {
  return Mouse().MX;
}
int VelmorGame::GetMouseY() {
  return Mouse().MY;
}
int VelmorGame::GetMousePosition(int& x, int& y) {
  x = Mouse().MX;
  y = Mouse().MY;
  return 0;
}
int VelmorGame::GetMouseXChange() {
  return Mouse().MXC;
}
int VelmorGame::GetMouseYChange() {
  return Mouse().MYC;
}
int VelmorGame::GetMouseRoll() {
  return Mouse().Roll;
}
int VelmorGame::GetMouseRollChange() {
  return Mouse().RollC;
}
int VelmorGame::GetLeftMouseButtonState() {
  return Mouse().MB1;
}
int VelmorGame::GetRightMouseButtonState() {
  return Mouse().MB2;
}

int VelmorGame::GetMousePercentages(float& x, float& y) {
  int w = 0, h = 0, bx = 0, by = 0;
  Engine().GetVirtualScreenResolution(w, h);
  Engine().GetUMSBorderSize(bx, by);
  auto clamp01 = [](float v) { return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v); };
  x = w != 0 ? clamp01(static_cast<float>(Mouse().MX - bx) / static_cast<float>(w)) : 0.0f;
  y = h != 0 ? clamp01(static_cast<float>(Mouse().MY - by) / static_cast<float>(h)) : 0.0f;
  return 0;
}
