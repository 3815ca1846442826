// Display modes, anti-aliasing and texture filtering of the running device.

#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorEngineCaps.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/graphics/VelmorSupportedDisplayMode.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/core/CTVWindow.h"

// Switches the device between windowed and fullscreen and answers menu-style questions about
// display modes, filtering and anti-aliasing. The four resolution methods store the new size in
// the shared g fields first, then change the window or device, then tell the host's GUI, and call
// EnableUniversalMonitorSupport last. Without an engine or window the device step is skipped, but
// the fields and the GUI still change. The query methods read the supported mode list and the
// capability flags and leave the device alone.
int VelmorGraphicsEngine::SwitchToWindowed(int width, int height, int bpp) {
  gWidth = width;
  gHeight = height;
  gBPP = bpp;
  gWindowed = 1;
  if (TVEngine) TVEngine->SwitchWindowed(0);
  if (TVWindow) TVWindow->Resize(width, height);
  if (TVEngine) TVEngine->ResizeDevice();
  velmor::EngineHost::Get().ChangeGUIResolution(width, height, bpp, 1);
  EnableUniversalMonitorSupport();
  return 0;
}

int VelmorGraphicsEngine::SwitchToFullscreen(int width, int height, int bpp) {
  gWidth = width;
  gHeight = height;
  gBPP = bpp;
  gWindowed = 0;
  if (TVEngine) TVEngine->SwitchFullscreen(width, height, bpp, 0, -1);
  velmor::EngineHost::Get().ChangeGUIResolution(width, height, bpp, 0);
  EnableUniversalMonitorSupport();
  return 0;
}

// Leaves gBPP and gWindowed as they are, so the stored depth is what the GUI receives. The window
// is resized before ResizeDevice because that call is given no size of its own.
int VelmorGraphicsEngine::ChangeWindowedResolution(int width, int height) {
  gWidth = width;
  gHeight = height;
  if (TVWindow) TVWindow->Resize(width, height);
  if (TVEngine) TVEngine->ResizeDevice();
  velmor::EngineHost::Get().ChangeGUIResolution(width, height, gBPP, 1);
  EnableUniversalMonitorSupport();
  return 0;
}

// Makes the same device and GUI calls as SwitchToFullscreen but does not set gWindowed, so it
// suits an engine already in fullscreen.
int VelmorGraphicsEngine::ChangeFullscreenResolution(int width, int height, int bpp) {
  gWidth = width;
  gHeight = height;
  gBPP = bpp;
  if (TVEngine) TVEngine->SwitchFullscreen(width, height, bpp, 0, -1);
  velmor::EngineHost::Get().ChangeGUIResolution(width, height, bpp, 0);
  EnableUniversalMonitorSupport();
  return 0;
}

int VelmorGraphicsEngine::CountAvailableDisplayModes() {
  return static_cast<int>(VelmorSupportedDisplayMode::List().size());
}

int VelmorGraphicsEngine::GetDisplayModeInfo(int index, int& width, int& height, int& format,
                                             std::string& text) {
  const auto& list = VelmorSupportedDisplayMode::List();
  // The return value is 0 here as well as on success, so a caller learns of a bad index only from
  // the untouched outputs.
  if (index < 0 || index >= static_cast<int>(list.size())) return 0;
  const VelmorSupportedDisplayMode& m = *list[static_cast<std::size_t>(index)];
  width = m.Width;
  height = m.Height;
  format = m.Format;
  text = std::to_string(width) + "x" + std::to_string(height) + "@" + std::to_string(format);
  return 0;
}

int VelmorGraphicsEngine::GetDisplayMode() {
  const auto& list = VelmorSupportedDisplayMode::List();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The stored depth is compared with the mode's Format, so all three values must match exactly.
    // With no match the answer is 0, the same as for the first mode.
    if (list[i]->Width == gWidth && list[i]->Height == gHeight && list[i]->Format == gBPP) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

int VelmorGraphicsEngine::SetDisplayMode(int index, int& width, int& height, int& format) {
  std::string text;
  // The lookup runs on copies of the caller's values, so a bad index hands them back unchanged.
  // The device is not switched here.
  int w = width, h = height, f = format;
  GetDisplayModeInfo(index, w, h, f, text);
  width = w;
  height = h;
  format = f;
  return 0;
}

int VelmorGraphicsEngine::CountAvailableFilteringModes() {
  switch (VelmorEngineCaps::MaxAnisotropy) {
    case 0:
      return 1;
    case 2:
      return 2;
    case 4:
      return 3;
    case 8:
      return 4;
    case 16:
      return 5;
    default:
      return 0;
  }
}

std::string VelmorGraphicsEngine::GetFilteringModeInfo(int index) {
  static const char* const kNames[] = {"Bilinear",      "Trilinear",     "Anisotropic 2",
                                       "Anisotropic 4", "Anisotropic 8", "Anisotropic 16"};
  if (index < 0 || index > 5) return "";
  return kNames[index];
}

int VelmorGraphicsEngine::CountAvailableAntiAliasModes() {
  // The levels build on one another: 8x counts only when 2x and 4x are there too. With 2x and 4x
  // but no 8x the result is 3, which covers indexes 0 to 2 of GetAntiAliasModeInfo, that is 0, 2
  // and 4 samples.
  if (VelmorEngineCaps::AntiAliasing2xFullscreenSupported != 1) return 1;
  if (VelmorEngineCaps::AntiAliasing4xFullscreenSupported != 1) return 2;
  if (VelmorEngineCaps::AntiAliasing8xFullscreenSupported == 1) return 4;
  return 3;
}

int VelmorGraphicsEngine::GetAntiAliasModeInfo(int index) {
  switch (index) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 8;
    default:
      return 0;
  }
}

int VelmorGraphicsEngine::EnableVSync() {
  if (TVEngine) TVEngine->SetVSync(1);
  return 0;
}

int VelmorGraphicsEngine::DisableVSync() {
  if (TVEngine) TVEngine->SetVSync(0);
  return 0;
}

int VelmorGraphicsEngine::SetAntiAliasing(int samples) {
  // Zero samples also clears the on/off flag, so the 0 from GetAntiAliasModeInfo turns
  // anti-aliasing off.
  if (TVEngine) TVEngine->SetAntialiasing(samples != 0 ? 1 : 0, samples);
  return 0;
}

int VelmorGraphicsEngine::SetAnisotropicFiltering(int level) {
  if (TVScene) {
    // Filter 3 selects anisotropic filtering, next to 1 for bilinear and 2 for trilinear in the
    // methods below; the level is set along with it.
    TVScene->SetTextureFilter(3);
    TVScene->SetMaxAnisotropy(level);
  }
  return 0;
}

int VelmorGraphicsEngine::SetBilinearFiltering() {
  if (TVScene) TVScene->SetTextureFilter(1);
  return 0;
}

int VelmorGraphicsEngine::SetTrilinearFiltering() {
  if (TVScene) TVScene->SetTextureFilter(2);
  return 0;
}
