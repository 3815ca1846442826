// A Game.ini edited by hand or shared by someone else, read as the game starts: audio values out of
// their range fall back to the defaults with a warning, and keys that name no setting are named in
// the log and kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "game/shell/settings/VelmorAudioSettings.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"

namespace velmor::test {
namespace {

using HandEditedSettingsTest = GameTest;

// A volume of 1e39 became +inf, reached the mixer and was saved as "inf"; a script's value is held
// to the range as well.
TEST_F(HandEditedSettingsTest, OutOfRangeAudioValuesFallBackToTheDefaults) {
  std::filesystem::create_directories(DataFolder());
  WriteFile(DataFolder() + "Game.ini", "[Audio]\r\nForce2D=7\r\nMusicVolume=1e39\r\n");
  Start();
  EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), 0.5f);
  EXPECT_EQ(VelmorAudioSettings::GetForce2D(), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("Game setting Audio/MusicVolume 1e39 is outside 0 .. 1; using 0.5"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Game setting Audio/Force2D 7 is outside 0 .. 1; using 0"), std::string::npos);
  for (const auto& [set, held] : {std::pair{1e30f, 1.0f}, {-2.0f, 0.0f}, {0.75f, 0.75f}}) {
    VelmorAudioSettings::SetMusicVolume(set);
    EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), held) << set;
  }
  EXPECT_NE(ReadFile(DataFolder() + "Game.ini").find("MusicVolume=0.750000000"), std::string::npos);
}

// Text that is no number read as 0 and muted the music without a word.
class NoNumberMusicVolume : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoNumberMusicVolume, IsNamedAndTheDefaultKept) {
  std::filesystem::create_directories(DataFolder());
  WriteFile(DataFolder() + "Game.ini",
            std::string("[Audio]\r\nMusicVolume=") + GetParam() + "\r\n");
  Start();
  EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), 0.5f);
  const std::string log = Log();
  EXPECT_NE(log.find(std::string("Game setting Audio/MusicVolume \"") + GetParam() +
                     "\" is not a number; using 0.5"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Values, NoNumberMusicVolume, ::testing::Values("nan", "abc", "", "0.3x"));

TEST_F(HandEditedSettingsTest, KeysThatNameNoSettingAreNamedAndKept) {
  std::filesystem::create_directories(DataFolder());
  WriteFile(DataFolder() + "Game.ini",
            "[Audio]\r\nMusicVolumme=0.3\r\nMusicVolume=0.25\r\n[Grafics]\r\nWidth=800\r\n");
  Start();
  EXPECT_FLOAT_EQ(VelmorAudioSettings::GetMusicVolume(), 0.25f);
  const std::string log = Log();
  EXPECT_NE(log.find("Game.ini: [Audio] MusicVolumme is not a setting the game reads"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Game.ini: [Grafics] Width is not a setting the game reads"),
            std::string::npos);
  EXPECT_EQ(log.find("[Audio] MusicVolume is not"), std::string::npos);
  EXPECT_EQ(log.find("[Graphics]"), std::string::npos);
  EXPECT_NE(ReadFile(DataFolder() + "Game.ini").find("MusicVolumme=0.3"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
