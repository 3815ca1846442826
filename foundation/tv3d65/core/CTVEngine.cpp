/*
 * Drives an engine object held in gfx::EngineTable(): device start-up, frames, viewports, cameras
 * and settings. Each member that needs the engine finds it again by handle and does nothing, or
 * returns a neutral value, when it is gone. One of the Init calls has to succeed before Clear and
 * RenderToScreen report 1, and ReleaseAll ends that state. The engine names its viewport by id and
 * the viewport names its camera by id, so these ids are checked before use. Most setters return 0
 * whether or not they changed something.
 */
#include "foundation/tv3d65/core/CTVEngine.h"

#include <algorithm>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/os/Clock.h"
#include "platform/os/Cursor.h"
#include "platform/os/Window.h"

namespace gfx = platform::gfx;

namespace {
gfx::EngineObject* Eng(TVHandle h) {
  return gfx::EngineTable().Find(h);
}
}  // namespace

int CTVEngine::Internal_DestroyBM(TVHandle handle) {
  gfx::DestroyEngine(handle);
  return 0;
}

// The handle and the destroy function are set together, so that releasing this wrapper goes
// through gfx::DestroyEngine and not a plain table removal.
std::shared_ptr<CTVEngine> CTVEngine::Create() {
  auto w = std::make_shared<CTVEngine>();
  w->WrapperHandle = gfx::CreateEngine();
  w->Internal_Destroy = &CTVEngine::Internal_DestroyBM;
  return w;
}

int CTVEngine::Init3DWindowed(int windowHandle, int) {
  auto* e = Eng(WrapperHandle);
  if (!e) return 0;
  int ok = gfx::InitWindowed(*e, windowHandle);
  gfx::EngineLog::Add(ok ? "Device created (windowed)" : "Device creation failed: no such window");
  return ok;
}

int CTVEngine::Init3DFullScreen(int width, int height, int bpp, int, int vsync, int, float,
                                int windowHandle) {
  auto* e = Eng(WrapperHandle);
  if (!e) return 0;
  int ok = gfx::InitFullScreen(*e, width, height, bpp, windowHandle);
  if (ok) {
    // ApplyDisplayMode receives only the engine, so vsync must be stored before the call. A failed
    // start leaves the earlier vsync setting as it was.
    e->vsync = vsync;
    gfx::ApplyDisplayMode(*e);
  }
  gfx::EngineLog::Add(ok ? "Device created (full screen)" : "Device creation failed: bad mode");
  return ok;
}

int CTVEngine::RenderToScreen() {
  auto* e = Eng(WrapperHandle);
  if (!e || !e->initialized) return 0;
  gfx::NotifyPresent(*e);
  gfx::EndFrame(*e);
  return 1;
}

int CTVEngine::Clear(int) {
  auto* e = Eng(WrapperHandle);
  if (!e || !e->initialized) return 0;
  // Counts only clears made while the device is up; calls before start-up return earlier and leave
  // the counter alone.
  ++e->clearCount;
  gfx::NotifyClear(*e);
  return 1;
}

int CTVEngine::GetFPS() {
  auto* e = Eng(WrapperHandle);
  return e ? e->fps : 0;
}

int CTVEngine::AddToLog(const std::string& text) {
  gfx::EngineLog::Add(text);
  return 0;
}

int CTVEngine::SetViewport(const std::shared_ptr<CTVViewport>& viewport) {
  auto* e = Eng(WrapperHandle);
  // A null or destroyed viewport is ignored and the current one stays in use. The return value is
  // 0 in both cases.
  if (e && viewport && gfx::ViewportTable().Contains(viewport->WrapperHandle))
    e->currentViewportId = viewport->WrapperHandle;
  return 0;
}

std::shared_ptr<CTVViewport> CTVEngine::GetViewport() {
  auto* e = Eng(WrapperHandle);
  // The stored id can outlive its viewport, so it is checked before it is wrapped.
  int id = e && gfx::ViewportTable().Contains(e->currentViewportId) ? e->currentViewportId : 0;
  return WrapEngineHandle<CTVViewport>(id);
}

std::shared_ptr<CTVViewport> CTVEngine::CreateViewport(int windowHandle, const std::string& name) {
  auto v = std::make_unique<gfx::ViewportObject>();
  v->windowHandle = windowHandle;
  // Without a client size for the window, the viewport takes the engine's size: on an 800 by 600
  // engine it becomes 800 by 600.
  if (!platform::os::GetClientSize(windowHandle, v->width, v->height))
    if (auto* e = Eng(WrapperHandle)) v->width = e->width, v->height = e->height;
  // A new viewport starts on the engine's main camera, not on the camera of the viewport in use.
  // SetCamera can change it later.
  if (auto* e = Eng(WrapperHandle)) v->cameraId = e->mainCameraId;
  // Add takes over the object and leaves v empty, so the index has to be written through Find.
  int id = gfx::ViewportTable().Add(std::move(v), name);
  gfx::ViewportTable().Find(id)->index = id;
  return WrapEngineHandle<CTVViewport>(id);
}

std::shared_ptr<CTVCamera> CTVEngine::GetCamera() {
  auto* e = Eng(WrapperHandle);
  // Goes from engine to current viewport to that viewport's camera; a break at any step gives
  // handle 0.
  gfx::ViewportObject* v = e ? gfx::ViewportTable().Find(e->currentViewportId) : nullptr;
  return WrapEngineHandle<CTVCamera>(v && gfx::CameraTable().Contains(v->cameraId) ? v->cameraId
                                                                                   : 0);
}

int CTVEngine::SetCamera(const std::shared_ptr<CTVCamera>& camera) {
  auto* e = Eng(WrapperHandle);
  if (!e || !camera || !gfx::CameraTable().Contains(camera->WrapperHandle)) return 0;
  // Changes the camera of the current viewport only. The engine's mainCameraId stays the same, so
  // viewports created later still start on the main camera.
  if (auto* v = gfx::ViewportTable().Find(e->currentViewportId))
    v->cameraId = camera->WrapperHandle;
  return 0;
}

float CTVEngine::TimeElapsed() {
  auto* e = Eng(WrapperHandle);
  return e ? e->lastFrameMs : 0.0f;
}

float CTVEngine::AccurateTimeElapsed() {
  return TimeElapsed();
}

int CTVEngine::SetSearchDirectory(const std::string& directory) {
  // Replaces the whole list with this one entry; AddSearchDirectory extends it instead.
  if (auto* e = Eng(WrapperHandle)) e->searchDirectories = {directory};
  return 0;
}

int CTVEngine::TickCount() {
  auto* e = Eng(WrapperHandle);
  // The clock counts in seconds: started at 10.0 and read at 12.5, this gives 2500.
  return e ? static_cast<int>((platform::os::Clock::Seconds() - e->startSeconds) * 1000.0) : 0;
}

int CTVEngine::GetVideoMode(int& width, int& height, int& bpp) {
  // Without an engine the three references keep the caller's values, so set them beforehand.
  if (auto* e = Eng(WrapperHandle)) width = e->width, height = e->height, bpp = e->bpp;
  return 0;
}

int CTVEngine::SetAngleSystem(int angleSystem) {
  // Any value other than kAngleRadian is stored as degrees, so the engine only ever receives one
  // of the two constants here.
  if (auto* e = Eng(WrapperHandle))
    e->angleSystem = angleSystem == gfx::kAngleRadian ? gfx::kAngleRadian : gfx::kAngleDegree;
  return 0;
}

int CTVEngine::DisplayFPS(int enable) {
  if (auto* e = Eng(WrapperHandle)) e->displayFPS = enable;
  return 0;
}

int CTVEngine::Screenshot(const std::string& file, int format) {
  if (auto* e = Eng(WrapperHandle)) {
    // Recorded before the attempt, so the list also names files that could not be written.
    e->screenshots.push_back(file);
    if (!gfx::TakeScreenshot(file, format)) gfx::EngineLog::Add("Screenshot not written: " + file);
  }
  return 0;
}

int CTVEngine::SwitchFullscreen(int width, int height, int bpp, int, int vsync) {
  auto* e = Eng(WrapperHandle);
  if (!e) return 0;
  // Reuses the engine's present window, as the caller passes none. The result is returned without
  // a log entry, unlike in Init3DFullScreen.
  int ok = gfx::InitFullScreen(*e, width, height, bpp, e->windowHandle);
  if (ok) {
    e->vsync = vsync;
    gfx::ApplyDisplayMode(*e);
  }
  return ok;
}

int CTVEngine::SwitchWindowed(int windowHandle) {
  auto* e = Eng(WrapperHandle);
  if (!e) return 0;
  // 0 keeps the window the device already uses (the graphics engine passes 0).
  return gfx::InitWindowed(*e, windowHandle != 0 ? windowHandle : e->windowHandle);
}

int CTVEngine::ResizeDevice() {
  auto* e = Eng(WrapperHandle);
  if (!e || !e->initialized) return 0;
  // Full screen was given an explicit size, so there is nothing to take from the window. In
  // windowed mode InitWindowed runs again on the same window and picks up its new client size.
  if (e->fullscreen) return 1;
  return gfx::InitWindowed(*e, e->windowHandle);
}

int CTVEngine::SetDebugFile(const std::string& file) {
  gfx::EngineLog::SetFile(file);
  return 0;
}

int CTVEngine::SetDebugMode(int a, int b, int c, int d) {
  if (auto* e = Eng(WrapperHandle))
    e->debugMode[0] = a, e->debugMode[1] = b, e->debugMode[2] = c, e->debugMode[3] = d;
  return 0;
}

int CTVEngine::SetFPUPrecision(int enable) {
  if (auto* e = Eng(WrapperHandle)) e->fpuPrecision = enable;
  return 0;
}

int CTVEngine::ShowWinCursor(int show) {
  if (auto* e = Eng(WrapperHandle)) e->showCursor = show;
  return 0;
}

int CTVEngine::SetVSync(int enable) {
  if (auto* e = Eng(WrapperHandle)) {
    e->vsync = enable;
    gfx::ApplyDisplayMode(*e);
  }
  return 0;
}

int CTVEngine::SetAntialiasing(int enable, int samples) {
  if (auto* e = Eng(WrapperHandle)) {
    bool windowed = !e->fullscreen;
    // Support is asked for the mode the engine is in now; a later switch between windowed and full
    // screen does not repeat this test.
    if (enable && gfx::AntialiasingSupport(gfx::Device(), samples, windowed ? 1 : 0)) {
      e->antialiasing = 1, e->antialiasingSamples = samples;
    } else {
      // A refused request turns anti-aliasing off and does not keep the former sample count. Only
      // a refusal is logged, not a plain switch-off.
      if (enable)
        gfx::EngineLog::Add("Anti-aliasing not supported: " + std::to_string(samples) + " samples");
      e->antialiasing = 0, e->antialiasingSamples = 0;
    }
  }
  return 0;
}

int CTVEngine::ReleaseAll() {
  // Empties the shared tables of the whole process, not just objects made through this engine.
  // Wrappers still held by callers keep their ids but no longer find an object.
  for (int k = 0; k < static_cast<int>(gfx::ObjectKind::Count); ++k) {
    auto kind = static_cast<gfx::ObjectKind>(k);
    // The engine table must survive, because the engine is looked up again after the loop to mark
    // its device as down.
    if (kind == gfx::ObjectKind::Engine) continue;
    if (gfx::ObjectTableBase* t = gfx::TableOf(kind)) t->Clear();
  }
  if (auto* e = Eng(WrapperHandle)) e->initialized = 0;
  return 0;
}

int CTVEngine::AllowMultithreading(int enable) {
  if (auto* e = Eng(WrapperHandle)) e->multithreading = enable;
  return 0;
}

int CTVEngine::RenderToOtherHWND(int windowHandle) {
  auto* e = Eng(WrapperHandle);
  return e && e->initialized && platform::os::IsNativeWindow(windowHandle) ? 1 : 0;
}

int CTVEngine::EnableProfiler(int enable, int) {
  if (auto* e = Eng(WrapperHandle)) e->profiler = enable;
  return 0;
}

int CTVEngine::EnableSmoothTime(int enable, int frames) {
  if (auto* e = Eng(WrapperHandle)) e->smoothTime = enable, e->smoothTimeFrames = frames;
  return 0;
}

int CTVEngine::SetInternalShaderVersion(int version) {
  if (auto* e = Eng(WrapperHandle)) e->internalShaderVersion = version;
  return 0;
}

int CTVEngine::SetEffectCompileMode(int mode) {
  if (auto* e = Eng(WrapperHandle)) e->effectCompileMode = mode;
  return 0;
}

int CTVEngine::SetWindowTitle(const std::string& title) {
  if (auto* e = Eng(WrapperHandle)) {
    e->windowTitle = title;
    platform::os::SetWindowTitle(e->windowHandle, title);
  }
  return 0;
}

int CTVEngine::ClearSearchDirectories() {
  if (auto* e = Eng(WrapperHandle)) e->searchDirectories.clear();
  return 0;
}

int CTVEngine::RemoveSearchDirectory(const std::string& directory) {
  // Removes every equal entry. The comparison is on exact text, so "data/" does not remove "data".
  if (auto* e = Eng(WrapperHandle)) std::erase(e->searchDirectories, directory);
  return 0;
}

int CTVEngine::AddSearchDirectory(const std::string& directory) {
  auto* e = Eng(WrapperHandle);
  // A directory already listed is not added again and keeps its place in the order.
  if (e && std::find(e->searchDirectories.begin(), e->searchDirectories.end(), directory) ==
               e->searchDirectories.end())
    e->searchDirectories.push_back(directory);
  return 0;
}

int CTVEngine::SetREFMode(int enable) {
  if (auto* e = Eng(WrapperHandle)) e->refMode = enable;
  return 0;
}

int CTVEngine::ClearDepthBuffer() {
  return 0;
}

std::string CTVEngine::GetShaderProfile() {
  return gfx::Device().shaderProfile;
}
