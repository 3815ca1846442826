#include "platform/gfx/core/Display.h"

#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Input.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/gl/GlRenderer.h"
#include "platform/os/SdlWindow.h"
#include "platform/os/Window.h"

namespace platform::gfx {
namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The device's surface-format code of a pixel depth; 0 for depths the engine has no code for.
int FormatOfDepth(int bitsPerPixel) {
  if (bitsPerPixel == 24 || bitsPerPixel == 32) return 22;
  if (bitsPerPixel == 16) return 23;
  return 0;
}

void Report(const std::string& line, std::ostream& err) {
  err << line << "\n";
  err.flush();
  EngineLog::AddAtStart(line);
}

// Puts the OpenGL renderer on the window the engine started on. The first device start decides:
// a second engine, or a device started again on the same window, keeps the renderer in place.
void StartRendererOn(EngineObject& engine, std::ostream& err) {
  if (!os::SdlWindowsActive() || !NullRendererActive()) return;
  const int hwnd = engine.windowHandle;
  std::string error;
  if (!os::CreateGlContext(hwnd, &error)) {
    FallBackToHeadless("no OpenGL context: " + error, err);
    return;
  }
  GlContext context{[hwnd] { return os::MakeGlCurrent(hwnd); }, [hwnd] { os::SwapWindow(hwnd); },
                    [hwnd](int& width, int& height) { os::DrawableSize(hwnd, width, height); }};
  if (!UseOpenGlRenderer(std::move(context))) {
    // The renderer said why on both; a window that would only ever stay black goes too.
    FallBackToHeadless("the OpenGL renderer did not start", err);
    return;
  }
  EngineLog::AddAtStart("Renderer: " + ActiveRenderer().Name() + " on " + Device().adapterName);
}

}  // namespace

bool DisplayPresent() {
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

DisplayLayer StartDisplay(bool headlessSwitch, std::ostream& err) {
  if (headlessSwitch || !DisplayPresent()) return DisplayLayer::Headless;
  std::string error;
  auto feed = [](const os::Message& m) { InputState::Instance().FeedWindowMessage(m); };
  if (!os::StartSdlWindows(feed, error)) {
    Report("No window (" + error + "); running headless.", err);
    return DisplayLayer::Headless;
  }
  DescribeDeviceFromDisplay();
  SetDeviceStartHandler([&err](EngineObject& engine) { StartRendererOn(engine, err); });
  EngineLog::AddAtStart("Window layer: SDL " + os::SdlVideoDriver() + " on display " +
                        os::SdlDisplayName());
  return DisplayLayer::Window;
}

void FallBackToHeadless(const std::string& reason, std::ostream& err) {
  if (os::IsHeadless()) return;
  SetRenderer(nullptr);  // its context goes with the window layer
  SetDeviceStartHandler(nullptr);
  os::SetWindowBackend(nullptr);
  Report("No window (" + reason + "); running headless.", err);
}

void DescribeDeviceFromDisplay() {
  if (!os::SdlWindowsActive()) return;
  DeviceModel& device = Device();
  std::vector<DisplayMode> modes;
  for (const auto& m : os::SdlDisplayModes()) {
    DisplayMode mode{m.width, m.height, FormatOfDepth(m.bitsPerPixel)};
    if (mode.format == 0) continue;
    bool known = false;
    for (const auto& k : modes) known = known || k == mode;
    if (!known) modes.push_back(mode);
  }
  os::SdlDisplayMode desktop;
  if (os::SdlDesktopMode(desktop) && FormatOfDepth(desktop.bitsPerPixel) != 0) {
    DisplayMode current{desktop.width, desktop.height, FormatOfDepth(desktop.bitsPerPixel)};
    device.currentDisplayMode = current;
    bool listed = false;
    for (const auto& k : modes) listed = listed || k == current;
    if (!listed) modes.push_back(current);
  }
  if (!modes.empty()) device.displayModes = modes;
  const std::string name = os::SdlDisplayName();
  if (!name.empty()) device.adapterName = name;
  device.driverName = "SDL " + os::SdlVideoDriver();

  // The adapter's own facts, where its OpenGL driver can be asked.
  os::GlFacts gl;
  std::string error;
  if (!os::ProbeGlFacts(gl, error)) {
    EngineLog::AddAtStart("No OpenGL facts of the adapter (" + error + ")");
    return;
  }
  if (!gl.renderer.empty()) device.adapterName = gl.renderer;
  device.driverName += ", " + gl.vendor + " OpenGL " + gl.version;
  if (gl.maxTextureSize > 0) device.maxTextureWidth = device.maxTextureHeight = gl.maxTextureSize;
  std::vector<int> samples;
  for (int n : {2, 4, 8})
    if (n <= gl.maxSamples) samples.push_back(n);
  device.antialiasingWindowed = samples;
  device.antialiasingFullscreen = samples;
}

}  // namespace platform::gfx
