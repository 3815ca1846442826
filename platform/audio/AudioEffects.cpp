// The effects a channel can carry, each a small filter over the channel's stereo signal.

#include "platform/audio/AudioEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace platform::audio::detail {
namespace {

constexpr double kPi = std::numbers::pi;

// False for a value outside [low, high], NaN included.
bool In(float v, float low, float high) {
  return v >= low && v <= high;
}

// Decibels to an amplitude factor: 20 gives 10, and -96 gives about 0.000016.
double FromDecibels(double db) {
  return std::pow(10.0, db / 20.0);
}

// A delay line of one side: write the newest sample, read one `delay` samples older.
class DelayLine {
 public:
  // At least two samples, since Read interpolates between two neighbours and subtracts 2 from the
  // size.
  void Resize(std::size_t size) { data_.assign(std::max<std::size_t>(size, 2), 0.0f); }
  void Clear() { std::fill(data_.begin(), data_.end(), 0.0f); }
  void Write(float v) {
    // Advances before storing, so pos_ stays on the newest sample and Read(0) returns it.
    pos_ = (pos_ + 1) % data_.size();
    data_[pos_] = v;
  }
  // `delay` in samples, at most size - 1; the fraction interpolates between neighbours.
  float Read(double delay) const {
    // The upper limit keeps the older neighbour, at whole + 1, inside the ring; a longer delay is
    // shortened to it without notice.
    delay = std::clamp(delay, 0.0, static_cast<double>(data_.size() - 2));
    const auto whole = static_cast<std::size_t>(delay);
    const auto frac = static_cast<float>(delay - static_cast<double>(whole));
    const std::size_t n = data_.size();
    // n is added before subtracting because the indices are unsigned. A delay of 1.25 takes the
    // samples 1 and 2 steps back and goes a quarter of the way from the first to the second.
    const float a = data_[(pos_ + n - whole) % n];
    const float b = data_[(pos_ + n - whole - 1) % n];
    return a + (b - a) * frac;
  }

 private:
  std::vector<float> data_ = std::vector<float>(2, 0.0f);
  std::size_t pos_ = 0;
};

// ---- Peaking equaliser: one biquad per side ----

class ParamEQ : public Effect {
 public:
  explicit ParamEQ(std::uint32_t rate) : rate_(rate) { Update(); }
  // Each output is computed from the last two inputs and outputs of its side. That history lasts
  // between calls, so a stream split into blocks sounds the same as one block.
  void Process(float* io, int frames) override {
    for (int i = 0; i < frames; ++i) {
      for (int side = 0; side < 2; ++side) {
        const double x = io[2 * i + side];
        const double y =
            b0_ * x + b1_ * x1_[side] + b2_ * x2_[side] - a1_ * y1_[side] - a2_ * y2_[side];
        x2_[side] = x1_[side];
        x1_[side] = x;
        y2_[side] = y1_[side];
        y1_[side] = y;
        io[2 * i + side] = static_cast<float>(y);
      }
    }
  }
  void Reset() override {
    for (int side = 0; side < 2; ++side) x1_[side] = x2_[side] = y1_[side] = y2_[side] = 0;
  }
  bool SetParameters(const void* raw) override {
    ParamEQParams p;
    // Checked on a copy, so a refused set leaves the running filter untouched. raw must hold a
    // whole parameter struct; copying the bytes spares it any need for alignment.
    std::memcpy(&p, raw, sizeof p);
    if (!In(p.center, 80, 16000) || !In(p.bandwidth, 1, 36) || !In(p.gain, -15, 15)) return false;
    params_ = p;
    Update();
    return true;
  }
  void GetParameters(void* raw) const override { std::memcpy(raw, &params_, sizeof params_); }

 private:
  // The standard peaking-filter coefficients for a bandwidth in octaves.
  void Update() {
    const double rate = rate_;
    // Kept below half the sample rate, so w0 stays under pi and sin(w0) does not reach zero as a
    // divisor. At 22050 Hz a centre of 16000 becomes 9922.5, while GetParameters still reports
    // 16000.
    const double center = std::min<double>(params_.center, 0.45 * rate);
    const double w0 = 2 * kPi * center / rate;
    // The square root of the wanted amplitude, as the gain at the centre is a * a: for 15 dB, a is
    // about 2.37 and the peak about 5.62. At 0 dB a is 1, numerator and denominator agree, and the
    // sound passes unchanged.
    const double a = std::pow(10.0, params_.gain / 40.0);
    const double octaves = params_.bandwidth / 12.0;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
    const double a0 = 1 + alpha / a;
    b0_ = (1 + alpha * a) / a0;
    b1_ = -2 * std::cos(w0) / a0;
    b2_ = (1 - alpha * a) / a0;
    // The middle coefficient of a peaking filter is the same above and below the fraction.
    a1_ = b1_;
    a2_ = (1 - alpha / a) / a0;
  }

  std::uint32_t rate_;
  ParamEQParams params_{8000, 12, 0};
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_[2] = {}, x2_[2] = {}, y1_[2] = {}, y2_[2] = {};
};

// ---- Echo: a delay line per side with feedback ----

class Echo : public Effect {
 public:
  explicit Echo(std::uint32_t rate) : rate_(rate) {
    // Holds the longest delay allowed, 2000 ms or 2 * rate samples, with room for Read's
    // neighbour.
    for (DelayLine& line : lines_) line.Resize(static_cast<std::size_t>(2.0 * rate) + 2);
  }
  void Process(float* io, int frames) override {
    const float mix = params_.wetDryMix / 100.0f;
    const float feedback = params_.feedback / 100.0f;
    // Worked out from params_ on each call, so SetParameters has nothing to refresh. 500 ms at
    // 44100 Hz is 22050 samples, read as 22049 because the current frame is not written yet.
    const double delay[2] = {params_.leftDelay * rate_ / 1000.0,
                             params_.rightDelay * rate_ / 1000.0};
    for (int i = 0; i < frames; ++i) {
      // Read before writing: a delay of d samples hears the input of d frames ago.
      const float wet[2] = {lines_[0].Read(delay[0] - 1), lines_[1].Read(delay[1] - 1)};
      for (int side = 0; side < 2; ++side) {
        const float in = io[2 * i + side];
        // With panDelay set, each side is fed the other's echo, so repeats swap sides. This needs
        // both delayed samples read before either line is written.
        const float back = params_.panDelay ? wet[1 - side] : wet[side];
        lines_[side].Write(in + feedback * back);
        io[2 * i + side] = in * (1 - mix) + wet[side] * mix;
      }
    }
  }
  void Reset() override {
    for (DelayLine& line : lines_) line.Clear();
  }
  bool SetParameters(const void* raw) override {
    EchoParams p;
    std::memcpy(&p, raw, sizeof p);
    if (!In(p.wetDryMix, 0, 100) || !In(p.feedback, 0, 100) || !In(p.leftDelay, 1, 2000) ||
        !In(p.rightDelay, 1, 2000) || p.panDelay > 1)
      return false;
    params_ = p;
    return true;
  }
  void GetParameters(void* raw) const override { std::memcpy(raw, &params_, sizeof params_); }

 private:
  std::uint32_t rate_;
  EchoParams params_{50, 50, 500, 500, 0};
  DelayLine lines_[2];
};

// ---- Chorus: a short delay swept by an oscillator, the right side lagging by `phase` ----

class Chorus : public Effect {
 public:
  explicit Chorus(std::uint32_t rate) : rate_(rate) {
    // The longest delay a sweep reaches is twice the longest centre delay (20 ms).
    for (DelayLine& line : lines_) line.Resize(static_cast<std::size_t>(0.041 * rate) + 4);
  }
  void Process(float* io, int frames) override {
    const float mix = params_.wetDryMix / 100.0f;
    const float feedback = params_.feedback / 100.0f;
    const double centre = params_.delay * rate_ / 1000.0;
    const double depth = params_.depth / 100.0;
    // phase 0 to 4 becomes -0.5 to 0.5 of a cycle: 2 keeps both sides together, and 3 puts the
    // right a quarter of a cycle ahead in the oscillator.
    const double lag = (static_cast<double>(params_.phase) - 2.0) / 4.0;  // of a cycle
    const double step = params_.frequency / rate_;
    for (int i = 0; i < frames; ++i) {
      for (int side = 0; side < 2; ++side) {
        const float in = io[2 * i + side];
        // Written before reading, unlike in Echo, because the swept delay may come down to 0 and
        // then has to hear the current frame. The feedback therefore uses the wet sample of the
        // frame before.
        lines_[side].Write(in + feedback * last_[side]);
        // A centre of 16 ms with depth 10 sweeps between 14.4 and 17.6 ms. Depth is at most 1 and
        // the wave stays within -1 .. 1, so the delay does not go negative.
        const double at = centre * (1 + depth * Wave(cycle_ + (side == 1 ? lag : 0.0)));
        const float wet = lines_[side].Read(at);
        last_[side] = wet;
        io[2 * i + side] = in * (1 - mix) + wet * mix;
      }
      cycle_ += step;
      // Keeps the fraction alone, so the phase does not lose precision as a stream runs on.
      cycle_ -= std::floor(cycle_);
    }
  }
  void Reset() override {
    for (DelayLine& line : lines_) line.Clear();
    last_[0] = last_[1] = 0;
    cycle_ = 0;
  }
  bool SetParameters(const void* raw) override {
    ChorusParams p;
    std::memcpy(&p, raw, sizeof p);
    if (!In(p.wetDryMix, 0, 100) || !In(p.depth, 0, 100) || !In(p.feedback, -99, 99) ||
        !In(p.frequency, 0, 10) || p.waveform > 1 || !In(p.delay, 0, 20) || p.phase > 4)
      return false;
    params_ = p;
    return true;
  }
  void GetParameters(void* raw) const override { std::memcpy(raw, &params_, sizeof params_); }

 private:
  // The oscillator at a point of its cycle, -1 .. 1.
  double Wave(double cycle) const {
    // Wrapped again, since the right side's lag can carry the point outside 0 .. 1.
    cycle -= std::floor(cycle);
    if (params_.waveform == 1) return std::sin(2 * kPi * cycle);
    // A triangle: -1 at the start of the cycle, 0 at a quarter, 1 at the half and back to -1.
    return 1 - 4 * std::fabs(cycle - 0.5);
  }

  std::uint32_t rate_;
  ChorusParams params_{50, 10, 25, 1.1f, 1, 16, 3};
  DelayLine lines_[2];
  float last_[2] = {0, 0};
  double cycle_ = 0;
};

// ---- Reverb: four damped feedback combs in parallel, then two allpasses, per side ----

class Reverb : public Effect {
 public:
  explicit Reverb(std::uint32_t rate) : rate_(rate) {
    for (int side = 0; side < 2; ++side) {
      // The right side's lines are a little longer, so the two sides do not ring alike.
      const double spread = side == 0 ? 1.0 : 1.023;
      for (int k = 0; k < kCombs; ++k) {
        // Whole samples, so Read does not interpolate and dull the loop. 29.7 ms at 44100 Hz is
        // 1310 samples on the left and 1340 on the right. At least 1, because Process reads at the
        // delay minus 1.
        combDelay_[side][k] = std::max(1.0, std::round(kCombMs[k] * spread * rate / 1000.0));
        combs_[side][k].Resize(static_cast<std::size_t>(combDelay_[side][k]) + 2);
      }
      for (int k = 0; k < kAllpasses; ++k) {
        allpassDelay_[side][k] = std::max(1.0, std::round(kAllpassMs[k] * spread * rate / 1000.0));
        allpasses_[side][k].Resize(static_cast<std::size_t>(allpassDelay_[side][k]) + 2);
      }
    }
    // Has to come after the loops, as the comb gains are derived from the delays set there.
    Update();
  }
  void Process(float* io, int frames) override {
    for (int i = 0; i < frames; ++i) {
      for (int side = 0; side < 2; ++side) {
        const float x = io[2 * i + side] * inGain_;
        float sum = 0;
        for (int k = 0; k < kCombs; ++k) {
          const float out = combs_[side][k].Read(combDelay_[side][k] - 1);
          // A one-pole low-pass inside the loop: highs fade faster with each pass, while the
          // lowest frequencies decay by combGain_ alone. The sum takes the undamped output.
          damped_[side][k] = out * (1 - damping_) + damped_[side][k] * damping_;
          combs_[side][k].Write(x + combGain_[side][k] * damped_[side][k]);
          sum += out;
        }
        float y = sum / kCombs;
        for (int k = 0; k < kAllpasses; ++k) {
          const float delayed = allpasses_[side][k].Read(allpassDelay_[side][k] - 1);
          // v feeds the line and is also subtracted from its output. Using the same gain for both
          // spreads the echoes in time and leaves the level of each frequency even.
          const float v = y + kAllpassGain * delayed;
          allpasses_[side][k].Write(v);
          y = delayed - kAllpassGain * v;
        }
        // The dry signal is scaled by inGain_ alone; mix_ sets how much reverb is added to it.
        io[2 * i + side] = x + y * mix_;
      }
    }
  }
  void Reset() override {
    for (int side = 0; side < 2; ++side) {
      for (DelayLine& line : combs_[side]) line.Clear();
      for (DelayLine& line : allpasses_[side]) line.Clear();
      for (float& d : damped_[side]) d = 0;
    }
  }
  bool SetParameters(const void* raw) override {
    ReverbParams p;
    std::memcpy(&p, raw, sizeof p);
    if (!In(p.inGain, -96, 0) || !In(p.reverbMix, -96, 0) || !In(p.reverbTime, 0.001f, 3000) ||
        !In(p.highFreqRTRatio, 0.001f, 0.999f))
      return false;
    params_ = p;
    Update();
    return true;
  }
  void GetParameters(void* raw) const override { std::memcpy(raw, &params_, sizeof params_); }

 private:
  static constexpr int kCombs = 4;
  static constexpr int kAllpasses = 2;
  static constexpr double kCombMs[kCombs] = {29.7, 37.1, 41.1, 43.7};
  static constexpr double kAllpassMs[kAllpasses] = {5.0, 1.7};
  static constexpr float kAllpassGain = 0.7f;

  // A comb whose loop takes d seconds falls by 60 dB in the reverb time T when its gain is
  // 10^(-3 d / T).
  void Update() {
    inGain_ = static_cast<float>(FromDecibels(params_.inGain));
    mix_ = static_cast<float>(FromDecibels(params_.reverbMix));
    const double time = params_.reverbTime / 1000.0;
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < kCombs; ++k) {
        // A loop of 1310 samples at 44100 Hz takes about 0.0297 s, so a reverb time of 1000 ms
        // gives a gain of about 0.814. Longer loops get a smaller gain, and all combs die away at
        // the same pace.
        const double loop = combDelay_[side][k] / rate_;
        combGain_[side][k] = static_cast<float>(std::pow(10.0, -3.0 * loop / time));
      }
    }
    // A short high-frequency reverb time is a strong low-pass in the loops.
    damping_ = 1.0f - params_.highFreqRTRatio;
  }

  std::uint32_t rate_;
  ReverbParams params_{0, 0, 1000, 0.001f};
  float inGain_ = 1, mix_ = 1, damping_ = 0;
  double combDelay_[2][kCombs] = {};
  double allpassDelay_[2][kAllpasses] = {};
  float combGain_[2][kCombs] = {};
  float damped_[2][kCombs] = {};
  DelayLine combs_[2][kCombs];
  DelayLine allpasses_[2][kAllpasses];
};

}  // namespace

// Answers null for an unknown type. The rate is fixed for the life of the effect, because delay
// lines and coefficients are computed from it.
std::unique_ptr<Effect> MakeEffect(std::uint32_t type, std::uint32_t rate) {
  std::unique_ptr<Effect> effect;
  switch (type) {
    case kFXChorus:
      effect = std::make_unique<Chorus>(rate);
      break;
    case kFXEcho:
      effect = std::make_unique<Echo>(rate);
      break;
    case kFXParamEQ:
      effect = std::make_unique<ParamEQ>(rate);
      break;
    case kFXReverb:
      effect = std::make_unique<Reverb>(rate);
      break;
    default:
      return nullptr;
  }
  // Set here because the constructors are not given the type.
  effect->type = type;
  return effect;
}

}  // namespace platform::audio::detail
