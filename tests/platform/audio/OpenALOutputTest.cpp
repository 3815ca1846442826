// Real output through OpenAL Soft, rendered by its file-writing backend into a temporary folder.
// OpenAL reads its configuration once per process, at its first call; no other test of this
// program touches OpenAL (they all use the test devices), so the configuration set here holds.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace pa = platform::audio;

namespace {

TEST(OpenALOutput, PlayedSampleReachesTheWaveFile) {
  velmor::test::TempDir dir;
  const std::string wav = dir.File("out.wav");
  velmor::test::WriteFile(dir.File("alsoft.conf"),
                          "[general]\ndrivers = wave\n\n[wave]\nfile = " + wav + "\n");
  ::setenv("ALSOFT_CONF", dir.File("alsoft.conf").c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);

  pa::testing::UseSystemDevices();
  pa::DeviceInfo info{};
  ASSERT_EQ(1, pa::GetDeviceInfo(1, &info)) << "OpenAL offers no device";
  EXPECT_STREQ("openal", info.driver);
  ASSERT_EQ(1, pa::Init(-1, 44100, 0, 0, nullptr)) << pa::ErrorGetCode();
  pa::Info out{};
  ASSERT_EQ(1, pa::GetInfo(&out));
  EXPECT_GT(out.minbuf, 0u);

  const std::string tone =
      velmor::test::WriteTone(dir.File("tone.wav"), velmor::test::ToneFormat::Wav, 6615);
  pa::Handle s = pa::SampleLoad(0, tone.c_str(), 0, 0, 1, 0);
  ASSERT_NE(0u, s);
  pa::Handle ch = pa::SampleGetChannel(s, 0);
  ASSERT_EQ(1, pa::ChannelPlay(ch, 1));
  // The output plays in real time: 0.3 s of tone, then the channel ends by itself. Wait for that
  // (bounded), plus a little so the file holds the tone's tail.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (pa::ChannelIsActive(ch) == pa::kActivePlaying &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(pa::kActiveStopped, pa::ChannelIsActive(ch));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(1, pa::Free());  // closes the device, which finishes the file
  pa::testing::UseTestDevices();

  SF_INFO fi{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &fi);
  ASSERT_NE(nullptr, f) << "no wave file written";
  std::vector<float> data(static_cast<size_t>(fi.frames) * fi.channels);
  sf_readf_float(f, data.data(), fi.frames);
  sf_close(f);
  EXPECT_EQ(44100, fi.samplerate);
  EXPECT_GT(fi.frames, 44100 * 3 / 10);
  EXPECT_GT(velmor::test::Peak(data), 0.4f);  // the half-scale tone, not silence
}

}  // namespace
