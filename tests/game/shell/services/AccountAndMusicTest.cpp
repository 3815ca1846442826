/*
 * Checks the signed-in label and the title music of the main menu. The account tests set
 * environment variables for the length of a test, hand Init plain callbacks in place of label
 * gadgets and read back the captions these receive. The music tests write a small WAV file into
 * the temporary data folder, point TitleMusic at it and follow it through load, play, stop and
 * unload on test audio devices. Without a sound engine nothing loads or plays, so one of them
 * creates an engine first and the other asserts that there is none.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/VelmorLoadedMusic.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorStreamingMusic.h"
#include "foundation/bass/TBassStream.h"
#include "game/shell/services/VelmorMainMenu.h"
#include "game/shell/services/VelmorUserAccountManager.h"
#include "game/shell/settings/VelmorAudioSettings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/FreshState.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ShellTestSupport.h"

using velmor::test::WriteFile;

namespace {

using velmor::test::ScopedEnv;
using UserAccountTest = velmor::test::FreshStateTest;

TEST_F(UserAccountTest, BothWelcomeLabelsShowTheSignedInUser) {
  // The two values differ in case, so the caption shows which variable was read: "username" wins
  // over "USER".
  ScopedEnv username("username", "Mara");
  ScopedEnv user("USER", "mara");
  std::string mainMenu = "unset";
  std::string inGame = "unset";
  VelmorUserAccountManager::Init([&](const std::string& c) { mainMenu = c; },
                                 [&](const std::string& c) { inGame = c; });
  EXPECT_EQ("Currently signed in as: Mara", mainMenu);
  EXPECT_EQ("Currently signed in as: Mara", inGame);

  ::setenv("username", "Jon", 1);
  VelmorUserAccountManager::UpdateUsername();
  EXPECT_EQ("Currently signed in as: Jon", mainMenu);
}

TEST_F(UserAccountTest, UserNameFallsBackToUserAndThenToNothing) {
  ScopedEnv username("username", nullptr);
  ScopedEnv user("USER", "mara");
  std::string caption = "unset";
  // The in-game menu has no label gadget of that name: it is skipped.
  VelmorUserAccountManager::Init([&](const std::string& c) { caption = c; }, nullptr);
  EXPECT_EQ("Currently signed in as: mara", caption);

  ::unsetenv("USER");
  // With both variables gone the prefix stays, trailing space included, and the name after it is
  // empty.
  VelmorUserAccountManager::UpdateUsername();
  EXPECT_EQ("Currently signed in as: ", caption);
}

TEST_F(UserAccountTest, RunRequirementsAreMet) {
  EXPECT_EQ(1, VelmorUserAccountManager::CheckIsUserAdmin());
  EXPECT_EQ(1, VelmorUserAccountManager::CheckIsNetFramework2Installed());
}

// A short mono 16-bit PCM WAV file of a quiet square wave.
void WriteWav(const std::string& path, int frames) {
  // Appends the low `bytes` bytes of v, least significant first, as WAV needs on any host: 22050
  // is 0x5622, so four bytes come out as 22 56 00 00.
  auto le = [](std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::uint32_t rate = 22050;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: the whole header is 44 bytes, hence 36
  // plus the samples.
  le(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  le(out, 16, 4);
  le(out, 1, 2);  // PCM
  le(out, 1, 2);  // mono
  le(out, rate, 4);
  // Bytes per second, then bytes per frame: one channel of two bytes gives 44100 and 2. Both must
  // change if the channels or the sample size do.
  le(out, rate * 2, 4);
  le(out, 2, 2);
  le(out, 16, 2);
  out += "data";
  le(out, dataBytes, 4);
  // The sign flips every 50 frames, so one wave takes 100 frames, or 220.5 Hz at this rate. The
  // cast keeps the low 16 bits of -4000, 0xF060, which is its two's complement sample.
  for (int i = 0; i < frames; ++i)
    le(out, (i / 50) % 2 ? 4000u : static_cast<std::uint16_t>(-4000), 2);
  WriteFile(path, out);
}

class MainMenuMusicTest : public velmor::test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The test devices have to be in place before a test calls InitBass.
    platform::audio::testing::UseTestDevices();
    std::filesystem::create_directory(dir.Path() / "Music");
    WriteWav(dir.File("Music/Title.wav"), 22050);
    VelmorMainMenu::TitleMusic = "Music/Title.wav";
  }
};

TEST_F(MainMenuMusicTest, TitleMusicPlaysOnceWhateverHowOftenTheMenuOpens) {
  VelmorSoundEngine engine;
  engine.InitBass();
  VelmorMainMenu::LoadMusic();
  ASSERT_NE(nullptr, VelmorMainMenu::Music);
  // More than the 44 header bytes, so samples were loaded too.
  EXPECT_GT(VelmorMainMenu::Music->Length, 44);

  VelmorMainMenu::StartPlayingMusic();
  ASSERT_NE(nullptr, VelmorMainMenu::Stream);
  EXPECT_EQ(1, VelmorMainMenu::Stream->IsPlaying());
  VelmorMainMenu::StartPlayingMusic();
  EXPECT_EQ(1, VelmorMainMenu::Stream->IsPlaying());
  // The second start must reuse the running stream; a new one would raise the count to 2.
  EXPECT_EQ(1, platform::audio::testing::StreamCount());

  // The volume setting reaches the music that plays now.
  VelmorAudioSettings::Load();
  VelmorAudioSettings::SetMusicVolume(0.25f);
  const auto state = platform::audio::testing::GetChannelState(
      static_cast<platform::audio::Handle>(VelmorMainMenu::Stream->Stream->handle));
  EXPECT_FLOAT_EQ(0.25f, state.volume);

  VelmorMainMenu::StopPlayingMusic();
  EXPECT_EQ(nullptr, VelmorMainMenu::Stream);
  EXPECT_EQ(0, platform::audio::testing::StreamCount());
  EXPECT_EQ(0, VelmorMainMenu::StopPlayingMusic());  // nothing playing: nothing to do

  VelmorMainMenu::UnloadMusic();
  EXPECT_EQ(nullptr, VelmorMainMenu::Music);
}

TEST_F(MainMenuMusicTest, WithoutASoundEngineNothingLoadsOrPlays) {
  // An engine left over from another test would let the music load and make the checks below
  // meaningless.
  ASSERT_EQ(nullptr, VelmorSoundEngine::Get());
  VelmorMainMenu::LoadMusic();
  VelmorMainMenu::StartPlayingMusic();
  EXPECT_EQ(nullptr, VelmorMainMenu::Music);
  EXPECT_EQ(nullptr, VelmorMainMenu::Stream);
  EXPECT_NE(std::string::npos, Errors().find("title music is not loaded: Music/Title.wav"));
}

}  // namespace
