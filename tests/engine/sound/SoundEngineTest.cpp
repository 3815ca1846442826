/*
 * Runs the sound engine against an audio library with test devices and checks what a player would
 * hear and what the logs record. The fixture installs two named devices and then builds the
 * engine, and the tests make chosen starts fail through an init hook or per-device failures. The
 * probe tests compare the sequence of attempted starts and the log lines with a table of fallback
 * chains. The sample and music tests write short tones to disk or into an archive, load them
 * through the engine, then render output and read channel state. Since the library and the 3D and
 * volume settings are global to the process, each test sets the ones it depends on before it
 * initializes or loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/SoundEngineLinks.h"
#include "engine/sound/VelmorLoadedMusic.h"
#include "engine/sound/VelmorSoundCapsInfo.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "engine/sound/VelmorStreamingMusic.h"
#include "engine/sound/VelmorSupportedSoundDevice.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassChannel.h"
#include "foundation/bass/TBassSample.h"
#include "foundation/bass/TBassSampleInfo.h"
#include "foundation/bass/TBassStream.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramFolderTestSupport.h"
#include "tests/support/ToneFiles.h"

namespace pa = platform::audio;
using velmor::test::Peak;
using velmor::test::ToneFormat;
using velmor::test::WriteTone;

namespace {

// Matched both as a part of the log and as a whole line, so it has to equal the engine's text
// exactly, with nothing before or after it.
const char kNoSound[] = "Sound: no audio device could be started, the game runs without sound";

class SoundEngineTest : public velmor::test::ProgramFolderTest {
 protected:
  // The names become devices 1 and 2. Device 0 is the no-sound device and -1 asks for the default
  // one.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    pa::testing::UseTestDevices({"Speakers", "Headphones"});
    sound_ = std::make_unique<VelmorSoundEngine>();
  }
  // The engine goes first, so its destructor runs before the base fixture takes down what it set
  // up.
  void TearDown() override {
    sound_.reset();
    ProgramFolderTest::TearDown();
  }

  // Creates the parent folders first, since the program folder may not have them yet. Tests either
  // load by the returned path or ignore it and use the relative name.
  std::string Tone(const std::string& relative, ToneFormat format, int frames) {
    std::filesystem::path p = dir.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    return WriteTone(p.string(), format, frames);
  }

  // A sample has no channel before its first Play, so a null pointer maps to handle 0 instead of
  // being dereferenced.
  static pa::Handle H(const std::shared_ptr<TBassChannel>& c) {
    return c ? static_cast<pa::Handle>(c->handle) : 0u;
  }

  std::unique_ptr<VelmorSoundEngine> sound_;
};

// The search goes on one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---------------------------------------------------------------- the probe and its fallback chain

struct ProbeCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Called for each start the library is asked for. It answers 0 to let the device start or an
  // error code to refuse it.
  std::function<int(int device, std::uint32_t freq, std::uint32_t flags)> hook;
  std::vector<std::pair<int, int>> attempts;  // (device, rate) in order
  // When the chain runs out, the table expects device 0 here and 44100 as the rate, whatever was
  // tried last.
  int device;                                 // of the answer
  int rate;
  bool noSound;  // the chain ran out of fallbacks
};

std::vector<std::pair<int, int>> Devices(const std::vector<int>& devices, int rate) {
  std::vector<std::pair<int, int>> out;
  for (int d : devices) out.emplace_back(d, rate);
  return out;
}

// The rates in the order the probe steps down through them after a format error. The order matters
// because the attempts are compared as a sequence.
std::vector<std::pair<int, int>> Rates(int device) {
  std::vector<std::pair<int, int>> out;
  for (int r : {44100, 32000, 24000, 22050, 16000, 15000, 12000, 11025, 9600, 8000})
    out.emplace_back(device, r);
  return out;
}

// Each hook may fail with one error code only. The log checks in the test count one shown failure
// and lump the others together, which would not hold for a case that mixes errors.
std::vector<ProbeCase> ProbeCases() {
  std::vector<ProbeCase> cases;
  // A driver error moves on to the next device at the same rate: the default, then 1 to 9, then 0,
  // which makes eleven attempts.
  cases.push_back({"EveryDeviceFailsEndsWithoutSound",
                   [](int, std::uint32_t, std::uint32_t) { return pa::kErrorDriver; },
                   Devices({-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 44100), 0, 44100, true});
  // The same walk of eleven, but the last attempt succeeds. Ending on device 0 this way is a valid
  // answer and writes no serious line.
  cases.push_back(
      {"DeviceChainEndsOnTheNoSoundDevice",
       [](int d, std::uint32_t, std::uint32_t) { return d == 0 ? 0 : pa::kErrorDevice; },
       Devices({-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 44100), 0, 44100, false});
  // Ten rates on the default device and ten on device 1 make twenty attempts. After the second
  // device the probe gives up and does not go on to device 2.
  auto rates = Rates(-1);
  auto more = Rates(1);
  rates.insert(rates.end(), more.begin(), more.end());
  cases.push_back({"FormatChainEndsAfterTheSecondDevice",
                   [](int, std::uint32_t, std::uint32_t) { return pa::kErrorFormat; }, rates, 0,
                   44100, true});
  cases.push_back(
      {"FormatErrorTriesTheNextLowerRate",
       [](int, std::uint32_t f, std::uint32_t) { return f == 44100 ? pa::kErrorFormat : 0; },
       {{-1, 44100}, {-1, 32000}},
       -1,
       32000,
       false});
  // Changing the device also resets the rate: after 8000 is refused on -1, device 1 is asked for
  // 44100 again, the eleventh attempt.
  cases.push_back(
      {"FormatErrorAt8000TriesDevice1",
       [](int d, std::uint32_t, std::uint32_t) { return d == -1 ? pa::kErrorFormat : 0; },
       [] {
         auto r = Rates(-1);
         r.emplace_back(1, 44100);
         return r;
       }(),
       1, 44100, false});
  // Both entries look alike because an attempt records only device and rate, while the retry
  // differs in its flags. The hook refuses it as well, so the probe stops instead of looping.
  cases.push_back({"No3DRetriesWithout3DOnce",
                   [](int, std::uint32_t, std::uint32_t) { return pa::kErrorNo3D; },
                   {{-1, 44100}, {-1, 44100}},
                   0,
                   44100,
                   true});
  // The hook keeps answering that the device is already started, even after the retry, which shows
  // that the retry happens once and cannot go on forever.
  cases.push_back({"AlreadyFreesAndRetriesOnce",
                   [](int, std::uint32_t, std::uint32_t) { return pa::kErrorAlready; },
                   {{-1, 44100}, {-1, 44100}},
                   0,
                   44100,
                   true});
  return cases;
}

class ProbeTest : public SoundEngineTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, FallbackChainEnds) {
  pa::testing::SetInitHook(GetParam().hook);
  // Device -1 at 44100 is the first pair in every case's list of attempts.
  auto caps = VelmorSoundEngine::AttemptToInitBass(0, -1, 44100, 1, 1, 0);
  // The probe answers a record even when nothing could be started, so callers can read its fields
  // without a null check for that outcome.
  ASSERT_NE(nullptr, caps);
  EXPECT_EQ(GetParam().device, caps->Device);
  EXPECT_EQ(GetParam().rate, caps->SampleRate);
  std::vector<std::pair<int, int>> seen;
  for (const auto& a : pa::testing::InitLog())
    seen.emplace_back(a.device, static_cast<int>(a.freq));
  // Compares order and number as well as content, so an extra, missing or swapped attempt fails
  // the case.
  EXPECT_EQ(GetParam().attempts, seen);
  // The steps go to the normal log; the serious one holds at most the line that says it all.
  EXPECT_EQ(GetParam().noSound ? 1 : 0, CountOf(Errors(), kNoSound));
  EXPECT_EQ(GetParam().noSound ? 1 : 0, static_cast<int>(ErrorLines().size())) << Errors();
  // Every case fails with one kind of error: its first failed attempt is shown, and the attempts
  // that failed alike after it are counted in one line.
  const int failures = static_cast<int>(seen.size()) - (GetParam().noSound ? 0 : 1);
  // With eleven attempts and no success there are 11 failures: one is shown in full and the count
  // line says 10. If the eleventh succeeds, there are 10 failures and the line says 9.
  EXPECT_EQ(failures > 0 ? 1 : 0, CountOf(Log(), "AttemptToInitBass Failed [Settings]"));
  // With a single failure the text searched for would say "0 more attempts", and it must not
  // appear.
  EXPECT_EQ(failures > 1 ? 1 : 0,
            CountOf(Log(), "AttemptToInitBass: " + std::to_string(failures - 1) +
                               " more attempts failed with an error shown above\r\n"))
      << Log();
  EXPECT_EQ(-1, pa::GetDevice());  // the probe leaves the library closed
  if (GetParam().noSound) {
    EXPECT_EQ(0, caps->ThreeDSupported);
  }
}

INSTANTIATE_TEST_SUITE_P(Chains, ProbeTest, ::testing::ValuesIn(ProbeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundEngineTest, ProbeLogsItsLinesAndTexts) {
  pa::testing::FailDevice(-1, pa::kErrorDriver);
  // None of the answers checked below is -5, so an output the probe left untouched would be
  // noticed.
  int threeD = -5, latency = -5, minBuffer = -5, rate = -5, device = -5;
  EXPECT_EQ(0, VelmorSoundEngine::GetCaps(threeD, latency, minBuffer, rate, device));
  EXPECT_EQ(1, threeD);
  EXPECT_EQ(44100, rate);
  EXPECT_EQ(1, device);
  EXPECT_EQ(0, minBuffer);
  const std::string log = Log();
  // The fields run together without separators between some of them, and the text is matched to
  // the character, line ends included.
  EXPECT_NE(std::string::npos,
            log.find("AttemptToInitBass Failed [Settings] HWND:0Device:-1SR:44100 Use3D:1 "
                     "TestLcy:1Last Ditch:0\r\n"
                     "Error:BASS_ERROR_DRIVER\r\n"));
  EXPECT_EQ(Errors(), "") << "the probe found a device: nothing for the player to act on";
  for (const char* line : {"Audio Device Info:\r\n", "DirectSound Version:0\r\n",
                           "Sample Rate:44100\r\n", "HW Memory:0/0\r\n", "Speakers:2\r\n"}) {
    EXPECT_NE(std::string::npos, log.find(line)) << line;
  }
  // The last entry is the start that succeeded, on device 1. Its flags must be exactly 3D and
  // latency, with nothing else set.
  auto log0 = pa::testing::InitLog();
  EXPECT_EQ(static_cast<std::uint32_t>(pa::kDevice3D | pa::kDeviceLatency), log0.back().flags);
}

TEST_F(SoundEngineTest, ProbeRaisesOnMemoryAndUnknownErrors) {
  pa::testing::SetInitHook([](int, std::uint32_t, std::uint32_t) { return pa::kErrorMem; });
  // The inner catch checks the message and throws again, so that the outer macro can still check
  // the exception's type.
  EXPECT_THROW(
      {
        try {
          VelmorSoundEngine::AttemptToInitBass(0, -1, 44100, 1, 0, 0);
        } catch (const velmor::RuntimeError& e) {
          EXPECT_STREQ("Insufficient memory to load sound engine!", e.what());
          throw;
        }
      },
      velmor::RuntimeError);
  // Drops the attempt of the memory error, so the two entries counted below belong to the unknown
  // error alone.
  pa::testing::ClearInitLog();
  pa::testing::SetInitHook([](int, std::uint32_t, std::uint32_t) { return pa::kErrorUnknown; });
  EXPECT_THROW(VelmorSoundEngine::AttemptToInitBass(0, -1, 44100, 1, 0, 0), velmor::RuntimeError);
  // An unknown error gets one more chance on device 1. When that fails too, the probe raises
  // instead of walking the other devices.
  ASSERT_EQ(2u, pa::testing::InitLog().size());
  EXPECT_EQ(1, pa::testing::InitLog()[1].device);
  EXPECT_NE(std::string::npos, Errors().find("Cannot Initialize at all - Even with no output!"));
}

TEST_F(SoundEngineTest, ForcedTwoDNeverAsksFor3D) {
  velmor::soundlinks::SetForce2D(1);
  int threeD = -1, latency, minBuffer, rate, device;
  VelmorSoundEngine::GetCaps(threeD, latency, minBuffer, rate, device);
  EXPECT_EQ(0, threeD);
  for (const auto& a : pa::testing::InitLog()) EXPECT_EQ(0u, a.flags & pa::kDevice3D);

  // The probe's answer has to be passed on by hand: LoadSoundSample chooses between 2D and 3D
  // samples by this setting.
  velmor::soundlinks::SetThreeDSoundSupported(threeD);
  sound_->Initialize();
  auto s = sound_->LoadSoundSample(Tone("Sounds/a.wav", ToneFormat::Wav, 100));
  // A failed cast on a loaded sample means the plain 2D class was chosen.
  EXPECT_EQ(nullptr, std::dynamic_pointer_cast<Velmor3DSoundSample>(s));
  EXPECT_EQ(nullptr, VelmorSoundEngine::ListenerPosition);
}

// A machine without a sound device, as the game starts on it: the probe walks every device and
// the library falls back to no sound, and the serious-error log says so in one line.
TEST_F(SoundEngineTest, WithoutASoundDeviceTheSeriousLogSaysSoOnce) {
  pa::testing::SetInitHook([](int, std::uint32_t, std::uint32_t) { return pa::kErrorDriver; });
  int threeD = 0, latency = 0, minBuffer = 0, rate = 0, device = 0;
  VelmorSoundEngine::GetCaps(threeD, latency, minBuffer, rate, device);
  sound_->Initialize();
  // A second start fails in the same way but must not repeat the serious line.
  sound_->Initialize();
  EXPECT_EQ(std::vector<std::string>{kNoSound}, ErrorLines());
  // The eleven devices fail alike: the normal log shows the first and counts the others.
  EXPECT_EQ(1, CountOf(Log(), "AttemptToInitBass Failed [Settings]"));
  // Counts the probe's line only. The lines from Initialize say "Error Code:" and so do not
  // contain this text.
  EXPECT_EQ(1, CountOf(Log(), "Error:BASS_ERROR_DRIVER\r\n"));
  EXPECT_EQ(1, CountOf(Log(),
                       "AttemptToInitBass: 10 more attempts failed with an error shown "
                       "above\r\n"));
  // Two calls to Initialize with two refused starts each, the default device and then the no-sound
  // device.
  EXPECT_EQ(4, CountOf(Log(), "BASS_INIT - Error Code:BASS_ERROR_DRIVER"));
}

TEST_F(SoundEngineTest, DeviceRecordsNeedADriverName) {
  auto d1 = VelmorSoundEngine::GetSoundDeviceInfo(1);
  ASSERT_NE(nullptr, d1);
  EXPECT_EQ(1, d1->Device);
  EXPECT_EQ("Speakers", d1->Description);
  // The driver's name is the text "null", not a missing value. It is enough for device 1 to get a
  // record.
  EXPECT_EQ("null", d1->filename);
  EXPECT_EQ(nullptr,
            VelmorSoundEngine::GetSoundDeviceInfo(0));  // the no-sound device has no driver
  EXPECT_NE(nullptr, VelmorSoundEngine::GetSoundDeviceInfo(2));
  EXPECT_EQ(nullptr, VelmorSoundEngine::GetSoundDeviceInfo(3));
  // Only the two devices that gave a record are listed; 0 and 3 leave nothing behind.
  EXPECT_EQ(2u, VelmorSupportedSoundDevice::List().size());
}

TEST_F(SoundEngineTest, GameStartFallsBackToNoSoundInsteadOfStopping) {
  // Only the default device refuses, so the no-sound device is still there to fall back on.
  pa::testing::FailDevice(-1, pa::kErrorDriver);
  EXPECT_NO_THROW(sound_->Initialize());
  EXPECT_EQ(0, pa::GetDevice());
  EXPECT_NE(std::string::npos, Log().find("BASS_INIT - Error Code:BASS_ERROR_DRIVER\r\n"));
  EXPECT_EQ(1, CountOf(Errors(), kNoSound));
  EXPECT_EQ(1u, ErrorLines().size()) << Errors();
  auto s = sound_->Load2DSoundSample(Tone("Sounds/a.wav", ToneFormat::Wav, 1000));
  ASSERT_NE(0, s->Sample->handle);  // samples still load on the no-sound device
  s->Play(0, 0, 0);
  EXPECT_EQ(pa::kActivePlaying, s->Channel->IsActive());

  // Closes the no-sound device opened above, so the next Initialize has to start one again and
  // meets the new failure.
  pa::Free();
  pa::testing::FailDevice(0, pa::kErrorDriver);
  EXPECT_NO_THROW(sound_->Initialize());  // nothing starts: every sample is silent
  // The tone written above is still on disk, so handle 0 comes from the library not running and
  // not from a missing file.
  auto silent = sound_->Load2DSoundSample("Sounds/a.wav");
  EXPECT_EQ(0, silent->Sample->handle);
  EXPECT_NO_THROW(silent->Play(0, 0, 0));
}

// ---------------------------------------------------------------- samples

TEST_F(SoundEngineTest, SampleFromAnArchivePlaysAndStops) {
  const std::string bytes =
      velmor::test::ReadFile(WriteTone(dir.File("src.wav"), ToneFormat::Wav, 2205));
  AttachPak("Sounds.pak", {{"Sounds/Beep.wav", bytes}});
  Tone("Sounds/Beep.wav", ToneFormat::Wav, 100);  // a shorter loose copy: the archive wins
  sound_->Initialize();

  auto s = sound_->Load2DSoundSample("Sounds/Beep.wav");
  ASSERT_NE(0, s->Sample->handle);
  // 2205 frames of 16-bit mono are 4410 bytes. The loose copy has 100 frames and would give 200,
  // so the length tells which file was read.
  EXPECT_EQ(2205 * 2, s->Sample->GetInfo()->GetLength());
  EXPECT_EQ(pa::kSampleOverVol, static_cast<std::uint32_t>(s->Sample->GetInfo()->GetFlags()));
  // Loading does not take a channel; the first Play does.
  EXPECT_EQ(nullptr, s->Channel);
  s->Play(0, 0, 0);
  ASSERT_NE(nullptr, s->Channel);
  EXPECT_EQ(pa::kActivePlaying, s->Channel->IsActive());
  EXPECT_GT(Peak(pa::testing::Render(441)), 0.45f);
  s->SetVolume(0.25f);
  EXPECT_EQ(0.25f, pa::testing::GetChannelState(H(s->Channel)).volume);
  s->Channel->Stop();
  EXPECT_EQ(pa::kActiveStopped, s->Channel->IsActive());
  EXPECT_EQ(0.0f, Peak(pa::testing::Render(441)));

  s->Play(0, 0, 0);  // from the start again, then to its end
  // The tone lasts 0.1 s, 2205 frames at 22050 Hz, so rendering one second runs well past its end.
  pa::testing::Render(44100);
  EXPECT_EQ(pa::kActiveStopped, s->Channel->IsActive());
}

TEST_F(SoundEngineTest, MissingOrUndecodableFileGivesASilentSampleAndAWarning) {
  sound_->Initialize();
  velmor::test::WriteFile(dir.File("junk.ogg"), std::string(200, 'j'));
  struct Case {
    std::string file;
    const char* error;
    bool threeD;
  };
  // A missing file and a file that cannot be decoded on the 2D path, then a missing file on the 3D
  // path. Each must leave an object that callers can go on using.
  for (const Case& c : {Case{"Sounds/none.wav", "BASS_ERROR_FILEOPEN", false},
                        Case{"junk.ogg", "BASS_ERROR_FILEFORM", false},
                        Case{"Sounds/none.ogg", "BASS_ERROR_FILEOPEN", true}}) {
    velmor::soundlinks::SetThreeDSoundSupported(c.threeD ? 1 : 0);
    std::shared_ptr<VelmorSoundSample> s;
    ASSERT_NO_THROW(s = c.threeD ? sound_->LoadSoundSample(c.file)
                                 : sound_->Load2DSoundSample(c.file));
    // Handle 0 marks the silent sample. Play then takes no channel, so SetVolume has to cope with
    // a null one, and a clone is silent as well.
    EXPECT_EQ(0, s->Sample->handle);
    EXPECT_NO_THROW(s->Play(1, 2, 3));
    EXPECT_EQ(nullptr, s->Channel);
    EXPECT_NO_THROW(s->SetVolume(0.5f));
    EXPECT_EQ(0, s->Clone()->Sample->handle);
    // The warning names the file as the caller gave it, not as a full path.
    EXPECT_NE(std::string::npos, Errors().find(std::string("BASS_SampleLoad failed with Error:") +
                                               c.error + " File:" + c.file + "\r\n"))
        << c.file;
  }
}

// SetListenerToActor takes any type with these three members, so the test needs no real game
// actor.
struct FakeActor {
  float XPos = 0, YPos = 0, ZPos = 0;
};

TEST_F(SoundEngineTest, ThreeDSamplePositionReachesItsChannel) {
  velmor::soundlinks::SetThreeDSoundSupported(1);
  sound_->Initialize();
  auto s = sound_->LoadSoundSample(Tone("Sounds/Step.ogg", ToneFormat::Ogg, 4410));
  ASSERT_NE(nullptr, std::dynamic_pointer_cast<Velmor3DSoundSample>(s));
  EXPECT_EQ(0x30008, s->Sample->GetInfo()->GetFlags());
  // Three different values, one of them negative, so that swapped axes or a lost sign show up. All
  // are exact in a float, which allows the comparisons for equality.
  s->Play(4.5f, -2.0f, 7.25f);
  ASSERT_NE(nullptr, s->Channel);
  auto st = pa::testing::GetChannelState(H(s->Channel));
  EXPECT_EQ(pa::kActivePlaying, st.active);
  EXPECT_TRUE(st.is3D);
  EXPECT_EQ(1, st.mode3D);
  EXPECT_EQ(4.5f, st.position3D.x);
  EXPECT_EQ(-2.0f, st.position3D.y);
  EXPECT_EQ(7.25f, st.position3D.z);
  EXPECT_EQ(1, s->Sample->GetInfo()->GetMode3D());

  s->Play(-1, 0, 0);  // one playback at a time: the channel is taken over
  EXPECT_EQ(-1.0f, pa::testing::GetChannelState(H(s->Channel)).position3D.x);

  auto actor = std::make_shared<FakeActor>();
  actor->XPos = 10;
  actor->YPos = 1;
  actor->ZPos = -3;
  sound_->SetListenerToActor(actor);
  EXPECT_EQ(10.0f, pa::testing::ListenerPosition().x);
  EXPECT_EQ(-3.0f, pa::testing::ListenerPosition().z);
  // The orientation is fixed: up is -1 on y and front is +1 on z. The actor supplies only the
  // position.
  EXPECT_EQ(-1.0f, pa::testing::ListenerTop().y);
  EXPECT_EQ(1.0f, pa::testing::ListenerFront().z);
  // A null actor is answered with 0 instead of being read.
  EXPECT_EQ(0, sound_->SetListenerToActor(std::shared_ptr<FakeActor>()));
}

TEST_F(SoundEngineTest, CloneCopiesTheDataIntoA3DSampleAndCountsAsAResource) {
  sound_->Initialize();
  // The count belongs to the class and not to one object, so the test compares with the value
  // found here instead of assuming zero.
  const int before = VelmorSoundSample::GetResourceUse();
  auto s = sound_->Load2DSoundSample(Tone("Sounds/a.flac", ToneFormat::Flac, 3000));
  EXPECT_EQ(before + 1, VelmorSoundSample::GetResourceUse());
  {
    auto clone = s->Clone();
    EXPECT_EQ(before + 2, VelmorSoundSample::GetResourceUse());
    // The clone is a 3D sample although the source was loaded as 2D.
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<Velmor3DSoundSample>(clone));
    auto a = s->Sample->GetInfo();
    auto b = clone->Sample->GetInfo();
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a->GetLength(), b->GetLength());
    EXPECT_EQ(a->GetFreq(), b->GetFreq());
    // The second buffer takes its size from the first, which is already built because declarators
    // are initialized from left to right.
    std::vector<std::uint8_t> da(static_cast<size_t>(a->GetLength())), db(da.size());
    s->Sample->GetData(da.data());
    clone->Sample->GetData(db.data());
    EXPECT_EQ(da, db);
  }
  EXPECT_EQ(before + 1, VelmorSoundSample::GetResourceUse());
  s->Destroy();
  EXPECT_EQ(1,
            pa::testing::SampleCount());  // releasing the clone's object leaves its library sample
  s.reset();
  EXPECT_EQ(before, VelmorSoundSample::GetResourceUse());
}

// ---------------------------------------------------------------- music

TEST_F(SoundEngineTest, StreamedMusicLoopsAndPauses) {
  // Set before the music starts: a new stream takes its volume from this setting.
  velmor::soundlinks::SetMusicVolume(0.75f);
  sound_->Initialize();
  EXPECT_EQ(0, sound_->IsMusicPlaying());
  auto music =
      sound_->StreamMusic(Tone("Music/Theme.ogg", ToneFormat::Ogg, 4410));  // 0.2 s at 22050 Hz
  ASSERT_NE(nullptr, music->Stream);
  EXPECT_EQ(music, sound_->Music);
  // Kept apart because Stop clears the Stream pointer, and because the checks below ask the
  // library about this handle.
  const auto h = static_cast<pa::Handle>(music->Stream->handle);
  EXPECT_EQ(0.75f, pa::testing::GetChannelState(h).volume);
  pa::testing::Render(44100);  // one second: five passes
  EXPECT_EQ(1, sound_->IsMusicPlaying());
  // Five passes of 0.2 s mean four returns to the start, and a fifth may fall just on the edge of
  // the rendered second.
  EXPECT_GE(pa::testing::GetChannelState(h).loops, 4);
  // A half-scale tone at volume 0.75 peaks near 0.375.
  EXPECT_GT(Peak(pa::testing::Render(441)), 0.3f);

  sound_->ResumeMusic();  // without a pause: nothing
  EXPECT_EQ(0, music->Paused);
  sound_->PauseMusic();
  // Pausing twice does not stack: the single resume below is enough to play again.
  sound_->PauseMusic();
  EXPECT_EQ(0, sound_->IsMusicPlaying());  // paused, though the stream is alive
  EXPECT_EQ(1, sound_->IsMusicPaused());
  EXPECT_EQ(pa::kActivePaused, music->Stream->IsActive());
  // The volume reaches the stream even while it is paused.
  sound_->SetMusicVolume(0.5f);
  EXPECT_EQ(0.5f, pa::testing::GetChannelState(h).volume);
  sound_->ResumeMusic();
  EXPECT_EQ(1, sound_->IsMusicPlaying());
  music->Stop();
  EXPECT_EQ(nullptr, music->Stream);
  EXPECT_EQ(0, sound_->IsMusicPlaying());
  EXPECT_EQ(0, pa::testing::StreamCount());
}

TEST_F(SoundEngineTest, StreamingReadsTheDiskButLoadedMusicReadsArchives) {
  const std::string bytes =
      velmor::test::ReadFile(WriteTone(dir.File("src.ogg"), ToneFormat::Ogg, 2205));
  std::filesystem::create_directories(dir.Path() / "Music");
  AttachPak("Music.pak", {{"Music/Packed.ogg", bytes}});
  sound_->Initialize();

  // The name exists only inside the archive, so opening it from disk fails. The caller still gets
  // a music object, with a null Stream.
  auto streamed = sound_->StreamMusic("Music/Packed.ogg");
  EXPECT_EQ(nullptr, streamed->Stream);
  EXPECT_EQ(0, sound_->IsMusicPlaying());
  EXPECT_NO_THROW(sound_->PauseMusic());
  // With no stream this value goes nowhere. If it carried over, the next tone would peak near 0.05
  // and fail the check for 0.2 below.
  EXPECT_NO_THROW(sound_->SetMusicVolume(0.1f));

  auto loaded = sound_->LoadMusic("Music/Packed.ogg");
  ASSERT_NE(nullptr, loaded);
  // The length is that of the encoded file, not of the decoded sound.
  EXPECT_EQ(static_cast<int>(bytes.size()), loaded->Length);
  auto music = sound_->StreamLoadedMusic(loaded);
  ASSERT_NE(nullptr, music->Stream);
  EXPECT_EQ(1, sound_->IsMusicPlaying());
  loaded->Destroy();                                 // the stream keeps its own copy
  EXPECT_GT(Peak(pa::testing::Render(2000)), 0.2f);  // a half-scale tone at the music volume 0.5

  // An empty name gives null, while a missing file gives an object of length 0. Streaming that
  // object still answers a music object, again without a stream.
  EXPECT_EQ(nullptr, sound_->LoadMusic(""));
  auto missing = sound_->LoadMusic("Music/None.ogg");
  ASSERT_NE(nullptr, missing);
  EXPECT_EQ(0, missing->Length);
  EXPECT_EQ(nullptr, sound_->StreamLoadedMusic(missing)->Stream);
}

}  // namespace
