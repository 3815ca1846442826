/*
 * Keeps the process's one device model and answers whether a sample count or surface format is in
 * its lists, with the platform state reset putting the defaults back through ResetDevice.
 */
#include "platform/gfx/core/Device.h"

#include <algorithm>

#include "platform/os/PlatformState.h"

namespace platform::gfx {

DeviceModel& Device() {
  static DeviceModel device;
  return device;
}

void ConfigureDevice(const DeviceModel& model) {
  Device() = model;
}

void ResetDevice() {
  // Assigns into the same object, so references taken earlier from Device() stay valid and see the
  // defaults.
  Device() = DeviceModel{};
}

namespace {
const os::PlatformStateReset kDeviceState("gfx/device", &ResetDevice);
}  // namespace

int AntialiasingSupport(const DeviceModel& device, int samples, int windowed) {
  const std::vector<int>& list =
      windowed ? device.antialiasingWindowed : device.antialiasingFullscreen;
  if (samples <= 1) return 1;  // no multisampling is always possible
  return std::find(list.begin(), list.end(), samples) != list.end() ? 1 : 0;
}

int RenderSurfaceFormatSupport(const DeviceModel& device, int format) {
  if (device.renderSurfaceFormats.empty()) return 1;
  const auto& f = device.renderSurfaceFormats;
  return std::find(f.begin(), f.end(), format) != f.end() ? 1 : 0;
}

}  // namespace platform::gfx
