/*
 * Plays sounds through a software mixer: samples, streams and channels are reached by handle and
 * mixed to interleaved stereo floats. The state sits in one object behind one mutex, while the
 * last error is kept per thread. Init has to succeed before a sample or stream can be made, and
 * Free drops them all. A sample is decoded whole into shared 16-bit data from which channels are
 * made; a stream is a channel that owns its decoder and decodes as it is mixed. Playing only sets
 * a channel's state: MixLocked later pulls its frames, resamples them and applies gains, driven by
 * the output thread or, when no output is open, by Update or the testing Render.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTesting.h"
#include "platform/os/PlatformState.h"

namespace platform::audio {
namespace {

using detail::Decoder;

// Frames asked of a decoder at a time, by streams while mixing and by SampleLoad; at 44100 Hz a
// block lasts about 46 ms.
constexpr int kStreamBlockFrames = 2048;

// Held through shared_ptr by the sample and its channels, so SampleSetData can give the sample new
// data while a playing channel goes on with the old.
struct SampleData {
  std::vector<std::int16_t> pcm;  // interleaved
  std::uint32_t chans = 1;
  // pcm counts single values, so 88200 values with two channels are 44100 frames.
  std::int64_t Frames() const { return static_cast<std::int64_t>(pcm.size() / chans); }
};

// info holds the settings a channel copies when SampleGetChannel hands it out. The channel limit
// and the override mode are read from here at each such call instead.
struct Sample {
  std::shared_ptr<SampleData> data;
  SampleInfo info{};
};

// Either data or decoder is set, never both: data marks a sample channel, decoder a stream. Much
// of the code tells the two kinds apart by testing these pointers.
struct Channel {
  Handle sample = 0;                 // sample channels: the sample played
  std::shared_ptr<SampleData> data;  // sample channels: its data (kept while the channel lives)
  std::unique_ptr<Decoder> decoder;  // streams
  std::string tags;                  // streams: Ogg comments, each NUL-terminated, then a NUL
  std::vector<float> block;          // streams: decoded frames not yet mixed
  // Counted in frames, not floats, so it is multiplied by chans to index block.
  size_t blockPos = 0;
  std::uint32_t flags = 0;
  std::uint32_t chans = 1;
  std::uint32_t freq = 44100;  // the source's own rate
  float volume = 1;
  float pan = 0;
  float freqAttr = 0;  // 0: the source's rate
  int state = kActiveStopped;
  // Makes the next DoPlay rewind even without restart. A channel that was merely stopped keeps
  // this false and goes on from where it was.
  bool ended = false;       // ran off its end (not looping)
  std::int64_t cursor = 0;  // sample channels: next frame to fetch
  // Restarts at 0 when a loop wraps, and counts the two frames the resampler holds ahead, which
  // position queries subtract.
  std::int64_t played = 0;  // frames fetched in this pass
  int loops = 0;
  float a[2] = {0, 0};  // resampler: frame before and after the output instant
  float b[2] = {0, 0};
  double frac = 0;
  // True while a and b hold frames of the current position. Rewind clears it, so that after a seek
  // the mixer doesn't interpolate from the old place.
  bool primed = false;
  Vector3 pos{}, orient{}, vel{};
  int mode3d = k3DModeNormal;
  float mindist = 1, maxdist = 10000;
  // The play counter at the last start; a lower value started earlier. SampleGetChannel uses it to
  // pick the oldest channel to replace.
  std::uint64_t startOrder = 0;
  // Peaks of the last mixed block, taken after the gains.
  float levelL = 0, levelR = 0;
  // One-way and by handle: a linked channel may be freed meanwhile, so each handle is looked up
  // again when used.
  std::vector<Handle> links;

  bool Is3D() const { return (flags & kSample3D) != 0; }
};

struct State {
  // Being recursive, it lets an init hook or a file callback that runs under the lock call this
  // API again on the same thread.
  std::recursive_mutex mu;
  bool testDevices = false;
  std::vector<std::string> testNames;
  bool systemListed = false;
  std::vector<std::string> systemNames;
  std::string systemDefault;
  // A deque doesn't move its elements on push_back, so pointers handed out earlier stay valid,
  // even for short strings stored inside the string object.
  std::deque<std::string> texts;  // device-information texts handed out; never freed
  // Equal texts share one entry, so asking for the same device repeatedly doesn't grow the list.
  const char* Text(const std::string& t) {
    for (const auto& have : texts) {
      if (have == t) return have.c_str();
    }
    texts.push_back(t);
    return texts.back().c_str();
  }
  // Scripted Init errors, keyed by the device number as the caller passes it, so -1 has an entry
  // of its own.
  std::map<int, int> failures;
  // Replaces the computed flags of a device entirely rather than adding to them.
  std::map<int, std::uint32_t> deviceFlags;
  std::function<int(int, std::uint32_t, std::uint32_t)> hook;
  std::vector<testing::InitAttempt> initLog;

  bool initialised = false;
  // 0 is the silent device; real ones count from 1, so device n is entry n - 1 of the name list.
  int device = 0;  // the initialised device's number
  std::uint32_t freq = 44100;
  std::uint32_t initFlags = 0;
  // Null on the silent device and on test devices. Nothing mixes by itself then, and time advances
  // only through Update or Render.
  std::unique_ptr<detail::OpenALOutput> output;
  bool paused = false;
  float masterVolume = 1;
  float distf = 1, rollf = 1, doppf = 1;
  std::map<std::uint32_t, std::uint32_t> config;

  std::map<Handle, Sample> samples;
  std::map<Handle, Channel> channels;
  // Samples and channels draw from the same counter, so a handle names one or the other. Starting
  // at 1 leaves 0 free to mean failure.
  Handle nextHandle = 1;
  std::uint64_t playCounter = 0;
  // With the default front +z and top +y, the cross product in Gains gives +x as the listener's
  // right.
  Vector3 lpos{}, lvel{}, lfront{0, 0, 1}, ltop{0, 1, 0};
};

// Never destroyed: an output thread may still mix while static objects go away at exit.
State& S() {
  static State* s = new State;
  return *s;
}

// Per thread, so a call on one thread can't overwrite the code another thread is about to read.
thread_local int lastError = kOk;

// Sets the error and passes the result through, so one return statement does both. The type
// follows the argument, which is why callers write 0u or -1.0f.
template <class T>
T Fail(int code, T result) {
  lastError = code;
  return result;
}
// Success also writes the code, so an earlier failure doesn't linger after a call that worked.
template <class T>
T Ok(T result) {
  lastError = kOk;
  return result;
}

using Lock = std::unique_lock<std::recursive_mutex>;

// The system's devices are listed once and cached. The same listing fills systemDefault, so that
// name may only be read after this function has run.
const std::vector<std::string>& DeviceNames(State& s) {
  if (s.testDevices) return s.testNames;
  if (!s.systemListed) {
    s.systemNames = detail::EnumerateOutputDevices(&s.systemDefault);
    s.systemListed = true;
  }
  return s.systemNames;
}

// Gives a device number, not an index: with names A and B and B as the system default the result
// is 2. A default that isn't in the list, or a test list, gives 1. An empty list gives -1, which
// callers reject as a bad device.
int DefaultDevice(State& s) {
  const auto& names = DeviceNames(s);
  if (names.empty()) return -1;
  if (!s.testDevices) {
    auto it = std::find(names.begin(), names.end(), s.systemDefault);
    if (it != names.end()) return static_cast<int>(it - names.begin()) + 1;
  }
  return 1;
}

// The pointer stays good until that channel is erased, even when others are added, but may only be
// used under the lock.
Channel* FindChannel(State& s, Handle h) {
  auto it = s.channels.find(h);
  return it == s.channels.end() ? nullptr : &it->second;
}

Sample* FindSample(State& s, Handle h) {
  auto it = s.samples.find(h);
  return it == s.samples.end() ? nullptr : &it->second;
}

// Two bytes per value also for streams, which decode to float, so byte positions have one unit for
// both kinds: 4 bytes a frame in stereo.
std::uint32_t BytesPerFrame(const Channel& c) {
  return c.chans * 2;
}

// Rewinds a channel to its start.
void Rewind(Channel& c) {
  c.cursor = 0;
  c.played = 0;
  c.primed = false;
  c.frac = 0;
  c.ended = false;
  // Drops frames decoded ahead; without this a stream would play the rest of its old block after a
  // seek.
  c.block.clear();
  c.blockPos = 0;
  if (c.decoder) c.decoder->SeekFrame(0);
}

// Next source frame as a stereo pair; false at the end of a channel that does not loop.
bool NextFrame(Channel& c, float out[2]) {
  const bool loop = (c.flags & kSampleLoop) != 0;
  if (c.data) {
    const std::int64_t frames = c.data->Frames();
    if (frames <= 0) return false;
    // The wrap is made when a frame past the end is asked for, not when the last one is fetched. A
    // channel positioned exactly at its end thus wraps or ends here.
    if (c.cursor >= frames) {
      if (!loop) return false;
      c.cursor = 0;
      c.played = 0;
      ++c.loops;
    }
    const std::int16_t* f = c.data->pcm.data() + c.cursor * c.chans;
    // Dividing by 32768 maps the lowest 16-bit value to exactly -1.
    out[0] = f[0] / 32768.0f;
    // Mono goes to both sides. Of sources with more than two channels only the first two are
    // heard.
    out[1] = (c.chans > 1 ? f[1] : f[0]) / 32768.0f;
    ++c.cursor;
    ++c.played;
    return true;
  }
  if (!c.decoder) return false;
  // Also true for an empty block, so a fresh or rewound stream decodes on its first call.
  if (c.blockPos * c.chans >= c.block.size()) {
    c.block.resize(static_cast<size_t>(kStreamBlockFrames) * c.chans);
    std::int64_t got = c.decoder->ReadFloat(c.block.data(), kStreamBlockFrames);
    // A looping stream seeks to its start and reads once more. If that gives nothing either, the
    // call returns false, so an empty stream can't loop here forever.
    if (got <= 0 && loop) {
      c.decoder->SeekFrame(0);
      c.played = 0;
      ++c.loops;
      got = c.decoder->ReadFloat(c.block.data(), kStreamBlockFrames);
    }
    // Cut to what was really read, since a short last block would otherwise play stale values. A
    // negative count is treated as nothing read.
    c.block.resize(static_cast<size_t>(std::max<std::int64_t>(got, 0)) * c.chans);
    c.blockPos = 0;
    if (got <= 0) return false;
  }
  const float* f = c.block.data() + c.blockPos * c.chans;
  out[0] = f[0];
  out[1] = c.chans > 1 ? f[1] : f[0];
  ++c.blockPos;
  ++c.played;
  return true;
}

float Length(const Vector3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Left and right gains of a channel for this block.
void Gains(const State& s, const Channel& c, float* gl, float* gr) {
  float vol = c.volume * s.masterVolume;
  float pan = c.pan;
  if (c.Is3D() && c.mode3d != k3DModeOff) {
    // In relative mode the position is already measured from the listener; in normal mode the
    // listener's position is subtracted.
    Vector3 rel = c.pos;
    if (c.mode3d == k3DModeNormal)
      rel = {c.pos.x - s.lpos.x, c.pos.y - s.lpos.y, c.pos.z - s.lpos.z};
    const float dist = Length(rel) * s.distf;
    // The floor keeps the division below from becoming 0 / 0 when the minimum distance is 0 and
    // the source sits on the listener.
    const float mind = std::max(c.mindist, 1e-6f);
    // Inside the minimum distance the gain stays full, and past the maximum it falls no further.
    // The upper bound is raised to at least mind because std::clamp needs ordered bounds.
    const float d = std::clamp(dist, mind, std::max(mind, c.maxdist));
    // With mindist 1, distance 5 and rolloff 1 this is 1 / (1 + 4) = 0.2; rolloff 2 gives 1 / 9,
    // and rolloff 0 turns attenuation off.
    vol *= mind / (mind + (d - mind) * s.rollf);
    // The listener's right-hand side: top x front.
    const Vector3& t = s.ltop;
    const Vector3& f = s.lfront;
    Vector3 right{t.y * f.z - t.z * f.y, t.z * f.x - t.x * f.z, t.x * f.y - t.y * f.x};
    const float rl = Length(right);
    const float rlen = Length(rel);
    if (rl > 0 && rlen > 0) {
      // The cosine of the angle between the source and the listener's right: 1 straight to the
      // right, -1 to the left, 0 ahead or behind. It replaces the channel's own pan.
      pan = (rel.x * right.x + rel.y * right.y + rel.z * right.z) / (rl * rlen);
    } else {
      // A source on the listener, or front and top vectors that are parallel, gives no direction,
      // so the sound is centred.
      pan = 0;
    }
  }
  // Panning only lowers the far side: at 0.5 the left gain is halved and the right stays full,
  // while the centre leaves both full. The clamp also catches a cosine rounded just past 1.
  pan = std::clamp(pan, -1.0f, 1.0f);
  *gl = vol * std::min(1.0f, 1.0f - pan);
  *gr = vol * std::min(1.0f, 1.0f + pan);
}

// The caller must hold the lock. Adds each playing channel to out, which takes frames * 2 floats;
// the sum isn't limited to -1..1 here.
void MixLocked(State& s, float* out, int frames) {
  // Cleared before the pause test, so a paused library yields silence rather than whatever the
  // buffer held.
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  if (s.paused) return;
  for (auto& [h, c] : s.channels) {
    if (c.state != kActivePlaying) continue;
    float gl = 0, gr = 0;
    Gains(s, c, &gl, &gr);
    // Read anew for each block, so a changed rate is heard from the next block on.
    const double rate = c.freqAttr > 0 ? c.freqAttr : static_cast<double>(c.freq);
    // Source frames per output frame: a 22050 Hz source on a 44100 Hz output steps 0.5, so each
    // source frame spans two outputs.
    const double step = rate / static_cast<double>(s.freq);
    // Interpolation needs two frames before the first output. A source without any ends at once.
    if (!c.primed) {
      if (!NextFrame(c, c.a)) {
        c.state = kActiveStopped;
        c.ended = true;
        continue;
      }
      // A source of a single frame gets silence as its second, so it fades out instead of failing.
      if (!NextFrame(c, c.b)) c.b[0] = c.b[1] = 0;
      c.primed = true;
      c.frac = 0;
    }
    float peakL = 0, peakR = 0;
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(c.frac);
      const float l = (c.a[0] + (c.b[0] - c.a[0]) * t) * gl;
      const float r = (c.a[1] + (c.b[1] - c.a[1]) * t) * gr;
      out[2 * i] += l;
      out[2 * i + 1] += r;
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
      c.frac += step;
      bool end = false;
      // A step above 1 passes several source frames per output frame, and each must be fetched to
      // keep the cursor right; a step of 2.5 fetches two or three.
      while (c.frac >= 1.0) {
        c.frac -= 1.0;
        c.a[0] = c.b[0];
        c.a[1] = c.b[1];
        if (!NextFrame(c, c.b)) {
          end = true;
          break;
        }
      }
      // The rest of the block keeps only what other channels add to it.
      if (end) {
        c.state = kActiveStopped;
        c.ended = true;
        break;
      }
    }
    c.levelL = peakL;
    c.levelR = peakR;
  }
}

Handle NewHandle(State& s) {
  return s.nextHandle++;
}

// Callers set data and chans first; this copies the sample's current settings and rewinds. Volume,
// pan, rate and links made on the channel before are lost.
void ResetChannelFromSample(Channel& c, const Sample& smp) {
  c.flags = smp.info.flags;
  c.volume = smp.info.volume;
  c.pan = smp.info.pan;
  c.freq = smp.info.freq;
  c.freqAttr = 0;
  c.mode3d = static_cast<int>(smp.info.mode3d);
  c.mindist = smp.info.mindist;
  c.maxdist = smp.info.maxdist;
  c.state = kActiveStopped;
  c.loops = 0;
  c.links.clear();
  Rewind(c);
}

// length is in bytes. Fields not set below stay zero through the empty initialiser.
SampleInfo DefaultSampleInfo(std::uint32_t freq, std::uint32_t chans, std::uint32_t max,
                             std::uint32_t flags, std::uint32_t length, std::uint32_t bits) {
  SampleInfo i{};
  i.freq = freq;
  i.volume = 1;
  i.pan = 0;
  i.flags = flags;
  i.length = length;
  i.max = max;
  i.origres = bits;
  i.chans = chans;
  i.mode3d = k3DModeNormal;
  i.mindist = 1;
  i.maxdist = 10000;
  i.iangle = 360;
  i.oangle = 360;
  i.outvol = 1;
  return i;
}

// file is the start of a memory block when mem is set, otherwise a path.
std::unique_ptr<detail::ByteSource> OpenSource(int mem, const void* file, std::uint64_t offset,
                                               std::uint64_t length, int* error) {
  if (!file) {
    *error = kErrorFileOpen;
    return nullptr;
  }
  if (mem) {
    // The size of a memory block can't be found out from its pointer, so a zero length is refused
    // here, while for files it is passed on.
    if (length == 0) {
      *error = kErrorIllParam;
      return nullptr;
    }
    return detail::OpenMemorySource(static_cast<const unsigned char*>(file) + offset, length);
  }
  return detail::OpenFileSource(static_cast<const char*>(file), offset, length, error);
}

// dec must not be null. Returns the handle of the new channel, which starts out stopped.
Handle AddStream(State& s, std::unique_ptr<Decoder> dec, std::uint32_t flags) {
  Channel c;
  c.chans = static_cast<std::uint32_t>(dec->Channels());
  c.freq = static_cast<std::uint32_t>(dec->Rate());
  c.flags = flags;
  for (const auto& t : dec->Comments()) {
    c.tags += t;
    c.tags.push_back('\0');
  }
  // Moved only after the rate, channel count and comments have been read, because dec is null from
  // here on.
  c.decoder = std::move(dec);
  Handle h = NewHandle(s);
  s.channels.emplace(h, std::move(c));
  return h;
}

// Goes one level deep and doesn't follow the links of a linked channel, so two channels linked to
// each other don't recurse. Freed handles are skipped.
void ApplyToLinks(State& s, Channel& c, const std::function<void(Channel&)>& fn) {
  for (Handle l : c.links) {
    if (Channel* o = FindChannel(s, l)) fn(*o);
  }
}

void DoPlay(State& s, Channel& c, int restart) {
  if (restart || c.ended) Rewind(c);
  // Resuming from pause keeps the old order, so a pause doesn't make a channel count as newly
  // started when the oldest is to be replaced.
  if (c.state != kActivePaused || restart) c.startOrder = ++s.playCounter;
  c.state = kActivePlaying;
}

}  // namespace

// ---------------------------------------------------------------- library and device

int Init(int device, std::uint32_t freq, std::uint32_t flags, std::intptr_t, const void*) {
  State& s = S();
  Lock lock(s.mu);
  // Each exit of Init goes through this, so the log also holds failed attempts. The device is
  // logged as passed, and a freq of 0 as 44100 once the default below has been applied.
  auto result = [&](int error) {
    s.initLog.push_back({device, freq, flags, error});
    lastError = error;
    return error == kOk ? 1 : 0;
  };
  if (s.initialised) return result(kErrorAlready);
  // Comes before the device checks, so a hook can fail any device number, even one that doesn't
  // exist.
  if (s.hook) {
    if (int e = s.hook(device, freq, flags)) return result(e);
  }
  if (auto it = s.failures.find(device); it != s.failures.end() && it->second != 0) {
    return result(it->second);
  }
  const auto& names = DeviceNames(s);
  int dev = device == -1 ? DefaultDevice(s) : device;
  // Device 0 passes even with an empty list; with two names the valid numbers are 0, 1 and 2.
  if (dev < 0 || dev > static_cast<int>(names.size())) return result(kErrorDevice);
  if (freq == 0) freq = 44100;
  if (freq < 1000 || freq > 384000) return result(kErrorFormat);
  if (dev > 0 && !s.testDevices) {
    auto out = detail::OpenALOutput::Open(names[static_cast<size_t>(dev - 1)], freq,
                                          [&s](float* buf, int frames) {
                                            // A callback arriving while Init still runs on another
                                            // thread waits here, and so mixes only once the rate
                                            // and the other fields are set.
                                            Lock l(s.mu);
                                            MixLocked(s, buf, frames);
                                          });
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

// Ends all samples and channels and closes the output. Master volume, 3D factors, listener, config
// and the handle counter survive into the next Init, so old handles aren't given out again.
int Free() {
  State& s = S();
  // Receives the output under the lock but outlives the locked block, so the join happens after
  // the release; joining while holding the lock would deadlock.
  std::unique_ptr<detail::OpenALOutput> output;
  {
    Lock lock(s.mu);
    if (!s.initialised) return Fail(kErrorInit, 0);
    output = std::move(s.output);
    s.channels.clear();
    s.samples.clear();
    s.initialised = false;
  }
  output.reset();  // joins the output thread, which takes the lock to mix
  return Ok(1);
}

// Reading the code doesn't reset it.
int ErrorGetCode() {
  return lastError;
}

// Only one device can be open, so this switches nothing: it succeeds only for the device already
// initialised, after resolving -1 to the default.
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
  info->minbuf = s.output ? static_cast<std::uint32_t>(s.output->BufferMs()) : 0;
  // Latency is reported only if Init was given the latency flag, and then equals the buffer
  // length.
  info->latency = (s.initFlags & kDeviceLatency) ? info->minbuf : 0;
  info->initflags = s.initFlags;
  info->speakers = 2;
  info->freq = s.freq;
  return Ok(1);
}

// Works without Init, so devices can be listed before one is chosen. Numbers run from 0, the
// silent device, up to the count of names.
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
    // Goes through Text, so the pointer in info stays valid after the call.
    info->name = s.Text(names[static_cast<size_t>(device - 1)]);
    info->driver = s.Text(s.testDevices ? "null" : "openal");
  }
  // Scripted flags win over the ones worked out above, including the default and initialised
  // marks.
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

// Values outside 0..1 are refused and the old volume stays, unlike a channel's volume, which is
// only kept from going below 0.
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

// Stops the whole mix without touching the channels: they still report playing and keep their
// positions until Start.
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
  // The product is taken in 64 bits, since 100000 ms at 48000 Hz already exceeds 32. 20 ms at
  // 44100 Hz gives 882 frames.
  int frames = static_cast<int>(static_cast<std::uint64_t>(length) * s.freq / 1000);
  // The mix is thrown away; it runs only so that channels advance, loop and end without a real
  // output.
  std::vector<float> scratch(static_cast<size_t>(frames) * 2);
  if (frames > 0) MixLocked(s, scratch.data(), frames);
  return Ok(1);
}

// An option never set reads as 0 and isn't an error. Needs no Init.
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

// Nothing to commit: Gains reads listener and channel positions directly at each mixed block.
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

// A factor out of range leaves the old one in place without an error. distf must be above 0, while
// 0 is allowed for the other two.
int Set3DFactors(float distf, float rollf, float doppf) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0);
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
  // Taken only as a pair, because the right-hand axis is worked out from both and one alone could
  // end up parallel to the other's old value.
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

// ---------------------------------------------------------------- samples

Handle SampleLoad(int mem, const void* file, std::uint64_t offset, std::uint32_t length,
                  std::uint32_t max, std::uint32_t flags) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  // The limit can't be 0, so when SampleGetChannel finds it reached there is at least one channel
  // to replace.
  if (max < 1 || max > 65535) return Fail(kErrorIllParam, 0u);
  int error = kOk;
  auto src = OpenSource(mem, file, offset, length, &error);
  if (!src) return Fail(error, 0u);
  auto dec = Decoder::Open(std::move(src), &error);
  if (!dec) return Fail(error, 0u);
  auto data = std::make_shared<SampleData>();
  data->chans = static_cast<std::uint32_t>(dec->Channels());
  // Read as float and convert here: libsndfile's own float-to-short conversion either leaves
  // float-coded files near zero or rescales them to their peak.
  std::vector<float> block(static_cast<size_t>(kStreamBlockFrames) * data->chans);
  for (;;) {
    std::int64_t got = dec->ReadFloat(block.data(), kStreamBlockFrames);
    // A read error ends the loop just as the end of the file does, and what was decoded until then
    // is kept.
    if (got <= 0) break;
    // got counts frames, while block and pcm hold single values.
    for (std::int64_t i = 0; i < got * data->chans; ++i) {
      // Scaled by 32767, so that full scale fits into 16 bits; 0.5 becomes 16384 after rounding.
      data->pcm.push_back(
          static_cast<std::int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f)));
    }
    // Keeps the byte size within 31 bits, and with it the 32-bit length in the sample's info.
    if (data->pcm.size() * 2 > 0x7fffffffu) return Fail(kErrorMem, 0u);
  }
  if (data->pcm.empty()) return Fail(kErrorFileForm, 0u);
  Sample smp;
  // Must come before the move below, as it still reads the channel count and size through data.
  smp.info = DefaultSampleInfo(static_cast<std::uint32_t>(dec->Rate()), data->chans, max, flags,
                               static_cast<std::uint32_t>(data->pcm.size() * 2),
                               static_cast<std::uint32_t>(dec->OriginalBits()));
  smp.data = std::move(data);
  Handle h = NewHandle(s);
  s.samples.emplace(h, std::move(smp));
  return Ok(h);
}

Handle SampleCreate(std::uint32_t length, std::uint32_t freq, std::uint32_t chans,
                    std::uint32_t max, std::uint32_t flags) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  if (length == 0 || chans < 1 || chans > 8 || max < 1 || max > 65535 || freq < 100 ||
      length > 0x7fffffffu) {
    return Fail(kErrorIllParam, 0u);
  }
  auto data = std::make_shared<SampleData>();
  data->chans = chans;
  // Rounded down to whole frames: 10 bytes in stereo give 10 / 4 * 2 = 4 values, and the reported
  // length becomes 8.
  data->pcm.assign(length / (2 * chans) * chans, 0);
  Sample smp;
  smp.info = DefaultSampleInfo(freq, chans, max, flags,
                               static_cast<std::uint32_t>(data->pcm.size() * 2), 16);
  smp.data = std::move(data);
  Handle h = NewHandle(s);
  s.samples.emplace(h, std::move(smp));
  return Ok(h);
}

int SampleFree(Handle sample) {
  State& s = S();
  Lock lock(s.mu);
  if (!FindSample(s, sample)) return Fail(kErrorHandle, 0);
  // The sample's channels go with it, playing ones too, so no channel is left naming a freed
  // sample.
  std::erase_if(s.channels, [&](const auto& kv) { return kv.second.sample == sample; });
  s.samples.erase(sample);
  return Ok(1);
}

int SampleGetInfo(Handle sample, SampleInfo* info) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0);
  if (!info) return Fail(kErrorIllParam, 0);
  *info = smp->info;
  return Ok(1);
}

int SampleSetInfo(Handle sample, const SampleInfo* info) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0);
  if (!info || info->max < 1 || info->max > 65535) return Fail(kErrorIllParam, 0);
  // Length, channels and resolution belong to the data and stay as they are.
  SampleInfo& i = smp->info;
  // Channels already handed out keep their copies of these values and see the new ones only when
  // they are reused.
  i.freq = info->freq;
  i.volume = std::clamp(info->volume, 0.0f, 1.0f);
  i.pan = std::clamp(info->pan, -1.0f, 1.0f);
  i.flags = info->flags;
  i.max = info->max;
  i.mingap = info->mingap;
  i.mode3d = info->mode3d;
  i.mindist = info->mindist;
  i.maxdist = info->maxdist;
  i.iangle = info->iangle;
  i.oangle = info->oangle;
  i.outvol = info->outvol;
  i.vam = info->vam;
  i.priority = info->priority;
  return Ok(1);
}

int SampleGetData(Handle sample, void* buffer) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0);
  if (!buffer) return Fail(kErrorIllParam, 0);
  // The buffer must have room for the number of bytes in the sample's info length.
  std::memcpy(buffer, smp->data->pcm.data(), smp->data->pcm.size() * 2);
  return Ok(1);
}

int SampleSetData(Handle sample, const void* buffer) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0);
  if (!buffer) return Fail(kErrorIllParam, 0);
  // Playing channels share the old data; the new data serves the channels made from now on.
  auto data = std::make_shared<SampleData>(*smp->data);
  // The size stays that of the old data, so the caller must supply as many bytes as the info
  // length says.
  std::memcpy(data->pcm.data(), buffer, data->pcm.size() * 2);
  smp->data = std::move(data);
  return Ok(1);
}

// Reuses a stopped channel if allowed, else makes a new one, replacing an old one if the sample is
// at its limit.
Handle SampleGetChannel(Handle sample, int onlynew) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0u);
  std::vector<Handle> mine;
  for (auto& [h, c] : s.channels) {
    if (c.sample == sample) mine.push_back(h);
  }
  // A channel never played counts as stopped, so two calls without a play in between return the
  // same handle.
  if (!onlynew) {
    for (Handle h : mine) {
      Channel& c = s.channels.at(h);
      if (c.state == kActiveStopped) {
        // Fetched again because SampleSetData may have replaced the data since the channel was
        // made.
        c.data = smp->data;
        c.chans = smp->info.chans;
        ResetChannelFromSample(c, *smp);
        return Ok(h);
      }
    }
  }
  if (mine.size() >= smp->info.max) {
    Handle victim = 0;
    float best = 0;
    for (Handle h : mine) {
      const Channel& c = s.channels.at(h);
      float score = 0;
      // Each mode turns its rule into a score where the largest loses its place. For the quietest,
      // volumes 0.8 and 0.3 score -0.8 and -0.3, so the channel at 0.3 goes. Without an override
      // mode a full sample is an error.
      switch (smp->info.flags & kSampleOverMask) {
        case kSampleOverVol:
          score = -c.volume;  // quietest
          break;
        case kSampleOverPos:
          score = -static_cast<float>(c.startOrder);  // started first
          break;
        case kSampleOverDist: {
          Vector3 d{c.pos.x - s.lpos.x, c.pos.y - s.lpos.y, c.pos.z - s.lpos.z};
          score = c.mode3d == k3DModeRelative ? Length(c.pos) : Length(d);  // furthest
          break;
        }
        default:
          return Fail(kErrorNoChan, 0u);
      }
      // The first candidate is taken whatever its score, as scores may be negative. The strict
      // comparison leaves ties with the lowest handle, because mine follows the map's order.
      if (!victim || score > best) {
        victim = h;
        best = score;
      }
    }
    // The replaced channel's handle dies with it; later calls with it fail with kErrorHandle.
    s.channels.erase(victim);
  }
  Channel c;
  c.sample = sample;
  c.data = smp->data;
  c.chans = smp->info.chans;
  ResetChannelFromSample(c, *smp);
  Handle h = NewHandle(s);
  s.channels.emplace(h, std::move(c));
  return Ok(h);
}

// Changes only the state: positions are kept, and links aren't followed.
int SampleStop(Handle sample) {
  State& s = S();
  Lock lock(s.mu);
  if (!FindSample(s, sample)) return Fail(kErrorHandle, 0);
  for (auto& [h, c] : s.channels) {
    if (c.sample == sample) c.state = kActiveStopped;
  }
  return Ok(1);
}

// ---------------------------------------------------------------- streams and music

Handle StreamCreateFile(int mem, const void* file, std::uint64_t offset, std::uint64_t length,
                        std::uint32_t flags) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  int error = kOk;
  auto src = OpenSource(mem, file, offset, length, &error);
  if (!src) return Fail(error, 0u);
  auto dec = Decoder::Open(std::move(src), &error);
  if (!dec) return Fail(error, 0u);
  // The decoder moves into the channel, so the source stays open until the stream or the library
  // is freed.
  return Ok(AddStream(s, std::move(dec), flags));
}

Handle StreamCreateFileUser(std::uint32_t, std::uint32_t flags, const FileProcs* procs,
                            void* user) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  // These three callbacks are required and are tested before the source is opened.
  if (!procs || !procs->read || !procs->length || !procs->seek) return Fail(kErrorIllParam, 0u);
  int error = kOk;
  auto dec = Decoder::Open(detail::OpenProcsSource(*procs, user), &error);
  if (!dec) return Fail(error, 0u);
  return Ok(AddStream(s, std::move(dec), flags));
}

int StreamFree(Handle stream) {
  State& s = S();
  Lock lock(s.mu);
  Channel* c = FindChannel(s, stream);
  // Sample channels have no decoder and are refused; they go away through SampleFree or
  // replacement.
  if (!c || !c->decoder) return Fail(kErrorHandle, 0);
  s.channels.erase(stream);
  return Ok(1);
}

std::uint64_t StreamGetFilePosition(Handle stream, std::uint32_t mode) {
  State& s = S();
  Lock lock(s.mu);
  Channel* c = FindChannel(s, stream);
  // All bits set marks failure, since 0 is a valid position.
  if (!c || !c->decoder) return Fail(kErrorHandle, ~std::uint64_t{0});
  auto& src = c->decoder->Source();
  switch (mode) {
    case 0:  // current
    case 1:  // decoded so far
      return Ok(static_cast<std::uint64_t>(src.Tell()));
    case 2:  // end
    case 5:  // size
      return Ok(static_cast<std::uint64_t>(src.Length()));
    default:
      return Fail(kErrorNotAvail, ~std::uint64_t{0});
  }
}

// No music format is supported, so once past the Init check every load fails as an unknown file
// format, and MusicFree has no handle it could accept.
Handle MusicLoad(int, const void*, std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  return Fail(kErrorFileForm, 0u);
}

int MusicFree(Handle) {
  return Fail(kErrorHandle, 0);
}

// ---------------------------------------------------------------- channels

#define VELMOR_CHANNEL_OR_FAIL(result)  \
  State& s = S();                       \
  Lock lock(s.mu);                      \
  Channel* c = FindChannel(s, channel); \
  if (!c) return Fail(kErrorHandle, result)

// The macro brings s, lock and c into scope and returns the given value for an unknown handle, so
// the code after it may use c without a check.
int ChannelPlay(Handle channel, int restart) {
  VELMOR_CHANNEL_OR_FAIL(0);
  DoPlay(s, *c, restart);
  ApplyToLinks(s, *c, [&](Channel& o) { DoPlay(s, o, restart); });
  return Ok(1);
}

int ChannelPause(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (c->state != kActivePlaying) return Fail(kErrorNoPlay, 0);
  c->state = kActivePaused;
  // Only linked channels that are playing are paused, so that a stopped one doesn't turn into a
  // paused one.
  ApplyToLinks(s, *c, [](Channel& o) {
    if (o.state == kActivePlaying) o.state = kActivePaused;
  });
  return Ok(1);
}

int ChannelStop(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  c->state = kActiveStopped;
  ApplyToLinks(s, *c, [](Channel& o) { o.state = kActiveStopped; });
  return Ok(1);
}

// An unknown handle also reads as stopped; only the error code tells the two apart.
int ChannelIsActive(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(kActiveStopped);
  return Ok(c->state);
}

std::uint64_t ChannelGetLength(Handle channel, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (mode != kPosByte) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  std::int64_t frames = c->data ? c->data->Frames() : c->decoder->Frames();
  // A negative count means the decoder doesn't know its length.
  if (frames < 0) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  return Ok(static_cast<std::uint64_t>(frames) * BytesPerFrame(*c));
}

std::uint64_t ChannelGetPosition(Handle channel, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (mode != kPosByte) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  // The resampler holds two frames ahead of what has been heard.
  std::int64_t frames = std::max<std::int64_t>(0, c->played - (c->primed ? 2 : 0));
  // With 1002 stereo frames fetched and the resampler primed, 1000 have been heard and the result
  // is 4000.
  return Ok(static_cast<std::uint64_t>(frames) * BytesPerFrame(*c));
}

int ChannelSetPosition(Handle channel, std::uint64_t position, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (mode != kPosByte) return Fail(kErrorNotAvail, 0);
  // Rounds down to a whole frame: byte 4003 in stereo is frame 1000.
  auto frame = static_cast<std::int64_t>(position / BytesPerFrame(*c));
  std::int64_t frames = c->data ? c->data->Frames() : c->decoder->Frames();
  // The frame just past the last one is allowed and puts the channel at its end. When the length
  // is unknown, the decoder's seek decides.
  if (frames >= 0 && frame > frames) return Fail(kErrorPosition, 0);
  // Has to come before the new position is set, as it resets the cursor and drops buffered frames.
  // It also clears the ended mark, so the next play doesn't jump back to the start.
  Rewind(*c);
  if (c->data) {
    c->cursor = frame;
  } else if (!c->decoder->SeekFrame(frame)) {
    return Fail(kErrorPosition, 0);
  }
  c->played = frame;
  return Ok(1);
}

std::uint32_t ChannelGetLevel(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(~0u);
  if (c->state != kActivePlaying) return Fail(kErrorNoPlay, ~0u);
  // Full scale is 32768, and louder peaks are held there. Left goes to the low half: left 0.5 and
  // right 1 give 0x80004000.
  auto word = [](float v) { return static_cast<std::uint32_t>(std::min(v, 1.0f) * 32768.0f); };
  return Ok(word(c->levelL) | (word(c->levelR) << 16));
}

// The text belongs to the stream, so the pointer is good only until the stream is freed.
const char* ChannelGetTags(Handle channel, std::uint32_t tags) {
  VELMOR_CHANNEL_OR_FAIL(static_cast<const char*>(nullptr));
  if (tags != kTagOgg || !c->decoder || c->tags.empty()) {
    return Fail(kErrorNotAvail, static_cast<const char*>(nullptr));
  }
  // Each comment ends in a NUL; c_str's own NUL is the closing empty string.
  return Ok(c->tags.c_str());
}

// Only checks the handle: streams decode when the mixer asks for frames, so there is no buffer to
// fill ahead.
int ChannelUpdate(Handle channel, std::uint32_t) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Ok(1);
}

int ChannelSetAttribute(Handle channel, std::uint32_t attrib, float value) {
  VELMOR_CHANNEL_OR_FAIL(0);
  switch (attrib) {
    case kAttribFreq:
      // 0 is let through because it returns the channel to its source's own rate.
      if (value != 0 && (value < 100 || value > 384000)) return Fail(kErrorIllParam, 0);
      c->freqAttr = value;
      return Ok(1);
    case kAttribVol:
      // There is no upper limit, so a channel can be amplified above its source level.
      c->volume = std::max(0.0f, value);
      return Ok(1);
    case kAttribPan:
      c->pan = std::clamp(value, -1.0f, 1.0f);
      return Ok(1);
    default:
      return Fail(kErrorIllType, 0);
  }
}

int ChannelGetAttribute(Handle channel, std::uint32_t attrib, float* value) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (!value) return Fail(kErrorIllParam, 0);
  switch (attrib) {
    // A stored 0 is reported as the source's rate, so the caller gets a real frequency.
    case kAttribFreq:
      *value = c->freqAttr > 0 ? c->freqAttr : static_cast<float>(c->freq);
      return Ok(1);
    case kAttribVol:
      *value = c->volume;
      return Ok(1);
    case kAttribPan:
      *value = c->pan;
      return Ok(1);
    default:
      return Fail(kErrorIllType, 0);
  }
}

int ChannelSlideAttribute(Handle channel, std::uint32_t attrib, float value, std::uint32_t) {
  // Slides arrive at their end at once.
  return ChannelSetAttribute(channel, attrib, value);
}

int ChannelIsSliding(Handle channel, std::uint32_t) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Ok(0);
}

double ChannelBytes2Seconds(Handle channel, std::uint64_t position) {
  VELMOR_CHANNEL_OR_FAIL(-1.0);
  // Uses the source's rate and ignores a changed playback rate, so the result is time in the
  // source: 176400 bytes of 44100 Hz stereo are 1 second.
  return Ok(static_cast<double>(position) / (BytesPerFrame(*c) * static_cast<double>(c->freq)));
}

std::uint64_t ChannelSeconds2Bytes(Handle channel, double seconds) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (seconds < 0) return Fail(kErrorIllParam, ~std::uint64_t{0});
  // Truncated to whole frames before the conversion, so the result always falls on a frame: 0.5 s
  // at 44100 Hz stereo is 22050 frames, or 88200 bytes.
  auto frames = static_cast<std::uint64_t>(seconds * c->freq);
  return Ok(frames * BytesPerFrame(*c));
}

std::uint32_t ChannelFlags(Handle channel, std::uint32_t flags, std::uint32_t mask) {
  VELMOR_CHANNEL_OR_FAIL(~0u);
  // Only bits in mask change, so a mask of 0 just reads the flags. NextFrame looks at the loop
  // flag on each call, so turning looping off lets the current pass run to its end.
  c->flags = (c->flags & ~mask) | (flags & mask);
  return Ok(c->flags);
}

Handle ChannelSetFX(Handle channel, std::uint32_t, int) {
  VELMOR_CHANNEL_OR_FAIL(0u);
  (void)c;
  return Fail(kErrorNoFX, 0u);
}

int ChannelRemoveFX(Handle channel, Handle) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Fail(kErrorHandle, 0);
}

// Play, pause and stop on channel then also act on other, but not the reverse. A duplicate is
// refused, so other isn't acted on twice.
int ChannelSetLink(Handle channel, Handle other) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (other == channel || !FindChannel(s, other)) return Fail(kErrorHandle, 0);
  if (std::find(c->links.begin(), c->links.end(), other) != c->links.end()) {
    return Fail(kErrorAlready, 0);
  }
  c->links.push_back(other);
  return Ok(1);
}

int ChannelGet3DPosition(Handle channel, Vector3* pos, Vector3* orient, Vector3* vel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (!c->Is3D()) return Fail(kErrorNo3D, 0);
  if (pos) *pos = c->pos;
  if (orient) *orient = c->orient;
  if (vel) *vel = c->vel;
  return Ok(1);
}

// A null pointer leaves that value as it is. The new position counts from the next mixed block.
int ChannelSet3DPosition(Handle channel, const Vector3* pos, const Vector3* orient,
                         const Vector3* vel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (!c->Is3D()) return Fail(kErrorNo3D, 0);
  if (pos) c->pos = *pos;
  if (orient) c->orient = *orient;
  if (vel) c->vel = *vel;
  return Ok(1);
}

int ChannelSet3DAttributes(Handle channel, int mode, float min, float max, int, int, float) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (!c->Is3D()) return Fail(kErrorNo3D, 0);
  // Too high a mode is an error, while a negative mode, or a distance of 0 or below, means that
  // the setting stays.
  if (mode > k3DModeOff) return Fail(kErrorIllParam, 0);
  if (mode >= 0) c->mode3d = mode;
  if (min > 0) c->mindist = min;
  if (max > 0) c->maxdist = max;
  return Ok(1);
}

int ChannelGet3DAttributes(Handle channel, std::uint32_t* mode, float* min, float* max,
                           std::uint32_t* iangle, std::uint32_t* oangle, float* outvol) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (!c->Is3D()) return Fail(kErrorNo3D, 0);
  if (mode) *mode = static_cast<std::uint32_t>(c->mode3d);
  if (min) *min = c->mindist;
  if (max) *max = c->maxdist;
  // Sound cones aren't kept, so a full circle at full volume is reported.
  if (iangle) *iangle = 360;
  if (oangle) *oangle = 360;
  if (outvol) *outvol = 1;
  return Ok(1);
}

std::uint32_t ChannelGetData(Handle channel, void*, std::uint32_t) {
  VELMOR_CHANNEL_OR_FAIL(~0u);
  (void)c;
  return Fail(kErrorNotAvail, ~0u);
}

std::uint32_t ChannelGetDevice(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(~0u);
  (void)c;
  return Ok(static_cast<std::uint32_t>(s.device));
}

int ChannelLock(Handle channel, int) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Ok(1);
}

#undef VELMOR_CHANNEL_OR_FAIL

// ---------------------------------------------------------------- effects and recording

int FXSetParameters(Handle, const void*) {
  return Fail(kErrorHandle, 0);
}
int FXGetParameters(Handle, void*) {
  return Fail(kErrorHandle, 0);
}
int FXReset(Handle) {
  return Fail(kErrorHandle, 0);
}

// Recording has no devices: choosing one fails with kErrorDevice, and the calls that would need an
// open one fail with kErrorInit.
int RecordInit(int) {
  return Fail(kErrorDevice, 0);
}
int RecordFree() {
  return Fail(kErrorInit, 0);
}
int RecordGetDevice() {
  return Fail(kErrorInit, -1);
}
int RecordSetDevice(int) {
  return Fail(kErrorDevice, 0);
}
int RecordGetInfo(RecordInfo*) {
  return Fail(kErrorInit, 0);
}
int RecordSetInput(int, std::uint32_t, float) {
  return Fail(kErrorInit, 0);
}
std::uint32_t RecordGetInput(int, float*) {
  return Fail(kErrorInit, ~0u);
}
const char* RecordGetInputName(int) {
  return Fail(kErrorInit, static_cast<const char*>(nullptr));
}
Handle RecordStart(std::uint32_t, std::uint32_t, std::uint32_t, RecordProc, void*) {
  return Fail(kErrorInit, 0u);
}

// ---------------------------------------------------------------- testing

namespace testing {

void UseTestDevices(std::vector<std::string> names) {
  // Must run before the lock is taken. Free joins the output thread, and since the mutex is
  // recursive, a lock held here would outlast Free's own release and leave that thread waiting
  // forever.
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

// Switches only the device list; scripted failures, flags and the hook stay. The system list is
// reused if it was read before.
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
  UseTestDevices();
  UseSystemDevices();
});
}  // namespace

// Holds for each later Init with this number until cleared; an error of 0 lets the device work
// again.
void FailDevice(int device, int error) {
  State& s = S();
  Lock lock(s.mu);
  s.failures[device] = error;
}

void SetDeviceFlags(int device, int flags) {
  State& s = S();
  Lock lock(s.mu);
  // A negative value returns to computed flags, while 0 is itself a script: the device then
  // reports no flags at all.
  if (flags < 0) {
    s.deviceFlags.erase(device);
  } else {
    s.deviceFlags[device] = static_cast<std::uint32_t>(flags);
  }
}

// Init calls the hook under the lock. A return of 0 lets Init go on, and any other value becomes
// its error.
void SetInitHook(std::function<int(int, std::uint32_t, std::uint32_t)> hook) {
  State& s = S();
  Lock lock(s.mu);
  s.hook = std::move(hook);
}

// Scripted device flags and the log are left alone.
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
  // Refused while a real output is open, because its thread pulls from the same channels and each
  // would take frames from the other.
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
  // The fraction gives the place between two source frames: 102 fetched, primed and frac 0.25 make
  // 100.25.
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
  // Streams are the channels that own a decoder; sample channels aren't counted.
  for (const auto& [h, c] : S().channels) n += c.decoder ? 1 : 0;
  return n;
}

}  // namespace testing
}  // namespace platform::audio
