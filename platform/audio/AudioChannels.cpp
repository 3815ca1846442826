// Channels, the playing instances of samples and streams: playback, position, attributes,
// links and 3D placement; the effects on them.

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
using namespace detail;

namespace {

// Calls `fn` on each channel linked from `c`, never on `c` itself. Links hold handles rather than
// pointers, so one whose channel is gone finds nothing and is skipped. Only the direct links are
// followed, so two channels linked to each other cause no endless loop. The caller must already
// hold the lock.
void ApplyToLinks(State& s, Channel& c, const std::function<void(Channel&)>& fn) {
  for (Handle l : c.links) {
    if (Channel* o = FindChannel(s, l)) fn(*o);
  }
}

// Starts from the beginning on a restart or after the sound has ended; otherwise playback carries
// on from where it was. Resuming a paused channel keeps its old `startOrder`, while any other
// start takes the next number from `playCounter`.
void DoPlay(State& s, Channel& c, int restart) {
  if (restart || c.ended) Rewind(c);
  if (c.state != kActivePaused || restart) c.startOrder = ++s.playCounter;
  c.state = kActivePlaying;
}

}  // namespace

// Declares `s`, `lock` and `c` in the body of the function that uses it, so the lock is held until
// that function returns. It expects a parameter named `channel` and must stand as a statement of
// its own, not under an `if`. `result` is what the function answers for an unknown handle.
#define VELMOR_CHANNEL_OR_FAIL(result)  \
  State& s = S();                       \
  Lock lock(s.mu);                      \
  Channel* c = FindChannel(s, channel); \
  if (!c) return Fail(kErrorHandle, result)

int ChannelPlay(Handle channel, int restart) {
  VELMOR_CHANNEL_OR_FAIL(0);
  DoPlay(s, *c, restart);
  // The links start under the same lock as the channel, so the mixer cannot run between them and
  // the group begins together.
  ApplyToLinks(s, *c, [&](Channel& o) { DoPlay(s, o, restart); });
  return Ok(1);
}

int ChannelPause(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  // Only a playing channel can be paused; a linked channel that is not playing is passed over
  // below without failing the call.
  if (c->state != kActivePlaying) return Fail(kErrorNoPlay, 0);
  c->state = kActivePaused;
  ApplyToLinks(s, *c, [](Channel& o) {
    if (o.state == kActivePlaying) o.state = kActivePaused;
  });
  return Ok(1);
}

int ChannelStop(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(0);
  // The position is left alone, so a later `ChannelPlay` without restart goes on from here unless
  // the sound had ended.
  c->state = kActiveStopped;
  ApplyToLinks(s, *c, [](Channel& o) { o.state = kActiveStopped; });
  return Ok(1);
}

int ChannelIsActive(Handle channel) {
  VELMOR_CHANNEL_OR_FAIL(kActiveStopped);
  return Ok(c->state);
}

std::uint64_t ChannelGetLength(Handle channel, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (mode != kPosByte) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  // A channel plays either decoded sample data or a decoder. A negative frame count means the
  // length is unknown, which is reported as not available.
  std::int64_t frames = c->data ? c->data->Frames() : c->decoder->Frames();
  if (frames < 0) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  return Ok(static_cast<std::uint64_t>(frames) * BytesPerFrame(*c));
}

std::uint64_t ChannelGetPosition(Handle channel, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (mode != kPosByte) return Fail(kErrorNotAvail, ~std::uint64_t{0});
  // The resampler holds two frames ahead of what has been heard.
  std::int64_t frames = std::max<std::int64_t>(0, c->played - (c->primed ? 2 : 0));
  // The clamp to 0 covers the first moments: with 1 frame played and the resampler primed, 1 - 2
  // would be negative. With 1000 played the answer is 998 frames, or 3992 bytes at 4 bytes per
  // frame.
  return Ok(static_cast<std::uint64_t>(frames) * BytesPerFrame(*c));
}

int ChannelSetPosition(Handle channel, std::uint64_t position, std::uint32_t mode) {
  VELMOR_CHANNEL_OR_FAIL(0);
  if (mode != kPosByte) return Fail(kErrorNotAvail, 0);
  // Rounds down to a whole frame: at 4 bytes per frame, byte 4003 becomes frame 1000.
  auto frame = static_cast<std::int64_t>(position / BytesPerFrame(*c));
  std::int64_t frames = c->data ? c->data->Frames() : c->decoder->Frames();
  // The position just past the last frame is allowed. When the length is unknown, the decoder's
  // seek decides instead.
  if (frames >= 0 && frame > frames) return Fail(kErrorPosition, 0);
  // Must come before the cursor and `played` are set, as they have to hold the new position rather
  // than the start.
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
  auto word = [](float v) { return static_cast<std::uint32_t>(std::min(v, 1.0f) * 32768.0f); };
  // Left is the low 16 bits and right the high 16, each from 0 to 32768. Levels of 1.0 left and
  // 0.5 right give 0x40008000.
  return Ok(word(c->levelL) | (word(c->levelR) << 16));
}

const char* ChannelGetTags(Handle channel, std::uint32_t tags) {
  VELMOR_CHANNEL_OR_FAIL(static_cast<const char*>(nullptr));
  if (tags != kTagOgg || !c->decoder || c->tags.empty()) {
    return Fail(kErrorNotAvail, static_cast<const char*>(nullptr));
  }
  // Each comment ends in a NUL; c_str's own NUL is the closing empty string.
  return Ok(c->tags.c_str());
}

int ChannelUpdate(Handle channel, std::uint32_t) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Ok(1);
}

int ChannelSetAttribute(Handle channel, std::uint32_t attrib, float value) {
  VELMOR_CHANNEL_OR_FAIL(0);
  switch (attrib) {
    case kAttribFreq:
      // 0 is accepted and means the sound's own rate, which `ChannelGetAttribute` then reports.
      if (value != 0 && (value < 100 || value > 384000)) return Fail(kErrorIllParam, 0);
      c->freqAttr = value;
      return Ok(1);
    case kAttribVol:
      // Negative volumes become 0, but there is no upper limit here.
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
  // Uses the sound's own rate, not one set through `kAttribFreq`. For 44100 Hz and 4 bytes per
  // frame, 176400 bytes are 1 second.
  return Ok(static_cast<double>(position) / (BytesPerFrame(*c) * static_cast<double>(c->freq)));
}

std::uint64_t ChannelSeconds2Bytes(Handle channel, double seconds) {
  VELMOR_CHANNEL_OR_FAIL(~std::uint64_t{0});
  if (seconds < 0) return Fail(kErrorIllParam, ~std::uint64_t{0});
  // Truncating to frames before multiplying keeps the result on a frame boundary: 0.5001 s at
  // 44100 Hz is 22054 frames, or 88216 bytes at 4 bytes per frame.
  auto frames = static_cast<std::uint64_t>(seconds * c->freq);
  return Ok(frames * BytesPerFrame(*c));
}

std::uint32_t ChannelFlags(Handle channel, std::uint32_t flags, std::uint32_t mask) {
  VELMOR_CHANNEL_OR_FAIL(~0u);
  // Only bits in `mask` change, so a mask of 0 just reads the flags. Flags of 12 with mask 4 and
  // new flags 0 become 8.
  c->flags = (c->flags & ~mask) | (flags & mask);
  return Ok(c->flags);
}

Handle ChannelSetFX(Handle channel, std::uint32_t type, int priority) {
  VELMOR_CHANNEL_OR_FAIL(0u);
  if (c->recording) return Fail(kErrorHandle, 0u);
  auto effect = MakeEffect(type, s.freq);
  if (!effect) return Fail(kErrorIllType, 0u);
  effect->handle = NewHandle(s);
  effect->priority = priority;
  // After every effect of the same or a higher priority: equal priorities run in the order set.
  auto at = std::find_if(c->effects.begin(), c->effects.end(),
                         [&](const auto& e) { return e->priority < priority; });
  // Copied first because `effect` is empty after the move. The insertion keeps the list in falling
  // priority: adding a 3 to 5, 3, 1 puts it just before the 1.
  const Handle fx = effect->handle;
  c->effects.insert(at, std::move(effect));
  return Ok(fx);
}

int ChannelRemoveFX(Handle channel, Handle fx) {
  VELMOR_CHANNEL_OR_FAIL(0);
  // Searches this channel only, so another channel's effect is refused as a bad handle.
  auto it = std::find_if(c->effects.begin(), c->effects.end(),
                         [&](const auto& e) { return e->handle == fx; });
  if (it == c->effects.end()) return Fail(kErrorHandle, 0);
  c->effects.erase(it);
  return Ok(1);
}

// Links run one way: `other` follows `channel`, but not the reverse unless linked separately.
// Refusing self-links and duplicates keeps `ApplyToLinks` from acting on a channel twice in one
// call.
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
  // Null pointers are skipped, so a caller can ask for just the vectors it needs.
  if (pos) *pos = c->pos;
  if (orient) *orient = c->orient;
  if (vel) *vel = c->vel;
  return Ok(1);
}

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
  // Checked before anything is written, so a refused mode leaves the distances unchanged. A
  // negative mode, or a distance of 0 or less, keeps the current value.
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
  // Angles and outside volume are not stored by `ChannelSet3DAttributes`, so these are fixed
  // answers: a full circle at full volume.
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
  // One device is initialised at a time, so the answer is the same for every valid channel.
  return Ok(static_cast<std::uint32_t>(s.device));
}

int ChannelLock(Handle channel, int) {
  VELMOR_CHANNEL_OR_FAIL(0);
  (void)c;
  return Ok(1);
}

#undef VELMOR_CHANNEL_OR_FAIL

// ---------------------------------------------------------------- effects

namespace {

// The effect of that handle on any channel; null when it was removed or its channel freed.
Effect* FindEffect(State& s, Handle fx) {
  // Walks all effects of all channels. The pointer found is owned by its channel, so it may be
  // used only while the caller holds the lock.
  if (fx == 0) return nullptr;
  for (auto& [h, c] : s.channels) {
    for (auto& e : c.effects) {
      if (e->handle == fx) return e.get();
    }
  }
  return nullptr;
}

}  // namespace

int FXSetParameters(Handle fx, const void* params) {
  State& s = S();
  Lock lock(s.mu);
  Effect* e = FindEffect(s, fx);
  if (!e) return Fail(kErrorHandle, 0);
  // The block's type cannot be checked through `void*`; it must match the effect's kind.
  if (!params || !e->SetParameters(params)) return Fail(kErrorIllParam, 0);
  return Ok(1);
}

int FXGetParameters(Handle fx, void* params) {
  State& s = S();
  Lock lock(s.mu);
  Effect* e = FindEffect(s, fx);
  if (!e) return Fail(kErrorHandle, 0);
  if (!params) return Fail(kErrorIllParam, 0);
  // The buffer must have room for the block of the effect's kind, for example 28 bytes for
  // `ChorusParams` but 12 for `ParamEQParams`.
  e->GetParameters(params);
  return Ok(1);
}

int FXReset(Handle fx) {
  State& s = S();
  Lock lock(s.mu);
  Effect* e = FindEffect(s, fx);
  if (!e) return Fail(kErrorHandle, 0);
  e->Reset();
  return Ok(1);
}

}  // namespace platform::audio
