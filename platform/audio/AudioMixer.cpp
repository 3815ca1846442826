// The software mixer: every playing channel resampled, run through its effects, attenuated, panned
// and summed into one stereo float stream.

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <cmath>

namespace platform::audio::detail {

// Rewinds a channel to its start.
void Rewind(Channel& c) {
  c.cursor = 0;
  c.played = 0;
  // With primed false, the next mix fetches both interpolation frames again, so nothing from the
  // old position is blended into the new start.
  c.primed = false;
  c.frac = 0;
  c.ended = false;
  c.block.clear();
  c.blockPos = 0;
  if (c.decoder) c.decoder->SeekFrame(0);
}

namespace {

// Next source frame as a stereo pair; false at the end of a channel that does not loop.
bool NextFrame(Channel& c, float out[2]) {
  const bool loop = (c.flags & kSampleLoop) != 0;
  if (c.data) {
    const std::int64_t frames = c.data->Frames();
    // Empty data must end here even when looping: wrapping the cursor to 0 below would still leave
    // no frame to read.
    if (frames <= 0) return false;
    if (c.cursor >= frames) {
      if (!loop) return false;
      c.cursor = 0;
      // Played restarts with the cursor because it counts frames within the current pass; loops
      // keeps the number of passes.
      c.played = 0;
      ++c.loops;
    }
    const std::int16_t* f = c.data->pcm.data() + c.cursor * c.chans;
    // Full scale maps to -1..1, so 16384 becomes 0.5. Mono feeds both sides, and channels past the
    // second are not heard.
    out[0] = f[0] / 32768.0f;
    out[1] = (c.chans > 1 ? f[1] : f[0]) / 32768.0f;
    ++c.cursor;
    ++c.played;
    return true;
  }
  if (!c.decoder) return false;
  // blockPos counts frames while the block's size counts samples, hence the factor. The block
  // emptied by Rewind also passes this test and forces a fresh decode.
  if (c.blockPos * c.chans >= c.block.size()) {
    c.block.resize(static_cast<size_t>(kStreamBlockFrames) * c.chans);
    std::int64_t got = c.decoder->ReadFloat(c.block.data(), kStreamBlockFrames);
    // A looping stream gets one rewind and one more read. If that read also yields nothing the
    // channel ends, so an empty stream cannot spin here forever.
    if (got <= 0 && loop) {
      c.decoder->SeekFrame(0);
      c.played = 0;
      ++c.loops;
      got = c.decoder->ReadFloat(c.block.data(), kStreamBlockFrames);
    }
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

// Left and right gains of a channel for this block.
void Gains(const State& s, const Channel& c, float* gl, float* gr) {
  float vol = c.volume * s.masterVolume;
  float pan = c.pan;
  if (c.Is3D() && c.mode3d != k3DModeOff) {
    Vector3 rel = c.pos;
    if (c.mode3d == k3DModeNormal)
      rel = {c.pos.x - s.lpos.x, c.pos.y - s.lpos.y, c.pos.z - s.lpos.z};
    const float dist = Length(rel) * s.distf;
    // The floor keeps the division below defined when the minimum distance and the rolloff are
    // both zero.
    const float mind = std::max(c.mindist, 1e-6f);
    const float d = std::clamp(dist, mind, std::max(mind, c.maxdist));
    // Full volume up to the minimum distance, then falling: minimum 1, rolloff 1 and distance 4
    // give 1 / (1 + 3) = 0.25. Past the maximum distance it falls no further.
    vol *= mind / (mind + (d - mind) * s.rollf);
    // The listener's right-hand side: top x front.
    const Vector3& t = s.ltop;
    const Vector3& f = s.lfront;
    Vector3 right{t.y * f.z - t.z * f.y, t.z * f.x - t.x * f.z, t.x * f.y - t.y * f.x};
    const float rl = Length(right);
    const float rlen = Length(rel);
    if (rl > 0 && rlen > 0) {
      // The cosine of the angle to the right-hand side replaces the channel's own pan: 1 for a
      // source straight right, 0 for one ahead.
      pan = (rel.x * right.x + rel.y * right.y + rel.z * right.z) / (rl * rlen);
    } else {
      pan = 0;
    }
  }
  pan = std::clamp(pan, -1.0f, 1.0f);
  *gl = vol * std::min(1.0f, 1.0f - pan);
  *gr = vol * std::min(1.0f, 1.0f + pan);
}

}  // namespace

void MixLocked(State& s, float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  if (s.paused) return;
  for (auto& [h, c] : s.channels) {
    if (c.state != kActivePlaying || c.recording) continue;
    float gl = 0, gr = 0;
    Gains(s, c, &gl, &gr);
    const double rate = c.freqAttr > 0 ? c.freqAttr : static_cast<double>(c.freq);
    // Source frames per output frame: 22050 into 44100 gives 0.5, so each source frame spans two
    // output frames.
    const double step = rate / static_cast<double>(s.freq);
    if (!c.primed) {
      if (!NextFrame(c, c.a)) {
        c.state = kActiveStopped;
        c.ended = true;
        continue;
      }
      // A source of a single frame fades to silence instead of failing.
      if (!NextFrame(c, c.b)) c.b[0] = c.b[1] = 0;
      c.primed = true;
      c.frac = 0;
    }
    // The channel's own signal first, so its effects hear it before volume and pan.
    s.scratch.resize(static_cast<size_t>(frames) * 2);
    float* signal = s.scratch.data();
    int produced = 0;
    for (; produced < frames; ++produced) {
      const float t = static_cast<float>(c.frac);
      signal[2 * produced] = c.a[0] + (c.b[0] - c.a[0]) * t;
      signal[2 * produced + 1] = c.a[1] + (c.b[1] - c.a[1]) * t;
      c.frac += step;
      bool end = false;
      // A step above 1 may cross several source frames for one output frame; each must be fetched
      // in turn to keep the position right.
      while (c.frac >= 1.0) {
        c.frac -= 1.0;
        c.a[0] = c.b[0];
        c.a[1] = c.b[1];
        if (!NextFrame(c, c.b)) {
          end = true;
          break;
        }
      }
      if (end) {
        // The frame at this index was written before the source ran out, so it still counts.
        ++produced;
        c.state = kActiveStopped;
        c.ended = true;
        break;
      }
    }
    for (auto& effect : c.effects) effect->Process(signal, produced);
    float peakL = 0, peakR = 0;
    for (int i = 0; i < produced; ++i) {
      const float l = signal[2 * i] * gl;
      const float r = signal[2 * i + 1] * gr;
      out[2 * i] += l;
      out[2 * i + 1] += r;
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
    }
    // Levels are peaks of this block after volume and pan, before other channels are added.
    c.levelL = peakL;
    c.levelR = peakR;
  }
}

}  // namespace platform::audio::detail
