// Samples: sounds decoded into memory once, each played through channels of its own.

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::audio {
using namespace detail;

namespace {

// Gives a channel the sample's current defaults and leaves it stopped at its start. It does not
// touch the sound data or channel count, which SampleGetChannel sets first because Rewind and the
// mixer work on them.
void ResetChannelFromSample(Channel& c, const Sample& smp) {
  c.flags = smp.info.flags;
  c.volume = smp.info.volume;
  c.pan = smp.info.pan;
  c.freq = smp.info.freq;
  // Zero makes the mixer use the source's own rate, set just above.
  c.freqAttr = 0;
  c.mode3d = static_cast<int>(smp.info.mode3d);
  c.mindist = smp.info.mindist;
  c.maxdist = smp.info.maxdist;
  c.state = kActiveStopped;
  c.loops = 0;
  c.links.clear();
  Rewind(c);
}

// Length is in bytes of 16-bit data, not in frames, and callers pass the size actually stored.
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

}  // namespace

Handle SampleLoad(int mem, const void* file, std::uint64_t offset, std::uint32_t length,
                  std::uint32_t max, std::uint32_t flags) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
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
    // End of sound and a failed read both stop the loop, and what was decoded so far is kept. Only
    // a source that gave nothing at all is refused, below.
    if (got <= 0) break;
    // Only the first got frames of the block are fresh. Clamping comes before scaling so that a
    // decoded peak of 1.2 becomes 32767 instead of wrapping round to a negative value.
    for (std::int64_t i = 0; i < got * data->chans; ++i) {
      data->pcm.push_back(
          static_cast<std::int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f)));
    }
    // Checked after each block, so that the byte length still fits the 32-bit field of the
    // sample's info.
    if (data->pcm.size() * 2 > 0x7fffffffu) return Fail(kErrorMem, 0u);
  }
  if (data->pcm.empty()) return Fail(kErrorFileForm, 0u);
  Sample smp;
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
  // Rounds down to whole frames: 10 bytes of stereo give 10 / 4 = 2 frames, or 4 samples, and the
  // info then reports 8 bytes. The data starts as silence until SampleSetData fills it.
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
  // Channels go with their sample, playing or not, so none is left naming a handle that no longer
  // exists.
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
  // Channels copied these values when they were set up, so existing ones keep theirs until
  // SampleGetChannel reuses them. The channel limit and the override mode are read from here on
  // each request and take effect at once.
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
  // The caller's buffer must have room for the info's length in bytes; no size is passed to check
  // it against.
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
  // The size comes from the existing data, so the buffer must supply that many bytes, and a
  // sample's length cannot change here.
  std::memcpy(data->pcm.data(), buffer, data->pcm.size() * 2);
  smp->data = std::move(data);
  return Ok(1);
}

// Tries three ways in turn: reuse a stopped channel unless onlynew is set, make room by dropping
// one when the limit is reached, then create a new one. The channel comes back stopped, so asking
// again before starting it can return the same one.
Handle SampleGetChannel(Handle sample, int onlynew) {
  State& s = S();
  Lock lock(s.mu);
  Sample* smp = FindSample(s, sample);
  if (!smp) return Fail(kErrorHandle, 0u);
  // The map is walked in handle order, so on equal terms the lowest handle is picked, both for
  // reuse and for dropping.
  std::vector<Handle> mine;
  for (auto& [h, c] : s.channels) {
    if (c.sample == sample) mine.push_back(h);
  }
  if (!onlynew) {
    for (Handle h : mine) {
      Channel& c = s.channels.at(h);
      if (c.state == kActiveStopped) {
        // SampleSetData may have replaced the data since this channel was made, so it is taken
        // afresh.
        c.data = smp->data;
        c.chans = smp->info.chans;
        ResetChannelFromSample(c, *smp);
        return Ok(h);
      }
    }
  }
  // Stopped channels count towards the limit too, which matters when onlynew has skipped reusing
  // them.
  if (mine.size() >= smp->info.max) {
    Handle victim = 0;
    float best = 0;
    for (Handle h : mine) {
      const Channel& c = s.channels.at(h);
      float score = 0;
      switch (smp->info.flags & kSampleOverMask) {
        case kSampleOverVol:
          // The highest score is dropped, so smaller-is-first rules are negated: volumes 0.2 and
          // 0.8 score -0.2 and -0.8, and the quieter one goes.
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
          // Without an override mode nothing is dropped and the request fails.
          return Fail(kErrorNoChan, 0u);
      }
      // Scores can be negative, so the first candidate is accepted whatever its score. Zero works
      // as "none yet" because handles start at 1.
      if (!victim || score > best) {
        victim = h;
        best = score;
      }
    }
    // The dropped channel may still be playing; its sound is cut and its handle is no longer
    // found.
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

int SampleStop(Handle sample) {
  State& s = S();
  Lock lock(s.mu);
  if (!FindSample(s, sample)) return Fail(kErrorHandle, 0);
  for (auto& [h, c] : s.channels) {
    // The channels stay in the map with their position unchanged; the mixer skips them, and
    // SampleGetChannel may hand them out again, rewound.
    if (c.sample == sample) c.state = kActiveStopped;
  }
  return Ok(1);
}

}  // namespace platform::audio
