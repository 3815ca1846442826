/*
 * Creates one Embree device on the first call and returns that same handle afterwards, with a
 * callback that prints its errors to stderr.
 */
#include "platform/gfx/geometry/RayDevice.h"

#include <cstdio>

namespace platform::gfx {

RTCDevice RayDevice() {
  static RTCDevice device = [] {
    RTCDevice d = rtcNewDevice("threads=1");
    rtcSetDeviceErrorFunction(
        d,
        [](void*, RTCError code, const char* text) {
          std::fprintf(stderr, "ray scene error %d: %s\n", static_cast<int>(code),
                       text ? text : "");
        },
        nullptr);
    return d;
  }();
  return device;
}

}  // namespace platform::gfx
