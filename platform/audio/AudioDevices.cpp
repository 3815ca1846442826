// The library and its device: initialisation, the device list, master volume, the listener
// and the 3D factors.

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <vector>

namespace platform::audio {
namespace detail {

// Never destroyed: an output thread may still mix while static objects go away at exit.
State& S() {
  static State* s = new State;
  return *s;
}

// A test list takes the place of the system's. Otherwise the system is asked once and the answer
// kept, so devices that appear later are not seen. The same call fills systemDefault.
const std::vector<std::string>& DeviceNames(State& s) {
  if (s.testDevices) return s.testNames;
  if (!s.systemListed) {
    s.systemNames = detail::EnumerateOutputDevices(&s.systemDefault);
    s.systemListed = true;
  }
  return s.systemNames;
}

// Answers a device number, which is the index in the list plus one because 0 stands for "No
// sound"; -1 means the list is empty. DeviceNames has to run first, since it sets systemDefault.
int DefaultDevice(State& s) {
  const auto& names = DeviceNames(s);
  if (names.empty()) return -1;
  if (!s.testDevices) {
    auto it = std::find(names.begin(), names.end(), s.systemDefault);
    if (it != names.end()) return static_cast<int>(it - names.begin()) + 1;
  }
  // Test devices, or a default name that is not in the list, fall back to the first device.
  return 1;
}

}  // namespace detail

using namespace detail;

int Init(int device, std::uint32_t freq, std::uint32_t flags, std::intptr_t, const void*) {
  State& s = S();
  Lock lock(s.mu);
  // Each attempt is logged, failed ones too. freq is captured by reference, so a request of 0
  // appears as 44100 once the line that replaces it has run; device stays as the caller gave it.
  auto result = [&](int error) {
    s.initLog.push_back({device, freq, flags, error});
    lastError = error;
    return error == kOk ? 1 : 0;
  };
  if (s.initialised) return result(kErrorAlready);
  // The hook and then the failures table can refuse the call before any device is looked up; a
  // table entry of 0 lets it go on.
  if (s.hook) {
    if (int e = s.hook(device, freq, flags)) return result(e);
  }
  if (auto it = s.failures.find(device); it != s.failures.end() && it->second != 0) {
    return result(it->second);
  }
  const auto& names = DeviceNames(s);
  int dev = device == -1 ? DefaultDevice(s) : device;
  // Also catches the -1 that DefaultDevice gives for an empty list. With two names, 0, 1 and 2 are
  // valid.
  if (dev < 0 || dev > static_cast<int>(names.size())) return result(kErrorDevice);
  if (freq == 0) freq = 44100;
  if (freq < kMinOutputRate || freq > kMaxOutputRate) return result(kErrorFormat);
  // Device 0 and test devices get no output, and mixing then happens in Update. The callback takes
  // the same lock as the public functions, so it does not mix while one of them is changing the
  // state.
  if (dev > 0 && !s.testDevices) {
    auto out = detail::OpenALOutput::Open(names[static_cast<size_t>(dev - 1)], freq,
                                          [&s](float* buf, int frames) {
                                            Lock l(s.mu);
                                            MixLocked(s, buf, frames);
                                          });
    // Returns before initialised is set, so Init can be tried again with another device.
    if (!out) return result(kErrorDevice);
    s.output = std::move(out);
  }
  s.initialised = true;
  s.device = dev;
  s.freq = freq;
  s.initFlags = flags;
  s.paused = false;
  return result(kOk);
}

// Drops channels, samples and the output. Master volume, configuration and 3D values are left as
// they are and still hold after the next Init.
int Free() {
  State& s = S();
  std::unique_ptr<detail::OpenALOutput> output;
  {
    Lock lock(s.mu);
    if (!s.initialised) return Fail(kErrorInit, 0);
    // Moved out under the lock and destroyed after it is released: joining while holding the lock
    // would wait forever for a thread that is itself waiting to mix.
    output = std::move(s.output);
    s.channels.clear();
    s.samples.clear();
    s.initialised = false;
  }
  output.reset();  // joins the output thread, which takes the lock to mix
  return Ok(1);
}

int ErrorGetCode() {
  return lastError;
}

// Does not switch devices. It succeeds if the device asked for is the one in use; another valid
// number gives kErrorInit and an unknown one kErrorDevice.
int SetDevice(int device) {
  State& s = S();
  Lock lock(s.mu);
  int dev = device == -1 ? DefaultDevice(s) : device;
  if (dev < 0 || dev > static_cast<int>(DeviceNames(s).size())) return Fail(kErrorDevice, 0);
  if (!s.initialised || s.device != dev) return Fail(kErrorInit, 0);
  return Ok(1);
}

int GetDevice() {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, -1);
  return Ok(s.device);
}

int GetInfo(Info* info) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (!info) return Fail(kErrorIllParam, 0);
  *info = Info{};
  info->minrate = 1000;
  info->maxrate = 384000;
  // Without an output there is no buffer, so minbuf is 0. The latency is filled in just when Init
  // was given kDeviceLatency.
  info->minbuf = s.output ? static_cast<std::uint32_t>(s.output->BufferMs()) : 0;
  info->latency = (s.initFlags & kDeviceLatency) ? info->minbuf : 0;
  info->initflags = s.initFlags;
  info->speakers = 2;
  info->freq = s.freq;
  return Ok(1);
}

// Works before Init too, so a caller can list devices by counting up from 0 until the call fails.
int GetDeviceInfo(int device, DeviceInfo* info) {
  State& s = S();
  Lock lock(s.mu);
  if (!info) return Fail(kErrorIllParam, 0);
  const auto& names = DeviceNames(s);
  if (device < 0 || device > static_cast<int>(names.size())) return Fail(kErrorDevice, 0);
  std::uint32_t flags = kDeviceEnabled;
  if (s.initialised && s.device == device) flags |= kDeviceInit;
  if (device == 0) {
    info->name = s.Text("No sound");
    info->driver = s.Text("");
  } else {
    if (device == DefaultDevice(s)) flags |= kDeviceDefault;
    info->name = s.Text(names[static_cast<size_t>(device - 1)]);
    info->driver = s.Text(s.testDevices ? "null" : "openal");
  }
  // An entry in deviceFlags replaces the computed flags as a whole, including the enabled, default
  // and initialised bits.
  if (auto it = s.deviceFlags.find(device); it != s.deviceFlags.end()) flags = it->second;
  info->flags = flags;
  return Ok(1);
}

float GetVolume() {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, -1.0f);
  return Ok(s.masterVolume);
}

int SetVolume(float volume) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (volume < 0 || volume > 1) return Fail(kErrorIllParam, 0);
  s.masterVolume = volume;
  return Ok(1);
}

float GetCPU() {
  return Ok(0.0f);
}

int Pause() {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  s.paused = true;
  return Ok(1);
}

int Start() {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  s.paused = false;
  return Ok(1);
}

std::uint32_t GetVersion() {
  return Ok(0x01000000u);
}

int Update(std::uint32_t length) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (s.output) return Ok(1);  // the output thread mixes by itself
  // length is in milliseconds: 20 at 44100 Hz makes 882 frames. The product is formed in 64 bits
  // because 100000 ms at that rate already exceeds 32. The mixed stereo frames are then thrown
  // away.
  int frames = static_cast<int>(static_cast<std::uint64_t>(length) * s.freq / 1000);
  std::vector<float> scratch(static_cast<size_t>(frames) * 2);
  if (frames > 0) MixLocked(s, scratch.data(), frames);
  return Ok(1);
}

// An option that was not set reads as 0 and still counts as success, so it looks the same as one
// stored as 0.
std::uint32_t GetConfig(std::uint32_t option) {
  State& s = S();
  Lock lock(s.mu);
  auto it = s.config.find(option);
  return Ok(it == s.config.end() ? 0u : it->second);
}

int SetConfig(std::uint32_t option, std::uint32_t value) {
  State& s = S();
  Lock lock(s.mu);
  s.config[option] = value;
  return Ok(1);
}

// There is nothing to commit, as the 3D setters below store their values at once.
int Apply3D() {
  return Ok(1);
}

int GetEAXParameters(int*, float*, float*, float*) {
  return Fail(kErrorNoEAX, 0);
}
int SetEAXParameters(int, float, float, float) {
  return Fail(kErrorNoEAX, 0);
}

int Get3DFactors(float* distf, float* rollf, float* doppf) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (distf) *distf = s.distf;
  if (rollf) *rollf = s.rollf;
  if (doppf) *doppf = s.doppf;
  return Ok(1);
}

int Set3DFactors(float distf, float rollf, float doppf) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  // A value out of range leaves its own factor alone without failing the call: (0, 0.5, -1)
  // changes rollf alone and answers 1.
  if (distf > 0) s.distf = distf;
  if (rollf >= 0) s.rollf = rollf;
  if (doppf >= 0) s.doppf = doppf;
  return Ok(1);
}

int Set3DPosition(const Vector3* pos, const Vector3* vel, const Vector3* front,
                  const Vector3* top) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (pos) s.lpos = *pos;
  if (vel) s.lvel = *vel;
  // The two directions describe one orientation and are taken together; either one without the
  // other is ignored.
  if (front && top) {
    s.lfront = *front;
    s.ltop = *top;
  }
  return Ok(1);
}

int Get3DPosition(Vector3* pos, Vector3* vel, Vector3* front, Vector3* top) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
  if (pos) *pos = s.lpos;
  if (vel) *vel = s.lvel;
  if (front) *front = s.lfront;
  if (top) *top = s.ltop;
  return Ok(1);
}

// ---------------------------------------------------------------- recording

}  // namespace platform::audio
