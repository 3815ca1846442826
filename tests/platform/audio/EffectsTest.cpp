// Effects on a channel, heard through the mixer on known signals: an impulse shows a delay line's
// taps, a sine at the centre of an equaliser its gain, a decaying tail a reverb's time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/FreshState.h"

namespace pa = platform::audio;

namespace {

constexpr int kRate = 44100;

class AudioEffectsTest : public velmor::test::FreshPlatformTest {
 protected:
  void SetUp() override {
    FreshPlatformTest::SetUp();
    pa::testing::UseTestDevices({"Speakers"});
    ASSERT_EQ(1, pa::Init(1, kRate, 0, 0, nullptr));
  }

  // A channel of a mono sample at the mix's own rate, so every output frame is one source frame.
  pa::Handle Channel(const std::vector<std::int16_t>& pcm) {
    const pa::Handle sample =
        pa::SampleCreate(static_cast<std::uint32_t>(pcm.size() * 2), kRate, 1, 1, 0);
    EXPECT_NE(sample, 0u);
    EXPECT_EQ(1, pa::SampleSetData(sample, pcm.data()));
    const pa::Handle channel = pa::SampleGetChannel(sample, 0);
    EXPECT_NE(channel, 0u);
    return channel;
  }

  // The left side of `frames` frames of the channel played from its start.
  static std::vector<float> Left(pa::Handle channel, int frames) {
    EXPECT_EQ(1, pa::ChannelPlay(channel, 1));
    const std::vector<float> stereo = pa::testing::Render(frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
      left[static_cast<size_t>(i)] = stereo[2 * static_cast<size_t>(i)];
    return left;
  }

  static std::vector<std::int16_t> Impulse(int frames) {
    std::vector<std::int16_t> pcm(static_cast<size_t>(frames), 0);
    pcm[0] = 16384;  // 0.5
    return pcm;
  }

  static std::vector<std::int16_t> Sine(double hz, int frames) {
    std::vector<std::int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
      pcm[static_cast<size_t>(i)] =
          static_cast<std::int16_t>(8192 * std::sin(2 * std::numbers::pi * hz * i / kRate));
    return pcm;
  }

  static double Rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(to - from));
  }
};

TEST_F(AudioEffectsTest, EchoRepeatsAnImpulseAtItsDelayScaledByTheFeedback) {
  const pa::Handle channel = Channel(Impulse(kRate));
  const pa::Handle fx = pa::ChannelSetFX(channel, pa::kFXEcho, 0);
  ASSERT_NE(fx, 0u);
  const pa::EchoParams echo{50, 50, 100, 100, 0};
  ASSERT_EQ(1, pa::FXSetParameters(fx, &echo));
  const std::vector<float> out = Left(channel, kRate / 2);
  const size_t delay = kRate / 10;
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // the dry half
  EXPECT_FLOAT_EQ(out[delay], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * delay], 0.125f);
  EXPECT_FLOAT_EQ(out[3 * delay], 0.0625f);
  for (size_t i : {size_t{1}, delay - 1, delay + 1, 2 * delay - 1}) EXPECT_EQ(out[i], 0.0f) << i;

  // Removed, the channel is dry again.
  ASSERT_EQ(1, pa::ChannelRemoveFX(channel, fx));
  const std::vector<float> dry = Left(channel, static_cast<int>(delay) + 1);
  EXPECT_FLOAT_EQ(dry[0], 0.5f);
  EXPECT_EQ(dry[delay], 0.0f);
  EXPECT_EQ(0, pa::FXReset(fx));
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
}

TEST_F(AudioEffectsTest, EqualiserRaisesItsCentreByItsGainAndLeavesFarFrequencies) {
  struct Case {
    double hz;
    float gain;
    double expected;  // output over input, as amplitude
  } cases[] = {
      {1000, 12, std::pow(10.0, 12 / 20.0)},
      {1000, -12, std::pow(10.0, -12 / 20.0)},
      {1000, 0, 1.0},
      {60, 12, 1.0},  // two octaves and more below a one-octave band
  };
  for (const Case& c : cases) {
    const pa::Handle channel = Channel(Sine(c.hz, kRate / 2));
    const pa::Handle fx = pa::ChannelSetFX(channel, pa::kFXParamEQ, 0);
    const pa::ParamEQParams eq{1000, 12, c.gain};
    ASSERT_EQ(1, pa::FXSetParameters(fx, &eq));
    const std::vector<float> out = Left(channel, kRate / 2);
    // After the filter has settled, against the dry sine's RMS (amplitude 0.25).
    const double ratio = Rms(out, kRate / 10, kRate / 2) / (0.25 / std::sqrt(2.0));
    EXPECT_NEAR(ratio, c.expected, 0.05 * c.expected + 0.02) << c.hz << " Hz, " << c.gain << " dB";
  }
}

TEST_F(AudioEffectsTest, ReverbTailFallsSixtyDecibelsInTheReverbTime) {
  const pa::Handle channel = Channel(Impulse(kRate));
  const pa::Handle fx = pa::ChannelSetFX(channel, pa::kFXReverb, 0);
  const pa::ReverbParams reverb{0, 0, 400, 0.999f};
  ASSERT_EQ(1, pa::FXSetParameters(fx, &reverb));
  const std::vector<float> out = Left(channel, kRate);
  const size_t ms = kRate / 1000;
  const double early = Rms(out, 1, 100 * ms);
  const double half = Rms(out, 200 * ms, 300 * ms);
  const double late = Rms(out, 400 * ms, 500 * ms);
  ASSERT_GT(early, 0.0);
  const double halfDb = 20 * std::log10(half / early);
  const double lateDb = 20 * std::log10(late / early);
  // Window centres 50, 250 and 450 ms: 200 and 400 ms apart, -30 and -60 dB at 60 dB per 400 ms.
  EXPECT_NEAR(halfDb, -30, 8);
  EXPECT_NEAR(lateDb, -60, 8);

  // Reset forgets the tail: the next impulse starts from silence.
  ASSERT_EQ(1, pa::FXReset(fx));
  const std::vector<float> again = Left(channel, 10);
  EXPECT_FLOAT_EQ(again[0], 0.5f);
}

TEST_F(AudioEffectsTest, ChorusWithoutSweepIsAPlainDelayAndWithOneMoves) {
  const pa::Handle channel = Channel(Impulse(kRate / 4));
  const pa::Handle fx = pa::ChannelSetFX(channel, pa::kFXChorus, 0);
  const pa::ChorusParams still{100, 0, 0, 0, 1, 10, 2};
  ASSERT_EQ(1, pa::FXSetParameters(fx, &still));
  std::vector<float> out = Left(channel, kRate / 4);
  const size_t delay = kRate / 100;
  EXPECT_FLOAT_EQ(out[delay], 0.5f);
  EXPECT_EQ(out[0], 0.0f);

  // A sine sweep spreads the impulse off the centre tap.
  const pa::ChorusParams moving{100, 50, 0, 10, 1, 10, 2};
  ASSERT_EQ(1, pa::FXSetParameters(fx, &moving));
  ASSERT_EQ(1, pa::FXReset(fx));
  pa::ChorusParams back{};
  ASSERT_EQ(1, pa::FXGetParameters(fx, &back));
  EXPECT_EQ(back.depth, 50.0f);
  out = Left(channel, kRate / 4);
  EXPECT_LT(out[delay], 0.5f);
}

TEST_F(AudioEffectsTest, EffectsChainOnAChannelAndBadCallsFail) {
  const pa::Handle channel = Channel(Impulse(kRate / 2));
  // Two echoes of 100 and 50 ms at full wet and no feedback, one after the other: one tap at 150
  // ms.
  const pa::Handle late = pa::ChannelSetFX(channel, pa::kFXEcho, 1);
  const pa::Handle early = pa::ChannelSetFX(channel, pa::kFXEcho, 5);
  const pa::EchoParams a{100, 0, 100, 100, 0}, b{100, 0, 50, 50, 0};
  ASSERT_EQ(1, pa::FXSetParameters(late, &a));
  ASSERT_EQ(1, pa::FXSetParameters(early, &b));
  const std::vector<float> out = Left(channel, kRate / 4);
  EXPECT_FLOAT_EQ(out[kRate * 15 / 100], 0.5f);

  struct Bad {
    pa::Handle fx;
    const void* params;
    int error;
  };
  const pa::EchoParams outOfRange{50, 50, 0, 100, 0};  // a delay under 1 ms
  const pa::EchoParams notANumber{NAN, 50, 100, 100, 0};
  for (const Bad& bad :
       {Bad{late, &outOfRange, pa::kErrorIllParam}, Bad{late, &notANumber, pa::kErrorIllParam},
        Bad{late, nullptr, pa::kErrorIllParam}, Bad{999, &a, pa::kErrorHandle}}) {
    EXPECT_EQ(0, pa::FXSetParameters(bad.fx, bad.params));
    EXPECT_EQ(bad.error, pa::ErrorGetCode());
  }
  pa::EchoParams kept{};
  ASSERT_EQ(1, pa::FXGetParameters(late, &kept));
  EXPECT_EQ(kept.leftDelay, 100.0f);

  for (std::uint32_t type : {pa::kFXCompressor, pa::kFXDistortion, pa::kFXFlanger, pa::kFXGargle,
                             pa::kFXI3DL2Reverb, 99u}) {
    EXPECT_EQ(0u, pa::ChannelSetFX(channel, type, 0)) << type;
    EXPECT_EQ(pa::kErrorIllType, pa::ErrorGetCode());
  }
  EXPECT_EQ(0u, pa::ChannelSetFX(12345, pa::kFXEcho, 0));
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
  EXPECT_EQ(0, pa::ChannelRemoveFX(channel, 12345));
  // An effect goes with its channel.
  ASSERT_EQ(1, pa::Free());
  EXPECT_EQ(0, pa::FXReset(late));
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
}

}  // namespace
