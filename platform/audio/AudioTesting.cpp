// The tests' look inside the library (AudioTesting.h).

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <vector>

#include "platform/os/PlatformState.h"

namespace platform::audio {
using namespace detail;

namespace testing {

// Besides the scripts, this resets the init log, the listener, the master volume and the 3D
// factors, so settings from one test do not reach the next.
void UseTestDevices(std::vector<std::string> names) {
  Free();
  State& s = S();
  Lock lock(s.mu);
  s.testDevices = true;
  s.testNames = std::move(names);
  s.failures.clear();
  s.deviceFlags.clear();
  s.hook = nullptr;
  s.initLog.clear();
  s.lpos = s.lvel = {};
  s.lfront = {0, 0, 1};
  s.ltop = {0, 1, 0};
  s.masterVolume = 1;
  s.distf = s.rollf = s.doppf = 1;
}

// Switches only the device source; scripted failures, flags, hook and log stay as they were.
void UseSystemDevices() {
  Free();
  State& s = S();
  Lock lock(s.mu);
  s.testDevices = false;
}

namespace {
// Nothing initialised, nothing scripted, the machine's devices: UseTestDevices frees the library
// and clears the scripts, UseSystemDevices goes back to the machine's devices.
const os::PlatformStateReset kAudioState("audio", [] {
  UseTestRecordDevices();
  UseSystemRecordDevices();
  // The order matters: UseTestDevices clears the scripts but selects the test devices, so the
  // switch back has to come after it.
  UseTestDevices();
  UseSystemDevices();
});
}  // namespace

// One code is kept per device; a later call replaces the earlier one.
void FailDevice(int device, int error) {
  State& s = S();
  Lock lock(s.mu);
  s.failures[device] = error;
}

void SetDeviceFlags(int device, int flags) {
  State& s = S();
  Lock lock(s.mu);
  // The sign is tested before the cast, since -1 would otherwise become the flag value 0xFFFFFFFF.
  if (flags < 0) {
    s.deviceFlags.erase(device);
  } else {
    s.deviceFlags[device] = static_cast<std::uint32_t>(flags);
  }
}

void SetInitHook(std::function<int(int, std::uint32_t, std::uint32_t)> hook) {
  State& s = S();
  Lock lock(s.mu);
  s.hook = std::move(hook);
}

// Drops the hook as well, but keeps the device flags and the log.
void ClearFailures() {
  State& s = S();
  Lock lock(s.mu);
  s.failures.clear();
  s.hook = nullptr;
}

std::vector<InitAttempt> InitLog() {
  State& s = S();
  Lock lock(s.mu);
  return s.initLog;
}

void ClearInitLog() {
  State& s = S();
  Lock lock(s.mu);
  s.initLog.clear();
}

std::vector<float> Render(int frames) {
  State& s = S();
  Lock lock(s.mu);
  // Refusing frames <= 0 also protects the size below, where a negative count would turn into a
  // huge unsigned one.
  if (!s.initialised || s.output || frames <= 0) return {};
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  MixLocked(s, out.data(), frames);
  return out;
}

ChannelState GetChannelState(Handle channel) {
  State& s = S();
  Lock lock(s.mu);
  ChannelState st;
  Channel* c = FindChannel(s, channel);
  if (!c) return st;
  st.exists = true;
  st.active = c->state;
  // Once primed, `played` runs two frames ahead of the position: played 10 with frac 0.25 gives
  // 8.25, and played 1 is clamped to 0 and gives 0.25.
  st.position = static_cast<double>(std::max<std::int64_t>(0, c->played - (c->primed ? 2 : 0))) +
                (c->primed ? c->frac : 0);
  st.loops = c->loops;
  st.volume = c->volume;
  st.position3D = c->pos;
  st.mode3D = c->mode3d;
  st.is3D = c->Is3D();
  st.sample = c->sample;
  return st;
}

Vector3 ListenerPosition() {
  Lock lock(S().mu);
  return S().lpos;
}
Vector3 ListenerFront() {
  Lock lock(S().mu);
  return S().lfront;
}
Vector3 ListenerTop() {
  Lock lock(S().mu);
  return S().ltop;
}

int SampleCount() {
  Lock lock(S().mu);
  return static_cast<int>(S().samples.size());
}

int StreamCount() {
  Lock lock(S().mu);
  int n = 0;
  // Streams share the map with other channels and are told apart by having a decoder.
  for (const auto& [h, c] : S().channels) n += c.decoder ? 1 : 0;
  return n;
}

}  // namespace testing

}  // namespace platform::audio
