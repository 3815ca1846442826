/*
 * Drives the audio layer against made-up devices and checks its handles, its error codes and the
 * sound it mixes. A test opens a device with Init, loads a generated tone or module, starts a
 * channel and pulls the mixed output with Render, so no time passes except by rendering. A sample
 * has to be asked for a channel before it can play, while a stream or music handle is itself the
 * channel. A failing call returns 0 and leaves its reason in ErrorGetCode, which is read straight
 * after it, before another call can change it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace pa = platform::audio;
using velmor::test::Peak;
using velmor::test::TempDir;
using velmor::test::ToneFormat;
using velmor::test::WriteTone;

namespace {

// The audio functions work on state shared by the whole process, so the device list is set afresh
// for each test, before anything calls Init.
class AudioTest : public velmor::test::FreshPlatformTest {
 protected:
  void SetUp() override {
    FreshPlatformTest::SetUp();
    pa::testing::UseTestDevices({"Speakers", "Headphones"});
  }
  // Device -1 asks for the default device. Tests that count rendered frames call Init themselves,
  // to get a rate equal to the tone's.
  void InitDefault(std::uint32_t flags = pa::kDevice3D) {
    ASSERT_EQ(1, pa::Init(-1, 44100, flags, 0, nullptr));
  }
  // Holds the files a test writes. As a member it outlives the test body, so streams can go on
  // reading from it.
  TempDir dir_;
};

TEST_F(AudioTest, DevicesAreNumberedWithTheNoSoundDeviceFirst) {
  // Number 0 is the silent device, so the two test devices are 1 and 2, and 3 is past the end. A
  // loop over the devices can stop at the first 0 returned.
  pa::DeviceInfo info{};
  ASSERT_EQ(1, pa::GetDeviceInfo(0, &info));
  EXPECT_STREQ("No sound", info.name);
  EXPECT_STREQ("", info.driver);
  ASSERT_EQ(1, pa::GetDeviceInfo(1, &info));
  EXPECT_STREQ("Speakers", info.name);
  // Compared exactly: before Init the device is enabled and default, but not yet marked as
  // initialised.
  EXPECT_EQ(pa::kDeviceEnabled | pa::kDeviceDefault, info.flags);
  ASSERT_EQ(1, pa::GetDeviceInfo(2, &info));
  EXPECT_STREQ("Headphones", info.name);
  EXPECT_EQ(0, pa::GetDeviceInfo(3, &info));
  EXPECT_EQ(pa::kErrorDevice, pa::ErrorGetCode());

  InitDefault();
  // The -1 given to Init has been resolved to the number of the default device.
  EXPECT_EQ(1, pa::GetDevice());
  ASSERT_EQ(1, pa::GetDeviceInfo(1, &info));
  EXPECT_TRUE(info.flags & pa::kDeviceInit);
}

TEST_F(AudioTest, InitFailuresAndTheirCodes) {
  EXPECT_EQ(0, pa::Init(5, 44100, 0, 0, nullptr));
  EXPECT_EQ(pa::kErrorDevice, pa::ErrorGetCode());

  // The failure is set for the number as passed to Init, here -1.
  pa::testing::FailDevice(-1, pa::kErrorDriver);
  EXPECT_EQ(0, pa::Init(-1, 44100, 0, 0, nullptr));
  EXPECT_EQ(pa::kErrorDriver, pa::ErrorGetCode());
  // The hook decides each attempt by its rate: 44100 is refused with a format error, while 22050
  // gets 0 and goes through.
  pa::testing::SetInitHook(
      [](int, std::uint32_t freq, std::uint32_t) { return freq > 22050 ? pa::kErrorFormat : 0; });
  EXPECT_EQ(0, pa::Init(2, 44100, 0, 0, nullptr));
  EXPECT_EQ(pa::kErrorFormat, pa::ErrorGetCode());
  EXPECT_EQ(1, pa::Init(2, 22050, 0, 0, nullptr));
  // A successful Init also clears the code left by the failure before it.
  EXPECT_EQ(pa::kOk, pa::ErrorGetCode());
  EXPECT_EQ(0, pa::Init(2, 22050, 0, 0, nullptr));
  EXPECT_EQ(pa::kErrorAlready, pa::ErrorGetCode());
  // Only a device that has been initialised can be selected; 2 has been, 1 has not.
  EXPECT_EQ(0, pa::SetDevice(1));
  EXPECT_EQ(1, pa::SetDevice(2));

  // All five calls to Init are recorded, refused ones included. Entry 0 is the unknown device, 1
  // the driver failure, 2 the refused rate, 3 the success and 4 the repeated call.
  auto log = pa::testing::InitLog();
  ASSERT_EQ(5u, log.size());
  EXPECT_EQ(pa::kErrorDriver, log[1].error);
  EXPECT_EQ(0, log[3].error);
  EXPECT_EQ(22050u, log[3].freq);

  pa::Info info{};
  ASSERT_EQ(1, pa::GetInfo(&info));
  EXPECT_EQ(22050u, info.freq);
  EXPECT_EQ(2u, info.speakers);
  // Once freed, the layer answers as if Init had never been called.
  EXPECT_EQ(1, pa::Free());
  EXPECT_EQ(0, pa::GetInfo(&info));
  EXPECT_EQ(pa::kErrorInit, pa::ErrorGetCode());
}

TEST_F(AudioTest, NoSoundDeviceServesSamplesAndStreams) {
  // With device 0 loading and playing work as usual, so a program without sound hardware needs no
  // separate path.
  ASSERT_EQ(1, pa::Init(0, 44100, 0, 0, nullptr));
  auto path = WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 1000);
  pa::Handle s = pa::SampleLoad(0, path.c_str(), 0, 0, 1, 0);
  ASSERT_NE(0u, s);
  pa::Handle ch = pa::SampleGetChannel(s, 0);
  ASSERT_EQ(1, pa::ChannelPlay(ch, 1));
  EXPECT_EQ(pa::kActivePlaying, pa::ChannelIsActive(ch));
}

// The name serves twice, as the file's extension and as the suffix of the test's name.
struct FormatCase {
  ToneFormat format;
  const char* name;
};

class AudioFormatTest : public AudioTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AudioFormatTest, DecodesFromFileAndMemoryWithRealLengths) {
  InitDefault();
  // 4410 frames at 22050 Hz last 0.2 s. With two channels of 16 bits a frame is 4 bytes, so the
  // decoded length is 17640 bytes whatever the size of the file.
  const int frames = 4410;
  auto path = WriteTone(dir_.File(std::string("tone.") + GetParam().name), GetParam().format,
                        frames, 22050, 2);
  std::string bytes = velmor::test::ReadFile(path);

  pa::Handle fromFile = pa::SampleLoad(0, path.c_str(), 0, 0, 1, 0);
  // A first argument of 1 means the second is a memory block, and its length must then be given;
  // with 0 it is a path.
  pa::Handle fromMem =
      pa::SampleLoad(1, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1, 0);
  ASSERT_NE(0u, fromFile) << pa::ErrorGetCode();
  ASSERT_NE(0u, fromMem) << pa::ErrorGetCode();
  for (pa::Handle h : {fromFile, fromMem}) {
    pa::SampleInfo info{};
    ASSERT_EQ(1, pa::SampleGetInfo(h, &info));
    EXPECT_EQ(22050u, info.freq);
    EXPECT_EQ(2u, info.chans);
    EXPECT_EQ(static_cast<std::uint32_t>(frames * 2 * 2), info.length);
    // The length is in bytes, so half of it is the number of 16-bit values, both channels
    // together.
    std::vector<std::int16_t> data(info.length / 2);
    ASSERT_EQ(1, pa::SampleGetData(h, data.data()));
    std::int16_t peak = 0;
    for (auto v : data) peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
    // Half of 32768 is 16384. The margin leaves room for Ogg Vorbis, which is lossy and doesn't
    // give back the exact values.
    EXPECT_NEAR(16384, peak, 1200);  // the tone is at half scale
  }

  pa::Handle stream = pa::StreamCreateFile(0, path.c_str(), 0, 0, 0);
  pa::Handle memStream = pa::StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0);
  ASSERT_NE(0u, stream);
  ASSERT_NE(0u, memStream);
  // A stream still reading the caller's memory would find zeros from here on and lose its tone.
  bytes.assign(bytes.size(), '\0');  // the stream holds its own copy
  for (pa::Handle h : {stream, memStream}) {
    EXPECT_EQ(static_cast<std::uint64_t>(frames * 4), pa::ChannelGetLength(h, pa::kPosByte));
    EXPECT_DOUBLE_EQ(0.2, pa::ChannelBytes2Seconds(h, pa::ChannelGetLength(h, pa::kPosByte)));
    ASSERT_EQ(1, pa::ChannelPlay(h, 1));
  }
  // One tone alone peaks at about 0.5, so a higher peak needs both streams in the mix. The 2000
  // frames are well inside the 0.2 s.
  EXPECT_GT(Peak(pa::testing::Render(2000)), 0.5f);  // two half-scale tones in phase
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioFormatTest,
                         ::testing::Values(FormatCase{ToneFormat::Wav, "wav"},
                                           FormatCase{ToneFormat::Ogg, "ogg"},
                                           FormatCase{ToneFormat::Flac, "flac"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, MissingAndUndecodableFilesFailWithCodes) {
  InitDefault();
  // A file that can't be opened and one that can't be decoded give different codes, so a caller
  // can tell a wrong path from bad contents.
  EXPECT_EQ(0u, pa::SampleLoad(0, dir_.File("none.ogg").c_str(), 0, 0, 1, 0));
  EXPECT_EQ(pa::kErrorFileOpen, pa::ErrorGetCode());
  velmor::test::WriteFile(dir_.File("junk.ogg"), std::string(300, 'x'));
  EXPECT_EQ(0u, pa::SampleLoad(0, dir_.File("junk.ogg").c_str(), 0, 0, 1, 0));
  EXPECT_EQ(pa::kErrorFileForm, pa::ErrorGetCode());
  EXPECT_EQ(0u, pa::StreamCreateFile(0, dir_.File("junk.ogg").c_str(), 0, 0, 0));
  EXPECT_EQ(pa::kErrorFileForm, pa::ErrorGetCode());
  // An empty memory block is refused as a bad parameter, before its contents come into question.
  EXPECT_EQ(0u, pa::StreamCreateFile(1, "x", 0, 0, 0));
  EXPECT_EQ(pa::kErrorIllParam, pa::ErrorGetCode());
  EXPECT_EQ(0u, pa::MusicLoad(0, dir_.File("junk.ogg").c_str(), 0, 0, 0, 0));
  EXPECT_EQ(pa::kErrorFileForm, pa::ErrorGetCode());
}

TEST_F(AudioTest, ChannelPlaysPausesStopsAndEnds) {
  // The device runs at the tone's own rate, so one rendered frame uses up one of its 2205 frames.
  ASSERT_EQ(1, pa::Init(1, 22050, 0, 0, nullptr));
  auto path = WriteTone(dir_.File("t.flac"), ToneFormat::Flac, 2205);  // 0.1 s
  pa::Handle s = pa::SampleLoad(0, path.c_str(), 0, 0, 1, pa::kSampleOverVol);
  pa::Handle ch = pa::SampleGetChannel(s, 0);
  ASSERT_NE(0u, ch);
  EXPECT_EQ(pa::kActiveStopped, pa::ChannelIsActive(ch));
  // A channel that has been handed out but not started must add exact silence.
  EXPECT_EQ(0.0f, Peak(pa::testing::Render(100)));

  ASSERT_EQ(1, pa::ChannelPlay(ch, 1));
  EXPECT_GT(Peak(pa::testing::Render(500)), 0.45f);
  ASSERT_EQ(1, pa::ChannelSetAttribute(ch, pa::kAttribVol, 0.5f));
  // The half-scale tone at half volume: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(0.25f, Peak(pa::testing::Render(500)), 0.02f);
  ASSERT_EQ(1, pa::ChannelPause(ch));
  EXPECT_EQ(pa::kActivePaused, pa::ChannelIsActive(ch));
  // Taken while paused and compared after another render, to show that a paused channel doesn't
  // move on.
  const double at = pa::testing::GetChannelState(ch).position;
  EXPECT_EQ(0.0f, Peak(pa::testing::Render(500)));
  EXPECT_EQ(at, pa::testing::GetChannelState(ch).position);
  // A second argument of 0 goes on from the pause, while 1 starts from the beginning. 1000 frames
  // have been played, so 1205 are left and the next 2000 run past the end.
  ASSERT_EQ(1, pa::ChannelPlay(ch, 0));  // resumes where it was
  EXPECT_EQ(pa::kActivePlaying, pa::ChannelIsActive(ch));
  pa::testing::Render(2000);  // past the end
  EXPECT_EQ(pa::kActiveStopped, pa::ChannelIsActive(ch));

  // A channel that has reached its end is still valid and can be started again.
  ASSERT_EQ(1, pa::ChannelPlay(ch, 1));
  ASSERT_EQ(1, pa::ChannelStop(ch));
  EXPECT_EQ(0.0f, Peak(pa::testing::Render(100)));
  // Freeing the sample takes its channels with it, so a channel handle kept by the caller is
  // refused afterwards.
  EXPECT_EQ(1, pa::SampleFree(s));
  EXPECT_EQ(0, pa::ChannelPlay(ch, 1));
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
}

TEST_F(AudioTest, BusySampleReplacesByItsOverrideRuleOrRefuses) {
  InitDefault();
  auto path = WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 22050);
  // Both samples allow one channel at a time, the fifth argument. They differ only in the override
  // flag, which decides what happens when that channel is busy.
  pa::Handle overVol = pa::SampleLoad(0, path.c_str(), 0, 0, 1, pa::kSampleOverVol);
  pa::Handle refusing = pa::SampleLoad(0, path.c_str(), 0, 0, 1, 0);

  pa::Handle first = pa::SampleGetChannel(overVol, 0);
  EXPECT_EQ(first, pa::SampleGetChannel(overVol, 0));  // a stopped channel is handed out again
  pa::ChannelPlay(first, 1);
  // The first channel is still playing, so it is given up for a new one under a new handle. A
  // caller that kept the old handle now holds one that no longer exists.
  pa::Handle second = pa::SampleGetChannel(overVol, 0);
  ASSERT_NE(0u, second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(pa::testing::GetChannelState(first).exists);

  pa::Handle only = pa::SampleGetChannel(refusing, 0);
  pa::ChannelPlay(only, 1);
  // Without the flag the playing channel is left alone and the request fails.
  EXPECT_EQ(0u, pa::SampleGetChannel(refusing, 0));
  EXPECT_EQ(pa::kErrorNoChan, pa::ErrorGetCode());
}

TEST_F(AudioTest, ThreeDChannelIsPannedAndAttenuatedAgainstTheListener) {
  InitDefault();
  auto path = WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 22050);
  pa::Handle s = pa::SampleLoad(0, path.c_str(), 0, 0, 1, pa::kSample3D | pa::kSampleOverDist);
  pa::Handle plain = pa::SampleLoad(0, path.c_str(), 0, 0, 1, 0);
  pa::Vector3 pos{5, 0, 0};
  // A 3D device is not enough: the sample itself must have been loaded with the 3D flag to take a
  // position.
  EXPECT_EQ(0, pa::ChannelSet3DPosition(pa::SampleGetChannel(plain, 0), &pos, nullptr, nullptr));
  EXPECT_EQ(pa::kErrorNo3D, pa::ErrorGetCode());

  // The listener stands at x = 10, faces +z and has +y up, which puts +x on the right. The source
  // at x = 12 is therefore two units to the right.
  pa::Vector3 listener{10, 0, 0}, front{0, 0, 1}, top{0, 1, 0};
  ASSERT_EQ(1, pa::Set3DPosition(&listener, nullptr, &front, &top));
  pa::Handle ch = pa::SampleGetChannel(s, 0);
  pa::Vector3 right{12, 0, 0};
  ASSERT_EQ(1, pa::ChannelSet3DPosition(ch, &right, nullptr, nullptr));
  EXPECT_EQ(12.0f, pa::testing::GetChannelState(ch).position3D.x);
  pa::ChannelPlay(ch, 1);
  auto out = pa::testing::Render(1000);
  float l = 0, r = 0;
  // The output is interleaved, with left at even places and right at odd ones.
  for (size_t i = 0; i < out.size(); i += 2) {
    l = std::max(l, std::fabs(out[i]));
    r = std::max(r, std::fabs(out[i + 1]));
  }
  // Full volume reaches one unit, so at two units the 0.5 tone is halved to 0.25, between the two
  // bounds.
  EXPECT_GT(r, 0.2f);
  EXPECT_LT(l, 0.01f);
  EXPECT_LT(r, 0.3f);  // two units away from a source whose full volume reaches one unit
}

// Module text fields are fixed-width and need no terminating NUL.
void PutText(unsigned char* at, std::string_view text) {
  // Nothing is added after the text and no room is checked; the caller must leave enough, and the
  // zeroed buffer pads the rest of the field.
  std::copy(text.begin(), text.end(), at);
}

// A one-pattern, four-channel module: one looped square-wave sample played on the first row.
std::vector<unsigned char> TinyModule() {
  // In order: a 20-byte title, 31 sample headers of 30 bytes, song length and restart, 128 orders,
  // the 4-byte tag, one pattern and 64 bytes of sound. The pattern is 64 rows of 4 channels at 4
  // bytes, 1024 in all.
  std::vector<unsigned char> m(20 + 31 * 30 + 2 + 128 + 4 + 1024 + 64, 0);
  PutText(m.data(), "tiny tune");
  unsigned char* sample = m.data() + 20;
  PutText(sample, "square");
  // These fields are 16-bit big-endian and this is the low byte. 32 words are 64 bytes, which must
  // match the sound data at the end.
  sample[23] = 32;  // length in words
  sample[25] = 64;  // volume
  sample[29] = 32;  // loop length in words
  // The unused samples get a loop length of one word, the format's usual way to say that they
  // don't loop.
  for (int i = 1; i < 31; ++i) m[20 + i * 30 + 29] = 1;
  std::size_t at = 20 + 31 * 30;
  m[at++] = 1;    // song length
  m[at++] = 127;  // restart
  at += 128;      // order list: pattern 0
  PutText(m.data() + at, "M.K.");
  at += 4;
  // The period takes 12 bits: 428 is 1 * 256 + 172, so the first byte is 1 and the second 172. The
  // sample number's low four bits go in the upper half of the third byte.
  const int period = 428;
  m[at] = static_cast<unsigned char>(period >> 8);
  m[at + 1] = static_cast<unsigned char>(period & 0xFF);
  m[at + 2] = 1 << 4;  // sample 1
  // Steps over the whole pattern; the other cells stay zero, which means no note.
  at += 1024;
  // Signed 8-bit values, 32 high and 32 low, make one cycle of the square wave.
  for (int i = 0; i < 64; ++i) m[at + i] = static_cast<unsigned char>(i < 32 ? 100 : -100);
  return m;
}

TEST_F(AudioTest, TrackerMusicPlaysAsAStream) {
  InitDefault();
  const auto module = TinyModule();
  pa::Handle music =
      pa::MusicLoad(1, module.data(), 0, static_cast<std::uint32_t>(module.size()), 0, 0);
  ASSERT_NE(0u, music) << pa::ErrorGetCode();
  EXPECT_STREQ("TITLE=tiny tune", pa::ChannelGetTags(music, pa::kTagOgg));
  // At the format's default speed a row is 6 ticks of 20 ms, so 64 rows last 64 * 0.12 = 7.68 s.
  EXPECT_GT(pa::ChannelBytes2Seconds(music, pa::ChannelGetLength(music, 0)), 7.0);
  ASSERT_EQ(1, pa::ChannelPlay(music, 1));
  EXPECT_GT(Peak(pa::testing::Render(500)), 0.01f);
  EXPECT_EQ(1, pa::MusicFree(music));
  // The handle is dead after the first call, so freeing twice is refused with an error.
  EXPECT_EQ(0, pa::MusicFree(music));
  EXPECT_EQ(pa::kErrorHandle, pa::ErrorGetCode());
  // Bytes that are no module.
  const std::string junk(2000, 'x');
  // The block is longer than the 1084 bytes that come before the first pattern, so it is the
  // contents that are refused, not the length.
  EXPECT_EQ(0u, pa::MusicLoad(1, junk.data(), 0, 2000, 0, 0));
  EXPECT_EQ(pa::kErrorFileForm, pa::ErrorGetCode());
}

TEST_F(AudioTest, StreamLoopsOnlyWithTheLoopFlag) {
  ASSERT_EQ(1, pa::Init(1, 22050, 0, 0, nullptr));
  auto path = WriteTone(dir_.File("t.ogg"), ToneFormat::Ogg, 2205);
  pa::Handle looping = pa::StreamCreateFile(0, path.c_str(), 0, 0, pa::kSampleLoop);
  pa::Handle once = pa::StreamCreateFile(0, path.c_str(), 0, 0, 0);
  pa::ChannelPlay(looping, 1);
  pa::ChannelPlay(once, 1);
  pa::testing::Render(21000);  // nine and a half times the length
  EXPECT_EQ(pa::kActivePlaying, pa::ChannelIsActive(looping));
  // Only completed passes count: 9 * 2205 = 19845 frames fit into 21000, while a tenth would need
  // 22050.
  EXPECT_EQ(9, pa::testing::GetChannelState(looping).loops);
  // The other stream has ended by now, so this sound comes from the looping one alone.
  EXPECT_GT(Peak(pa::testing::Render(500)), 0.4f);
  EXPECT_EQ(pa::kActiveStopped, pa::ChannelIsActive(once));
  EXPECT_EQ(0, pa::testing::GetChannelState(once).loops);
  EXPECT_EQ(1, pa::StreamFree(looping));
  // A stream that has played to its end still counts until it is freed. Free then drops whatever
  // is left.
  EXPECT_EQ(1, pa::testing::StreamCount());
  EXPECT_EQ(1, pa::Free());
  EXPECT_EQ(0, pa::testing::StreamCount());
}

TEST_F(AudioTest, OggCommentsComeBackAsTags) {
  InitDefault();
  auto path = WriteTone(dir_.File("t.ogg"), ToneFormat::Ogg, 2205, 22050, 1, "Night Watch");
  pa::Handle h = pa::StreamCreateFile(0, path.c_str(), 0, 0, 0);
  const char* tags = pa::ChannelGetTags(h, pa::kTagOgg);
  ASSERT_NE(nullptr, tags);
  EXPECT_STREQ("TITLE=Night Watch", tags);
  // The tags are strings placed one after another, and an empty one closes the list. A reader
  // steps past each NUL and stops at a second one.
  EXPECT_EQ('\0', tags[std::strlen(tags) + 1]);
}

// What the callbacks share through their user pointer. It must outlive the stream, since freeing
// the stream still calls the close procedure.
struct ProcsState {
  std::string bytes;
  size_t pos = 0;
  int closed = 0;
};

TEST_F(AudioTest, StreamReadsThroughFileProcedures) {
  InitDefault();
  ProcsState st;
  st.bytes = velmor::test::ReadFile(WriteTone(dir_.File("t.wav"), ToneFormat::Wav, 1000));
  // The procedures are given by position: close, length, read and seek. The lambdas capture
  // nothing, so they can become plain function pointers, and their state arrives as the last
  // argument.
  pa::FileProcs procs{
      [](void* u) { ++static_cast<ProcsState*>(u)->closed; },
      [](void* u) -> std::uint64_t { return static_cast<ProcsState*>(u)->bytes.size(); },
      [](void* buf, std::uint32_t len, void* u) -> std::uint32_t {
        auto* p = static_cast<ProcsState*>(u);
        // Near the end a read gives fewer bytes than asked for, and 0 at the end itself. The
        // subtraction can't wrap, because pos never passes the size.
        size_t n = std::min<size_t>(len, p->bytes.size() - p->pos);
        std::memcpy(buf, p->bytes.data() + p->pos, n);
        p->pos += n;
        return static_cast<std::uint32_t>(n);
      },
      [](std::uint64_t off, void* u) -> int {
        auto* p = static_cast<ProcsState*>(u);
        // A seek to exactly the end is allowed; one beyond it fails and leaves the position alone.
        if (off > p->bytes.size()) return 0;
        p->pos = off;
        return 1;
      }};
  pa::Handle h = pa::StreamCreateFileUser(0, 0, &procs, &st);
  ASSERT_NE(0u, h);
  // This is the decoded length, 1000 mono frames of 2 bytes, not the size of the file with its
  // header.
  EXPECT_EQ(2000u, pa::ChannelGetLength(h, pa::kPosByte));
  EXPECT_EQ(1, pa::StreamFree(h));
  // Exactly one close: none while the stream was being opened and measured, and no second one on
  // freeing.
  EXPECT_EQ(1, st.closed);
}

}  // namespace
