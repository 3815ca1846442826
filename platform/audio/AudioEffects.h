#pragma once
// Effects on a channel, applied by the mixer to the channel's resampled stereo signal before its
// volume and pan: a peaking equaliser (one biquad per side), an echo (a delay line per side), a
// chorus (a delay line swept by a slow oscillator) and a reverb (four damped combs into two
// allpasses per side).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio::detail {

class Effect {
 public:
  virtual ~Effect() = default;
  // Stereo frames, interleaved, processed in place.
  virtual void Process(float* stereo, int frames) = 0;
  // Forgets the signal heard so far (delay lines and filter memories).
  virtual void Reset() = 0;
  // Takes the kind's parameter block when every value is in its range; false otherwise.
  virtual bool SetParameters(const void* params) = 0;
  virtual void GetParameters(void* params) const = 0;

  Handle handle = 0;
  std::uint32_t type = 0;
  int priority = 0;
};

// A new effect of `type` with its default parameters for a mix at `rate` frames a second; null for
// a kind that is not provided.
std::unique_ptr<Effect> MakeEffect(std::uint32_t type, std::uint32_t rate);

}  // namespace platform::audio::detail
