// Recording: the machine's capture devices through OpenAL capture, or the tests' devices, whose
// sound the tests hand in. A recording is a channel of its own (stopped, paused and resumed like
// any channel, never mixed); its procedure gets 16-bit frames as they arrive and ends the
// recording by answering 0.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioState.h"

namespace platform::audio {
using namespace detail;

namespace detail {

// One capture device read by a thread of its own, which hands every block to `deliver`.
class OpenALCapture {
 public:
  using DeliverFn = std::function<bool(const std::int16_t* pcm, std::uint32_t frames)>;

  static std::unique_ptr<OpenALCapture> Open(const std::string& name, std::uint32_t freq,
                                             std::uint32_t chans, DeliverFn deliver) {
    const ALCenum format = chans == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // Half a second of room: the thread empties it every few milliseconds.
    ALCdevice* device = alcCaptureOpenDevice(name.empty() ? nullptr : name.c_str(), freq, format,
                                             static_cast<ALCsizei>(freq / 2));
    if (!device) return nullptr;
    std::unique_ptr<OpenALCapture> capture(new OpenALCapture);
    capture->device_ = device;
    capture->chans_ = chans;
    capture->deliver_ = std::move(deliver);
    alcCaptureStart(device);
    capture->thread_ = std::thread([p = capture.get()] { p->Run(); });
    return capture;
  }
  ~OpenALCapture() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    alcCaptureStop(device_);
    alcCaptureCloseDevice(device_);
  }
  OpenALCapture(const OpenALCapture&) = delete;
  OpenALCapture& operator=(const OpenALCapture&) = delete;

 private:
  OpenALCapture() = default;
  void Run() {
    std::vector<std::int16_t> block;
    while (!stop_) {
      ALCint ready = 0;
      alcGetIntegerv(device_, ALC_CAPTURE_SAMPLES, 1, &ready);
      if (ready > 0) {
        block.resize(static_cast<size_t>(ready) * chans_);
        alcCaptureSamples(device_, block.data(), ready);
        if (!deliver_(block.data(), static_cast<std::uint32_t>(ready))) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  ALCdevice* device_ = nullptr;
  std::uint32_t chans_ = 1;
  DeliverFn deliver_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace detail

namespace {

constexpr std::uint32_t kRecordPause = 0x8000;

std::vector<std::string> CaptureDeviceNames(State& s, std::string* defaultName) {
  if (s.record.testDevices) {
    if (defaultName) *defaultName = s.record.testNames.empty() ? "" : s.record.testNames.front();
    return s.record.testNames;
  }
  std::vector<std::string> names;
  const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  while (list && *list) {
    names.emplace_back(list);
    list += names.back().size() + 1;
  }
  if (defaultName) {
    const char* d = alcGetString(nullptr, ALC_CAPTURE_DEFAULT_DEVICE_SPECIFIER);
    *defaultName = d ? d : "";
  }
  return names;
}

// Hands one block to the recording's procedure, outside the lock (the procedure may call the
// library). False when the recording is over: no recording, or its procedure answered 0.
bool Deliver(Handle recording, const std::int16_t* pcm, std::uint32_t frames) {
  State& s = S();
  RecordProc proc = nullptr;
  void* user = nullptr;
  std::vector<std::int16_t> scaled;
  {
    Lock lock(s.mu);
    Channel* c = FindChannel(s, recording);
    if (!c || !c->recording || c->state == kActiveStopped) return false;
    if (c->state != kActivePlaying) return true;  // paused: the sound is dropped
    proc = s.record.proc;
    user = s.record.user;
    scaled.assign(pcm, pcm + static_cast<size_t>(frames) * c->chans);
    const float volume = s.record.volume;
    if (volume != 1.0f) {
      for (std::int16_t& v : scaled)
        v = static_cast<std::int16_t>(std::lround(std::clamp(v * volume, -32768.0f, 32767.0f)));
    }
  }
  const auto bytes = static_cast<std::uint32_t>(scaled.size() * sizeof(std::int16_t));
  if (!proc || proc(recording, scaled.data(), bytes, user) != 0) return true;
  Lock lock(s.mu);
  if (Channel* c = FindChannel(s, recording)) c->state = kActiveStopped;
  return false;
}

}  // namespace

int RecordInit(int device) {
  State& s = S();
  Lock lock(s.mu);
  if (s.record.initialised) return Fail(kErrorAlready, 0);
  std::string defaultName;
  const auto names = CaptureDeviceNames(s, &defaultName);
  int dev = device;
  if (device == -1) {
    auto it = std::find(names.begin(), names.end(), defaultName);
    dev = names.empty() ? -1 : it == names.end() ? 0 : static_cast<int>(it - names.begin());
  }
  if (dev < 0 || dev >= static_cast<int>(names.size())) return Fail(kErrorDevice, 0);
  s.record.initialised = true;
  s.record.device = dev;
  s.record.name = names[static_cast<size_t>(dev)];
  s.record.volume = 1;
  return Ok(1);
}

int RecordFree() {
  State& s = S();
  std::shared_ptr<OpenALCapture> capture;
  {
    Lock lock(s.mu);
    if (!s.record.initialised) return Fail(kErrorInit, 0);
    capture = std::move(s.record.capture);
    if (s.record.channel) s.channels.erase(s.record.channel);
    RecordState fresh;
    fresh.testDevices = s.record.testDevices;
    fresh.testNames = std::move(s.record.testNames);
    s.record = std::move(fresh);
  }
  capture.reset();  // joins the capture thread, which takes the lock to deliver
  return Ok(1);
}

int RecordGetDevice() {
  State& s = S();
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, -1);
  return Ok(s.record.device);
}

int RecordSetDevice(int device) {
  State& s = S();
  Lock lock(s.mu);
  if (device < 0 || device >= static_cast<int>(CaptureDeviceNames(s, nullptr).size()))
    return Fail(kErrorDevice, 0);
  if (!s.record.initialised || s.record.device != device) return Fail(kErrorInit, 0);
  return Ok(1);
}

int RecordGetInfo(RecordInfo* info) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, 0);
  if (!info) return Fail(kErrorIllParam, 0);
  // One input, taking any rate; OpenAL converts to the rate asked for.
  *info = RecordInfo{0, 0, 1, 1, 44100};
  return Ok(1);
}

int RecordSetInput(int input, std::uint32_t, float volume) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, 0);
  if (input < -1 || input > 0) return Fail(kErrorIllParam, 0);
  // A negative volume leaves it as it is.
  if (volume > 1 || std::isnan(volume)) return Fail(kErrorIllParam, 0);
  if (volume >= 0) s.record.volume = volume;
  return Ok(1);
}

std::uint32_t RecordGetInput(int input, float* volume) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, ~0u);
  if (input < -1 || input > 0) return Fail(kErrorIllParam, ~0u);
  if (volume) *volume = s.record.volume;
  return Ok(0u);  // on, of no particular kind
}

const char* RecordGetInputName(int input) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, static_cast<const char*>(nullptr));
  if (input != 0) return Fail(kErrorIllParam, static_cast<const char*>(nullptr));
  return Ok(s.Text(s.record.name));
}

Handle RecordStart(std::uint32_t freq, std::uint32_t chans, std::uint32_t flags, RecordProc proc,
                   void* user) {
  State& s = S();
  // An ended recording's capture goes after the lock is released: its thread may be waiting for
  // the lock to deliver.
  std::shared_ptr<OpenALCapture> ended;
  Lock lock(s.mu);
  if (!s.record.initialised) return Fail(kErrorInit, 0u);
  if (const Channel* c = FindChannel(s, s.record.channel); c && c->state != kActiveStopped)
    return Fail(kErrorAlready, 0u);
  if (freq == 0) freq = 44100;
  if (freq < 1000 || freq > 384000 || chans < 1 || chans > 2) return Fail(kErrorFormat, 0u);
  s.channels.erase(s.record.channel);
  ended = std::move(s.record.capture);
  const Handle h = NewHandle(s);
  if (!s.record.testDevices) {
    auto capture = OpenALCapture::Open(
        s.record.name, freq, chans,
        [h](const std::int16_t* pcm, std::uint32_t frames) { return Deliver(h, pcm, frames); });
    if (!capture) return Fail(kErrorFormat, 0u);
    s.record.capture = std::move(capture);
  }
  Channel c;
  c.recording = true;
  c.chans = chans;
  c.freq = freq;
  c.state = (flags & kRecordPause) ? kActivePaused : kActivePlaying;
  s.channels.emplace(h, std::move(c));
  s.record.channel = h;
  s.record.proc = proc;
  s.record.user = user;
  return Ok(h);
}

namespace testing {

void UseTestRecordDevices(std::vector<std::string> names) {
  if (S().record.initialised) RecordFree();
  State& s = S();
  Lock lock(s.mu);
  s.record = RecordState{};
  s.record.testDevices = true;
  s.record.testNames = std::move(names);
}

void UseSystemRecordDevices() {
  if (S().record.initialised) RecordFree();
  State& s = S();
  Lock lock(s.mu);
  s.record = RecordState{};
}

bool PushRecordedSound(const std::vector<std::int16_t>& pcm) {
  State& s = S();
  Handle recording = 0;
  std::uint32_t chans = 1;
  {
    Lock lock(s.mu);
    if (!s.record.testDevices) return false;
    recording = s.record.channel;
    if (const Channel* c = FindChannel(s, recording)) chans = c->chans;
  }
  return Deliver(recording, pcm.data(), static_cast<std::uint32_t>(pcm.size() / chans));
}

}  // namespace testing

}  // namespace platform::audio
