/*
 * Runs the life cycle of engine objects around two function-local states, the hooks and the log.
 * CreateEngine makes an engine with its camera and viewport; a device start then sizes that
 * viewport, tells the window layer the mode and calls the device-start hook, and EndFrame keeps
 * the timing. Path lookup and angle conversion go through the engine that CurrentEngine finds and
 * have a fallback for when there is none. Log lines added at start wait in memory until SetFile
 * opens a file and writes them first.
 */
#include "platform/gfx/core/Engine.h"

#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/MemorySources.h"
#include "platform/os/Clock.h"
#include "platform/os/FileReplace.h"
#include "platform/os/PlatformState.h"
#include "platform/os/Window.h"

namespace platform::gfx {

ObjectTable<EngineObject>& EngineTable() {
  static auto* table =
      new ObjectTable<EngineObject>(ObjectKind::Engine);  // lives until the process ends
  return *table;
}

int CurrentEngineId() {
  return EngineTable().LastId();
}

EngineObject* CurrentEngine() {
  return EngineTable().Find(CurrentEngineId());
}

int CreateEngine() {
  auto engine = std::make_unique<EngineObject>();
  engine->startSeconds = engine->lastFrameSeconds = engine->fpsWindowStart = os::Clock::Seconds();
  auto camera = std::make_unique<CameraObject>();
  // The camera and viewport come first, so the engine enters its table with their identities
  // already set; each also carries its own identity as index.
  engine->mainCameraId = CameraTable().Add(std::move(camera), "DefaultCamera");
  CameraTable().Find(engine->mainCameraId)->index = engine->mainCameraId;
  auto viewport = std::make_unique<ViewportObject>();
  viewport->cameraId = engine->mainCameraId;
  engine->mainViewportId = ViewportTable().Add(std::move(viewport), "MainViewport");
  ViewportTable().Find(engine->mainViewportId)->index = engine->mainViewportId;
  engine->currentViewportId = engine->mainViewportId;
  return EngineTable().Add(std::move(engine));
}

bool DestroyEngine(int id) {
  EngineObject* e = EngineTable().Find(id);
  if (!e) return false;
  // The identities are read from the engine here, so these two must go while its own table entry
  // still exists.
  CameraTable().Destroy(e->mainCameraId);
  ViewportTable().Destroy(e->mainViewportId);
  return EngineTable().Destroy(id);
}

namespace {

void DeviceStarted(EngineObject& e);

void SizeMainViewport(EngineObject& e) {
  if (ViewportObject* v = ViewportTable().Find(e.mainViewportId)) {
    v->x = 0, v->y = 0, v->width = e.width, v->height = e.height;
    v->windowHandle = e.windowHandle;
  }
}

}  // namespace

int InitWindowed(EngineObject& e, int windowHandle) {
  int w = 0, h = 0;
  // A missing window ends the start before any field changes, so the engine keeps the state it
  // had.
  if (!os::GetClientSize(windowHandle, w, h)) return 0;
  e.windowHandle = windowHandle;
  e.fullscreen = 0;
  e.width = w, e.height = h;
  // Must be set before ApplyDisplayMode, which returns at once for an engine that is not
  // initialized.
  e.initialized = 1;
  SizeMainViewport(e);
  ApplyDisplayMode(e);
  DeviceStarted(e);
  return 1;
}

int InitFullScreen(EngineObject& e, int width, int height, int bpp, int windowHandle) {
  if (width <= 0 || height <= 0) return 0;
  e.windowHandle = windowHandle;
  e.fullscreen = 1;
  e.width = width, e.height = height, e.bpp = bpp;
  e.initialized = 1;
  SizeMainViewport(e);
  ApplyDisplayMode(e);
  // Comes last, so the hook finds the handle, size and viewport already filled in.
  DeviceStarted(e);
  return 1;
}

void ApplyDisplayMode(const EngineObject& e) {
  if (!e.initialized) return;
  os::CurrentWindowBackend().DisplayModeChanged(e.windowHandle, e.fullscreen != 0, e.width,
                                                e.height, e.vsync != 0);
}

void EndFrame(EngineObject& e) {
  double now = os::Clock::Seconds();
  e.lastFrameMs = static_cast<float>((now - e.lastFrameSeconds) * 1000.0);
  e.lastFrameSeconds = now;
  ++e.frameCount;
  ++e.fpsWindowFrames;
  if (now - e.fpsWindowStart >= 1.0) {
    // The rate is a rounded average over at least one second: 61 frames in 1.02 seconds give 59.8,
    // plus 0.5 cut to 60.
    e.fps = static_cast<int>(e.fpsWindowFrames / (now - e.fpsWindowStart) + 0.5);
    e.fpsWindowStart = now;
    e.fpsWindowFrames = 0;
  }
}

namespace {

struct Listeners {
  std::vector<std::function<void(EngineObject&)>> clear, present;
  std::function<bool(const std::string&, int)> screenshot;
  std::function<void(EngineObject&)> deviceStart;
};

Listeners& Hooks() {
  static Listeners hooks;
  return hooks;
}

void DeviceStarted(EngineObject& e) {
  if (Hooks().deviceStart) Hooks().deviceStart(e);
}

// Clears only the device-start hook; the clear and present listeners and the screenshot handler
// stay registered.
const os::PlatformStateReset kDeviceStartState("gfx/device-start",
                                               [] { Hooks().deviceStart = nullptr; });

}  // namespace

void AddClearListener(std::function<void(EngineObject&)> listener) {
  Hooks().clear.push_back(std::move(listener));
}

void AddPresentListener(std::function<void(EngineObject&)> listener) {
  Hooks().present.push_back(std::move(listener));
}

void NotifyClear(EngineObject& engine) {
  // A listener must not add another clear listener from here, since growing the vector would
  // invalidate the running loop.
  for (auto& f : Hooks().clear) f(engine);
}

void NotifyPresent(EngineObject& engine) {
  for (auto& f : Hooks().present) f(engine);
}

void SetDeviceStartHandler(std::function<void(EngineObject&)> handler) {
  Hooks().deviceStart = std::move(handler);
}

void SetScreenshotHandler(std::function<bool(const std::string&, int)> handler) {
  Hooks().screenshot = std::move(handler);
}

bool TakeScreenshot(const std::string& path, int format) {
  return Hooks().screenshot ? Hooks().screenshot(NormalizeSlashes(path), format) : false;
}

std::string ResolveEnginePath(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (SourceExists(p)) return p;
  if (EngineObject* e = CurrentEngine()) {
    for (const std::string& dir : e->searchDirectories) {
      std::string d = NormalizeSlashes(dir);
      // An empty directory gets no slash, since a leading "/" would turn a relative path into one
      // from the root.
      if (!d.empty() && d.back() != '/') d += '/';
      if (SourceExists(d + p)) return d + p;
    }
  }
  return p;
}

float ToRadians(float a) {
  EngineObject* e = CurrentEngine();
  // Without an engine the angle counts as degrees, the same as a new engine's default, so 180
  // gives about 3.14.
  return (!e || e->angleSystem == kAngleDegree) ? DegToRad(a) : a;
}

float FromRadians(float r) {
  EngineObject* e = CurrentEngine();
  return (!e || e->angleSystem == kAngleDegree) ? RadToDeg(r) : r;
}

namespace {

struct LogState {
  std::string path;
  std::ofstream out;
  std::vector<std::string> waiting;
};

LogState& Log() {
  static LogState log;
  return log;
}

}  // namespace

bool EngineLog::SetFile(const std::string& path) {
  LogState& l = Log();
  l.out.close();
  l.path = NormalizeSlashes(path);
  l.out.clear();
  // A fresh file takes the name first, so a link left under it is replaced rather than written
  // through.
  const int fd = os::CreateFreshFile(l.path);
  // On failure the waiting lines are kept for the next SetFile, though Path already gives the new
  // name.
  if (fd < 0) return false;
  ::close(fd);
  // Binary mode keeps each CR LF as written.
  l.out.open(l.path, std::ios::binary | std::ios::trunc);
  if (!l.out) return false;
  for (const auto& line : l.waiting) l.out << line << "\r\n";
  l.waiting.clear();
  l.out.flush();
  return true;
}

void EngineLog::AddAtStart(const std::string& text) {
  LogState& l = Log();
  if (l.out.is_open())
    Add(text);
  else
    l.waiting.push_back(text);
}

void EngineLog::Add(const std::string& text) {
  LogState& l = Log();
  if (!l.out.is_open()) return;
  l.out << text << "\r\n";
  l.out.flush();
}

const std::string& EngineLog::Path() {
  return Log().path;
}

void EngineLog::Close() {
  LogState& l = Log();
  l.out.close();
  l.path.clear();
  // Lines still waiting go too, so none of them opens a log that is set after the reset.
  l.waiting.clear();
}

namespace {
const os::PlatformStateReset kEngineLogState("gfx/engine-log", &EngineLog::Close);
}  // namespace

}  // namespace platform::gfx
