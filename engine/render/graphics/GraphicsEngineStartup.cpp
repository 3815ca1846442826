// Start-up of the graphics engine from the graphics settings, the GUI start and the teardown.

#include <string>

#include "engine/files/VelmorArchive.h"
#include "engine/host/EngineHost.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/effects/VelmorGlowEffect.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/sound/SoundEngineLinks.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVCameraFactory.h"
#include "foundation/tv3d65/core/CTVDeviceInfo.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/core/CTVInputEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"
#include "foundation/tv3d65/surfaces/CTVPackage.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

cTV_3DMATRIX VelmorGraphicsEngine::ScratchMatrix;
cTV_3DVECTOR VelmorGraphicsEngine::ScratchVector[3];
cTV_3DQUATERNION VelmorGraphicsEngine::ScratchQuaternion[4];
cTV_COLOR VelmorGraphicsEngine::ScratchColor;
std::shared_ptr<VelmorMaterial> VelmorGraphicsEngine::DefaultMaterial;
int VelmorGraphicsEngine::AnyGlow = 0;

namespace {
// Registers a reset that drops the shared default material and clears the glow flag. The scratch
// records are left out because both start-ups and Shutdown rewrite them through
// ResetScratchRecords.
const velmor::ClassStateReset kEngineState("VelmorGraphicsEngine", velmor::StateLayer::Engine, [] {
  VelmorGraphicsEngine::DefaultMaterial.reset();
  VelmorGraphicsEngine::AnyGlow = 0;
});
}  // namespace

namespace {

// The caption-and-system-menu window style.
constexpr int kWindowStyle = 0x00C80000;
// Colour FFFAFFAC: the colour key the alpha-channel texture loaders use as well.
constexpr int kAutoTransColor = -327764;

// Gives the shared scratch records known contents at start-up and again at Shutdown. Vectors and
// colour become zero, but each quaternion gets 1 as its third component, so code must not expect
// an all-zero quaternion here.
void ResetScratchRecords() {
  VelmorGraphicsEngine::ScratchMatrix = cTV_3DMATRIX();
  for (cTV_3DVECTOR& v : VelmorGraphicsEngine::ScratchVector) v = cTV_3DVECTOR::create(0, 0, 0);
  for (cTV_3DQUATERNION& q : VelmorGraphicsEngine::ScratchQuaternion) {
    q = cTV_3DQUATERNION::create(0, 0, 1, 0);
  }
  VelmorGraphicsEngine::ScratchColor = cTV_COLOR::create(0, 0, 0, 0);
}

// The engine's own log sits in the data folder; the 3D engine expects back-slashes there.
std::string DebugFilePath() {
  // The file name is appended directly, so the data folder has to end in a separator: "C:/Data/"
  // becomes "C:\Data\GEDebug.txt". The loop works on a copy, and the host's own folder string
  // keeps its slashes.
  std::string folder = velmor::EngineHost::Get().DataFolder();
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return folder + "GEDebug.txt";
}

// The sample count of an anti-aliasing choice on this device, or -1 for a choice that sets
// nothing (an unknown index, or a window kind other than 0 and 1).
int AntiAliasSamples(int index, int windowed) {
  // The capability flags must already be filled, which is why CreateEngineAndCaps runs before this
  // is asked. A known choice the device lacks gives 0, not -1, so the caller switches
  // anti-aliasing off explicitly. Index 2 in a window, for instance, gives 4 when
  // AntiAliasing4xWindowedSupported is 1 and 0 otherwise, while index 4 gives -1 and leaves the
  // engine's setting alone.
  if (windowed != 0 && windowed != 1) return -1;
  const bool w = windowed == 1;
  switch (index) {
    case 0:
      return 0;
    case 1:
      return (w ? VelmorEngineCaps::AntiAliasing2xWindowedSupported
                : VelmorEngineCaps::AntiAliasing2xFullscreenSupported) == 1
                 ? 2
                 : 0;
    case 2:
      return (w ? VelmorEngineCaps::AntiAliasing4xWindowedSupported
                : VelmorEngineCaps::AntiAliasing4xFullscreenSupported) == 1
                 ? 4
                 : 0;
    case 3:
      return (w ? VelmorEngineCaps::AntiAliasing8xWindowedSupported
                : VelmorEngineCaps::AntiAliasing8xFullscreenSupported) == 1
                 ? 8
                 : 0;
    default:
      return -1;
  }
}

// Values other than 0 and 1 make no call, so the engine keeps whatever vertical sync state it has.
void ApplyVSync(CTVEngine& engine, int vsync) {
  if (vsync == 0)
    engine.SetVSync(0);
  else if (vsync == 1)
    engine.SetVSync(1);
}

}  // namespace

namespace velmor::render_detail {

// Maps the settings index to a filter. From index 2 on the anisotropy level doubles with each
// step: 2 gives 2, 3 gives 4, 4 gives 8 and 5 gives 16. Any other index changes nothing. Both
// start-ups call this after TVScene has been created.
void ApplyFiltering(VelmorGraphicsEngine& engine, int filteringIndex) {
  switch (filteringIndex) {
    case 0:
      engine.SetBilinearFiltering();
      break;
    case 1:
      engine.SetTrilinearFiltering();
      break;
    case 2:
      engine.SetAnisotropicFiltering(2);
      break;
    case 3:
      engine.SetAnisotropicFiltering(4);
      break;
    case 4:
      engine.SetAnisotropicFiltering(8);
      break;
    case 5:
      engine.SetAnisotropicFiltering(16);
      break;
    default:
      break;
  }
}

}  // namespace velmor::render_detail

namespace {

// First stage of both start-ups, run before either of them initialises 3D output on a window. The
// engine options are set on the fresh object, and the capabilities are read last.
void CreateEngineAndCaps(VelmorGraphicsEngine& self) {
  self.TVEngine = CTVEngine::Create();
  self.TVEngine->SetDebugFile(DebugFilePath());
  self.TVEngine->SetDebugMode(1, 1, 0, 0);
  self.TVEngine->SetAngleSystem(1);
  self.TVEngine->DisplayFPS(0);
  self.TVEngine->SetEffectCompileMode(1);
  self.TVEngine->EnableSmoothTime(1, 10);
  self.TVDeviceInfo = CTVDeviceInfo::Create();
  // TVDeviceInfo has to be set before this call: when the cache is not filled, the probe fetches
  // it through the engine singleton and requires it to be there. The argument 0 lets a filled
  // cache be used instead of a new probe.
  self.EngineCaps = VelmorEngineCaps::Get(0);
}

// Everything from the texture factory on, shared by both start-ups (the scene, filtering and, in
// game mode, the 4:3 area come before it).
void CreateKit(VelmorGraphicsEngine& self, int textures32) {
  // TVScene is dereferenced straight away, so the caller must have created the scene first.
  self.TVScene->SetAutoTransColor(kAutoTransColor, 1);
  self.TVTextureFactory = CTVTextureFactory::Create();
  self.TVTextureFactory->SetTextureSharing(0);
  if (textures32 == 1)
    self.TVTextureFactory->SetTextureMode(1);
  else if (textures32 == 0)
    self.TVTextureFactory->SetTextureMode(0);
  self.TVTextureFactory->SetTextureMode(3);
  self.TVMaterialFactory = CTVMaterialFactory::create();
  // Comes after the material factory so that the factory is in place when the default material is
  // made, and before the brush library is loaded further down.
  self.CreateDefaultMaterial();
  self.TVCameraFactory = CTVCameraFactory::create();
  self.TVLightEngine = CTVLightEngine::Create();
  self.TVLightEngine->SetGlobalAmbient(0, 0, 0);
  self.TVLightEngine->SetSpecularLighting(1);
  self.TVInputEngine = CTVInputEngine::create();
  self.TVInputEngine->Initialize(1, 1);
  self.TVMathLibrary = CTVMathLibrary::create();
  self.TVGlobals = CTVGlobals::Create();
  self.TVPackage = CTVPackage::Create();
  self.TVScreen2D = CTVScreen2DImmediate::create();
  self.TVText2D = CTVScreen2DText::create();
  self.InitializePhysics();
  ResetScratchRecords();
  // The archive object exists from here on but holds nothing yet. Both it and the resource manager
  // are in place before the brush and physics material libraries load.
  self.Archive = std::make_shared<VelmorArchive>();
  self.ResourceManager = std::make_shared<VelmorResourceManager>();
  // No archive is attached yet: the brush library always comes from the disk.
  VelmorBrushObjectLibrary::Main().LoadLibrary();
  // Runs after LoadLibrary so that the check sees the library as loaded.
  VelmorBrushObjectLibrary::Main().CheckFallbacks();
  self.GlowEffect = std::make_shared<VelmorGlowEffect>();
  // No archive is attached yet, so the library comes from the disk.
  VelmorGraphicsEngine::LoadPhysicsMaterialLibrary();
}

}  // namespace

// Start-up with a window of the engine's own. The settings are stored first, then come the engine
// and its capabilities, the window, 3D output, the scene and finally the shared kit; each stage
// uses objects made by the one before. It returns 0 whenever it returns, so the result carries no
// information about success.
int VelmorGraphicsEngine::Initialize(const std::string& baseFolder, int width, int height,
                                     int windowed, int bpp, int vsync, int textures32,
                                     int antiAliasingIndex, int filteringIndex,
                                     Function suspendCallback, Function resumeCallback) {
  // Set before anything below reads a file, since archive indexes are keyed relative to this
  // folder.
  SetBaseFolder(baseFolder);
  DevMode = 0;
  gWidth = width;
  gHeight = height;
  gWindowed = windowed;
  gBPP = bpp;
  gVSync = vsync;

  CreateEngineAndCaps(*this);

  // The window comes before 3D output because both initialisation calls need its handle.
  TVWindow = CTVWindow::Create(width, height, "Durnhollow", kWindowStyle);
  // Only 0 means full screen; any other value opens a window. AntiAliasSamples is stricter and
  // accepts just 0 and 1, so a value of 2 would run windowed with the anti-aliasing setting
  // untouched.
  if (windowed == 0) {
    TVEngine->Init3DFullScreen(width, height, bpp, 1, vsync, 0, 1.0f, TVWindow->hWnd);
  } else {
    // Neither the colour depth nor vertical sync is passed in windowed mode, so ApplyVSync below
    // is what makes the sync choice count there.
    TVEngine->Init3DWindowed(TVWindow->hWnd, 1);
  }
  // The callbacks are moved into the window, so the parameters must not be used after these two
  // lines.
  TVWindow->SetAppSuspended(std::move(suspendCallback));
  TVWindow->SetAppResumed(std::move(resumeCallback));
  WindowHandle = TVWindow->hWnd;
  // The host and the sound engine each receive the handle here, so a change of window has to reach
  // both.
  velmor::EngineHost::Get().GraphicsWindowChanged(WindowHandle);
  velmor::soundlinks::SetWindowHandle(WindowHandle);

  ApplyVSync(*TVEngine, vsync);
  // Zero is a real setting and is passed on; only -1 skips the call.
  if (const int samples = AntiAliasSamples(antiAliasingIndex, windowed); samples >= 0) {
    SetAntiAliasing(samples);
  }
  TVScene = CTVScene::create();
  velmor::render_detail::ApplyFiltering(*this, filteringIndex);
  // Fits the viewport to a 4:3 area before the kit is built. InitDev leaves this step out.
  EnableUniversalMonitorSupport();
  CreateKit(*this, textures32);
  return 0;
}

// Start-up in a window that belongs to the host. No CTVWindow is made, so TVWindow is not set here
// and there are no suspend or resume callbacks; anti-aliasing and the 4:3 area are not set up
// either. The windowed and bpp arguments are only stored: 3D output starts windowed even when
// windowed is 0.
int VelmorGraphicsEngine::InitDev(const std::string& baseFolder, int windowHandle, int width,
                                  int height, int windowed, int bpp, int vsync, int textures32,
                                  int filteringIndex) {
  SetBaseFolder(baseFolder);
  DevMode = 1;
  gWidth = width;
  gHeight = height;
  gWindowed = windowed;
  gBPP = bpp;
  gVSync = vsync;

  CreateEngineAndCaps(*this);
  // The host and the sound engine learn the handle before 3D output starts on it, whereas
  // Initialize tells them afterwards.
  velmor::EngineHost::Get().GraphicsWindowChanged(windowHandle);
  WindowHandle = windowHandle;
  velmor::soundlinks::SetWindowHandle(WindowHandle);
  TVEngine->Init3DWindowed(windowHandle, 1);
  ApplyVSync(*TVEngine, gVSync);
  TVScene = CTVScene::create();
  velmor::render_detail::ApplyFiltering(*this, filteringIndex);
  CreateKit(*this, textures32);
  return 0;
}

// Uses the size and depth stored by Initialize or InitDev, so it must follow one of them; before
// that all three are 0. The host may give no GUI, and then gui is null, which Shutdown and
// TellGUIToRedraw check for.
int VelmorGraphicsEngine::InitGUI() {
  gui = velmor::EngineHost::Get().StartGUI(gWidth, gHeight, gBPP);
  return 0;
}

// Both teardown steps check what they release, so calling them before start-up or a second time
// does nothing instead of touching objects that are gone.
int VelmorGraphicsEngine::Shutdown() {
  ResetScratchRecords();
  // The GUI is shut down before the archive, the resource manager and the 3D objects are let go.
  if (gui) velmor::EngineHost::Get().ShutdownGUI(*gui);
  // Each reset gives up only this engine's share; an object that is still held elsewhere lives on.
  Archive.reset();
  ResourceManager.reset();
  DefaultMaterial.reset();
  ShutdownPhysics();
  // The scene, the texture and material factories and the engine itself are kept for ReleaseAll,
  // which is why that has to come second.
  TVPackage.reset();
  TVMathLibrary.reset();
  TVDeviceInfo.reset();
  TVInputEngine.reset();
  TVLightEngine.reset();
  TVCameraFactory.reset();
  return 0;
}

int VelmorGraphicsEngine::ReleaseAll() {
  // Objects are released as their last owner lets go; nothing waits for a collector here.
  CheckForLeftovers();
  // Contents are deleted through the factory before its pointer is dropped, because afterwards
  // this object has no way to reach them. Textures and the scene below follow the same pattern.
  if (TVMaterialFactory) TVMaterialFactory->DeleteAllMaterials();
  TVMaterialFactory.reset();
  if (TVTextureFactory) TVTextureFactory->DeleteAllTextures(1);
  TVTextureFactory.reset();
  if (TVScene) {
    TVScene->DestroyAllActors();
    TVScene->DestroyAllMeshes();
    TVScene->DestroyAllLandscapes();
    TVScene->DestroyAllMinimeshes();
    TVScene->DestroyAllParticleSystems();
  }
  TVScene.reset();
  // The engine goes last, after the factories and the scene that were created on top of it.
  if (TVEngine) TVEngine->ReleaseAll();
  TVEngine.reset();
  return 0;
}

int VelmorGraphicsEngine::CheckForLeftovers() {
  return 0;
}

// Holds one callback at a time: a new one replaces the old, and an empty function clears it. The
// three setters below work the same way.
int VelmorGraphicsEngine::SetRenderCallback(Function f) {
  RenderCallback = std::move(f);
  return 0;
}
int VelmorGraphicsEngine::SetHandlePhysicsEventsCallback(Function f) {
  HandlePhysicsEventsCallback = std::move(f);
  return 0;
}
int VelmorGraphicsEngine::SetQuitHook(Function f) {
  QuitHook = std::move(f);
  return 0;
}
int VelmorGraphicsEngine::SetPostRenderCallback(Function f) {
  PostRenderCallback = std::move(f);
  return 0;
}
int VelmorGraphicsEngine::EnableShadowRendering() {
  ShadowRenderingEnabled = 1;
  return 0;
}
int VelmorGraphicsEngine::DisableShadowRendering() {
  ShadowRenderingEnabled = 0;
  return 0;
}
// Without a GUI this does nothing and still returns 0, so callers need not check first.
int VelmorGraphicsEngine::TellGUIToRedraw() {
  if (gui) velmor::EngineHost::Get().RedrawGUI(*gui);
  return 0;
}
int VelmorGraphicsEngine::GUIInitialize() {
  return 0;
}
// This and the GUI calls below go straight to the host and do not consult gui.
std::shared_ptr<qnGUIEvent> VelmorGraphicsEngine::GUIPeekEvent() {
  return velmor::EngineHost::Get().PeekGUIEvent();
}
std::shared_ptr<qnGUIEvent> VelmorGraphicsEngine::GUIPollEvent() {
  return velmor::EngineHost::Get().PopGUIEvent();
}
std::shared_ptr<qnGUIFont> VelmorGraphicsEngine::GUILoadFont(const std::string& glyphFile,
                                                             const std::string& textureFile,
                                                             const std::string& fontName) {
  return velmor::EngineHost::Get().LoadGUIFont(glyphFile, textureFile, fontName);
}
std::shared_ptr<qnGUIFont> VelmorGraphicsEngine::GUICreateFont(const std::string& typeface,
                                                               const std::string& name, int size,
                                                               int bold, int underline, int italic,
                                                               int antialias) {
  return velmor::EngineHost::Get().CreateGUIFont(typeface, name, size, bold, underline, italic,
                                                 antialias);
}

// Text is dropped when there is no engine, that is before start-up and after ReleaseAll; the
// result is 0 either way.
int VelmorGraphicsEngine::AddToLog(const std::string& text) {
  if (TVEngine) TVEngine->AddToLog(text);
  return 0;
}
