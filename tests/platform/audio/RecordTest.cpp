// Recording through the tests' capture devices: the procedure gets what the device hears, at the
// input volume, until it answers 0 or the recording is stopped or paused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/FreshState.h"

namespace pa = platform::audio;

namespace {

// The test owns this object and passes its address as the user pointer, so it must stay alive for
// as long as the recording can still call Listen.
struct Heard {
  std::vector<std::int16_t> pcm;
  int calls = 0;
  int stopAfter = 0;  // 0: never
};

int Listen(pa::Handle, const void* buffer, std::uint32_t length, void* user) {
  auto* heard = static_cast<Heard*>(user);
  const auto* pcm = static_cast<const std::int16_t*>(buffer);
  // The length counts bytes, so 8 bytes append 4 samples. They are stored before the answer is
  // worked out, so the samples of the call that ends the recording are kept too.
  heard->pcm.insert(heard->pcm.end(), pcm, pcm + length / sizeof(std::int16_t));
  ++heard->calls;
  // The count already includes the current call: with stopAfter at 2, the first call answers 1 and
  // the second answers 0.
  return heard->stopAfter == 0 || heard->calls < heard->stopAfter ? 1 : 0;
}

class AudioRecordTest : public velmor::test::FreshPlatformTest {
 protected:
  void SetUp() override {
    FreshPlatformTest::SetUp();
    // List order gives the device numbers: Headset is 0, Webcam is 1, and 2 is the first number
    // out of range.
    pa::testing::UseTestRecordDevices({"Headset", "Webcam"});
  }
};

TEST_F(AudioRecordTest, WithoutACaptureDeviceRecordingAnswersNoDevice) {
  // Replaces the two devices from SetUp, so the default (-1) and an explicit 0 must fail alike.
  pa::testing::UseTestRecordDevices({});
  EXPECT_EQ(0, pa::RecordInit(-1));
  EXPECT_EQ(pa::kErrorDevice, pa::ErrorGetCode());
  EXPECT_EQ(0, pa::RecordInit(0));
  EXPECT_EQ(pa::kErrorDevice, pa::ErrorGetCode());
  Heard heard;
  // The error is now about initialisation, not the device, because neither RecordInit above
  // succeeded.
  EXPECT_EQ(0u, pa::RecordStart(44100, 1, 0, Listen, &heard));
  EXPECT_EQ(pa::kErrorInit, pa::ErrorGetCode());
  EXPECT_EQ(-1, pa::RecordGetDevice());
  EXPECT_EQ(0, pa::RecordFree());
  EXPECT_FALSE(pa::testing::PushRecordedSound({1, 2, 3}));
}

TEST_F(AudioRecordTest, DevicesInputsAndInformation) {
  EXPECT_EQ(0, pa::RecordInit(2));
  EXPECT_EQ(pa::kErrorDevice, pa::ErrorGetCode());
  ASSERT_EQ(1, pa::RecordInit(1));
  // A second initialisation is refused even for another device, and device 1 stays the current
  // one.
  EXPECT_EQ(0, pa::RecordInit(0));
  EXPECT_EQ(pa::kErrorAlready, pa::ErrorGetCode());
  EXPECT_EQ(1, pa::RecordGetDevice());
  EXPECT_EQ(1, pa::RecordSetDevice(1));
  // Device 0 exists but was never initialised, so it cannot be selected, while selecting the
  // current device 1 again succeeds.
  EXPECT_EQ(0, pa::RecordSetDevice(0));
  EXPECT_EQ(pa::kErrorInit, pa::ErrorGetCode());
  EXPECT_STREQ("Webcam", pa::RecordGetInputName(0));
  EXPECT_EQ(nullptr, pa::RecordGetInputName(1));
  pa::RecordInfo info{};
  ASSERT_EQ(1, pa::RecordGetInfo(&info));
  EXPECT_EQ(1u, info.inputs);
  EXPECT_EQ(1, info.singlein);
  float volume = 0;
  EXPECT_EQ(0u, pa::RecordGetInput(0, &volume));
  EXPECT_EQ(1.0f, volume);
  // A volume of 1.0 is what a newly initialised device reports; 1.5 is out of range.
  EXPECT_EQ(0, pa::RecordSetInput(0, 0, 1.5f));
  EXPECT_EQ(pa::kErrorIllParam, pa::ErrorGetCode());
  ASSERT_EQ(1, pa::RecordFree());
  // The default device is the first listed.
  ASSERT_EQ(1, pa::RecordInit(-1));
  EXPECT_EQ(0, pa::RecordGetDevice());
}

TEST_F(AudioRecordTest, TheProcedureHearsTheDeviceAtTheInputVolumeUntilItAnswersZero) {
  ASSERT_EQ(1, pa::RecordInit(-1));
  // This volume outlasts the first recording: the second one, started further down on the same
  // device, is still halved.
  ASSERT_EQ(1, pa::RecordSetInput(-1, 0, 0.5f));
  Heard heard;
  heard.stopAfter = 2;
  const pa::Handle rec = pa::RecordStart(22050, 2, 0, Listen, &heard);
  ASSERT_NE(rec, 0u);
  EXPECT_EQ(pa::kActivePlaying, pa::ChannelIsActive(rec));
  // A second recording waits for the first to end.
  EXPECT_EQ(0u, pa::RecordStart(22050, 2, 0, Listen, &heard));
  EXPECT_EQ(pa::kErrorAlready, pa::ErrorGetCode());

  EXPECT_TRUE(pa::testing::PushRecordedSound({1000, -1000, 32767, -32768}));
  // Half of 32767 is 16383.5, which rounds away from zero to 16384; half of -32768 is exactly
  // -16384.
  EXPECT_EQ(heard.pcm, (std::vector<std::int16_t>{500, -500, 16384, -16384}));
  // Paused, the sound is dropped; resumed, it arrives again.
  ASSERT_EQ(1, pa::ChannelPause(rec));
  // A paused recording still counts as running, so the push answers true although Listen is not
  // called and the count stays at 1.
  EXPECT_TRUE(pa::testing::PushRecordedSound({8, 8}));
  EXPECT_EQ(1, heard.calls);
  ASSERT_EQ(1, pa::ChannelPlay(rec, 0));
  EXPECT_FALSE(pa::testing::PushRecordedSound({20, 40}));  // the second call answers 0
  EXPECT_EQ(2, heard.calls);
  EXPECT_EQ(pa::kActiveStopped, pa::ChannelIsActive(rec));
  EXPECT_FALSE(pa::testing::PushRecordedSound({1, 1}));
  EXPECT_EQ(2, heard.calls);

  // Once it has ended a new recording can start; freeing the device ends it too.
  Heard next;
  // A rate of 0 is accepted, unlike the 500 Hz refused in the format test below.
  const pa::Handle again = pa::RecordStart(0, 1, 0, Listen, &next);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(0, pa::ChannelIsActive(rec));
  EXPECT_TRUE(pa::testing::PushRecordedSound({7}));
  EXPECT_EQ(next.pcm, (std::vector<std::int16_t>{4}));  // 3.5 at half volume, rounded away
  ASSERT_EQ(1, pa::RecordFree());
  EXPECT_EQ(0, pa::ChannelIsActive(again));
  // The error code shows that the handle itself is gone after RecordFree, not just that the
  // recording has stopped.
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
}

TEST_F(AudioRecordTest, BadFormatsAndStartingPausedAndRecordingIsNeverMixed) {
  // An output device is opened as well, so that Render below has a mixer in which a recording
  // could wrongly be heard.
  pa::testing::UseTestDevices({"Speakers"});
  ASSERT_EQ(1, pa::Init(1, 44100, 0, 0, nullptr));
  ASSERT_EQ(1, pa::RecordInit(0));
  Heard heard;
  // Each pair breaks one thing: a rate that is too low, then no channels, then more than two.
  for (auto [freq, chans] : {std::pair{500u, 1u}, std::pair{44100u, 0u}, std::pair{44100u, 3u}}) {
    EXPECT_EQ(0u, pa::RecordStart(freq, chans, 0, Listen, &heard)) << freq << " " << chans;
    EXPECT_EQ(pa::kErrorFormat, pa::ErrorGetCode());
  }
  // The flag 0x8000 creates the recording paused, so it needs the ChannelPlay below before it
  // hears anything.
  const pa::Handle rec = pa::RecordStart(44100, 1, 0x8000, Listen, &heard);
  ASSERT_NE(rec, 0u);
  EXPECT_EQ(pa::kActivePaused, pa::ChannelIsActive(rec));
  ASSERT_EQ(1, pa::ChannelPlay(rec, 0));
  EXPECT_EQ(0u, pa::ChannelSetFX(rec, pa::kFXEcho, 0));
  const std::vector<float> mixed = pa::testing::Render(64);
  for (float v : mixed) EXPECT_EQ(v, 0.0f);
  // No input volume was set in this test, so 100 arrives unchanged.
  EXPECT_TRUE(pa::testing::PushRecordedSound({100}));
  EXPECT_EQ(heard.pcm, (std::vector<std::int16_t>{100}));
}

}  // namespace
