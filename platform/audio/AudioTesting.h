#pragma once
// Inspection and scripting of the audio library for tests: a fixed list of silent devices in place
// of the machine's, scripted initialisation failures, hand-driven mixing and a look at channels.
// Nothing here is used by the game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio::testing {

// Replaces the machine's output devices with `names` (devices 1 .. N, driver "null"); none of them
// opens a real output, so mixing happens only through Render or Update. Frees the library first
// and clears every scripted failure.
void UseTestDevices(std::vector<std::string> names = {"Test Output"});
// Back to the machine's devices through OpenAL (the default state).
void UseSystemDevices();

// Makes every Init of `device` (-1 for the default request) fail with `error`; 0 removes it.
void FailDevice(int device, int error);
// A hook asked before every Init: a non-zero answer fails the call with that error code.
void SetInitHook(std::function<int(int device, std::uint32_t freq, std::uint32_t flags)> hook);
void ClearFailures();
// Makes GetDeviceInfo report `flags` for the device (0: a device the library lists but reports
// nothing for); a negative value removes the override.
void SetDeviceFlags(int device, int flags);

struct InitAttempt {
  int device;
  std::uint32_t freq;
  std::uint32_t flags;
  int error;  // 0 when it succeeded
};
// Every Init since the last ClearInitLog, in order.
std::vector<InitAttempt> InitLog();
void ClearInitLog();

// Mixes `frames` stereo frames at the device's rate now and answers them interleaved (left, right).
// Only while no output thread runs (test devices and the no-sound device).
std::vector<float> Render(int frames);

struct ChannelState {
  bool exists = false;
  int active = 0;       // as ChannelIsActive
  double position = 0;  // source frames since the start of the current pass
  int loops = 0;        // how often a looping channel wrapped to its start
  float volume = 0;
  Vector3 position3D{};
  int mode3D = 0;
  bool is3D = false;
  Handle sample = 0;  // the sample a sample channel plays, else 0
};
ChannelState GetChannelState(Handle channel);

// The listener as last set by Set3DPosition.
Vector3 ListenerPosition();
Vector3 ListenerFront();
Vector3 ListenerTop();

// Replaces the machine's capture devices with `names` (recording devices 0 .. N-1); their sound is
// what PushRecordedSound hands in. Frees the recording device first.
void UseTestRecordDevices(std::vector<std::string> names = {"Test Microphone"});
// Back to the machine's capture devices through OpenAL (the default state).
void UseSystemRecordDevices();
// Hands 16-bit frames (interleaved by the recording's channel count) to the recording's procedure
// now, as a capture device would; false when no recording takes them any more.
bool PushRecordedSound(const std::vector<std::int16_t>& pcm);

// Number of live samples and streams (not channels) on the initialised device.
int SampleCount();
int StreamCount();

}  // namespace platform::audio::testing
