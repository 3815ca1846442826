#pragma once
// The state behind the audio library's calls, shared by its parts: devices (AudioDevices.cpp),
// samples, streams, channels and the mixer. One recursive lock guards all of it; every call takes
// it, and so does the output thread each time it mixes.

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDecode.h"
#include "platform/audio/AudioEffects.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTesting.h"

namespace platform::audio::detail {

constexpr int kStreamBlockFrames = 2048;

struct SampleData {
  std::vector<std::int16_t> pcm;  // interleaved
  std::uint32_t chans = 1;
  std::int64_t Frames() const { return static_cast<std::int64_t>(pcm.size() / chans); }
};

struct Sample {
  std::shared_ptr<SampleData> data;
  SampleInfo info{};
};

struct Channel {
  Handle sample = 0;                 // sample channels: the sample played
  std::shared_ptr<SampleData> data;  // sample channels: its data (kept while the channel lives)
  std::unique_ptr<Decoder> decoder;  // streams
  std::string tags;                  // streams: Ogg comments, each NUL-terminated, then a NUL
  std::vector<float> block;          // streams: decoded frames not yet mixed
  size_t blockPos = 0;
  std::uint32_t flags = 0;
  std::uint32_t chans = 1;
  std::uint32_t freq = 44100;  // the source's own rate
  float volume = 1;
  float pan = 0;
  float freqAttr = 0;  // 0: the source's rate
  int state = kActiveStopped;
  bool ended = false;       // ran off its end (not looping)
  std::int64_t cursor = 0;  // sample channels: next frame to fetch
  std::int64_t played = 0;  // frames fetched in this pass
  int loops = 0;
  float a[2] = {0, 0};  // resampler: frame before and after the output instant
  float b[2] = {0, 0};
  double frac = 0;
  bool primed = false;
  Vector3 pos{}, orient{}, vel{};
  int mode3d = k3DModeNormal;
  float mindist = 1, maxdist = 10000;
  std::uint64_t startOrder = 0;
  float levelL = 0, levelR = 0;
  std::vector<Handle> links;
  std::vector<std::unique_ptr<Effect>> effects;  // highest priority first
  bool recording = false;                        // a recording channel: never mixed

  bool Is3D() const { return (flags & kSample3D) != 0; }
};

class OpenALCapture;

// The recording side (AudioRecord.cpp): its own device, apart from the output device.
struct RecordState {
  bool testDevices = false;
  std::vector<std::string> testNames;
  bool initialised = false;
  int device = -1;
  std::string name;
  float volume = 1;
  Handle channel = 0;  // the recording channel, 0 before the first RecordStart
  RecordProc proc = nullptr;
  void* user = nullptr;
  std::shared_ptr<OpenALCapture> capture;
};

struct State {
  std::recursive_mutex mu;
  bool testDevices = false;
  std::vector<std::string> testNames;
  bool systemListed = false;
  std::vector<std::string> systemNames;
  std::string systemDefault;
  std::deque<std::string> texts;  // device-information texts handed out; never freed
  const char* Text(const std::string& t) {
    for (const auto& have : texts) {
      if (have == t) return have.c_str();
    }
    texts.push_back(t);
    return texts.back().c_str();
  }
  std::map<int, int> failures;
  std::map<int, std::uint32_t> deviceFlags;
  std::function<int(int, std::uint32_t, std::uint32_t)> hook;
  std::vector<testing::InitAttempt> initLog;

  bool initialised = false;
  int device = 0;  // the initialised device's number
  std::uint32_t freq = 44100;
  std::uint32_t initFlags = 0;
  std::unique_ptr<detail::OpenALOutput> output;
  bool paused = false;
  float masterVolume = 1;
  float distf = 1, rollf = 1, doppf = 1;
  std::map<std::uint32_t, std::uint32_t> config;

  std::map<Handle, Sample> samples;
  std::map<Handle, Channel> channels;
  Handle nextHandle = 1;
  std::uint64_t playCounter = 0;
  std::vector<float> scratch;  // the mixer's per-channel signal
  RecordState record;
  Vector3 lpos{}, lvel{}, lfront{0, 0, 1}, ltop{0, 1, 0};
};

// The one state of the process (AudioDevices.cpp).
State& S();

// The error code ErrorGetCode answers on this thread.
inline thread_local int lastError = kOk;

template <class T>
T Fail(int code, T result) {
  lastError = code;
  return result;
}
template <class T>
T Ok(T result) {
  lastError = kOk;
  return result;
}

using Lock = std::unique_lock<std::recursive_mutex>;

// Devices (AudioDevices.cpp): the names of devices 1 .. N and the number of the default one (-1
// when there is none).
const std::vector<std::string>& DeviceNames(State& s);
int DefaultDevice(State& s);

inline Channel* FindChannel(State& s, Handle h) {
  auto it = s.channels.find(h);
  return it == s.channels.end() ? nullptr : &it->second;
}

inline Sample* FindSample(State& s, Handle h) {
  auto it = s.samples.find(h);
  return it == s.samples.end() ? nullptr : &it->second;
}

inline std::uint32_t BytesPerFrame(const Channel& c) {
  return c.chans * 2;
}

inline float Length(const Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline Handle NewHandle(State& s) {
  return s.nextHandle++;
}

// Mixer (AudioMixer.cpp): rewinds a channel to its start.
void Rewind(Channel& c);
// Mixes every playing channel into `frames` interleaved stereo frames; the lock must be held.
void MixLocked(State& s, float* out, int frames);

// Streams (AudioStreams.cpp): the bytes SampleLoad and StreamCreateFile read, from a file (or a
// part of one) or from memory; null with the error code set.
std::unique_ptr<ByteSource> OpenSource(int mem, const void* file, std::uint64_t offset,
                                       std::uint64_t length, int* error);

}  // namespace platform::audio::detail
