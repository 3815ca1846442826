// A Game.ini edited by hand or shared by someone else, read as the game starts: audio values out of
// their range fall back to the defaults with a warning, and keys that name no setting are named in
// the log and kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
  // Said once: the settings store's own not-a-number line would name a value the game does not use.
  int warnings = 0;
  for (std::size_t at = log.find("**Warning**"); at != std::string::npos;
       at = log.find("**Warning**", at + 1)) {
    const std::size_t end = log.find('\n', at);
    if (log.substr(at, end - at).find("MusicVolume") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1) << log;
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

// A hand-edited setting with a mistake: a misspelt key, a value that is not a number and one
// outside what the setting may take each give one warning naming the file, the section and the
// key; the game still starts, the setting read as it always was.
struct SettingsMistake {
  const char* name;     // the case's name
  const char* file;     // Game.ini
  const char* key;      // the key the warning names
  const char* warning;  // the one warning that names the key
  int force2D;          // what the audio setting reads as
};

void PrintTo(const SettingsMistake& c, std::ostream* out) {
  *out << c.name;
}

class SettingsMistakeTest : public GameTest,
                            public ::testing::WithParamInterface<SettingsMistake> {};

TEST_P(SettingsMistakeTest, IsReportedOnceAndTheSettingReadsAsBefore) {
  const SettingsMistake& c = GetParam();
  std::filesystem::create_directories(DataFolder());
  WriteFile(DataFolder() + "Game.ini", c.file);
  Start();
  EXPECT_EQ(VelmorAudioSettings::GetForce2D(), c.force2D);
  std::vector<std::string> warnings;
  for (const std::string& line : LogLines()) {
    if (line.find("Warning") != std::string::npos && line.find(c.key) != std::string::npos) {
      warnings.push_back(line);
    }
  }
  EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsMistakeTest,
    ::testing::Values(
        SettingsMistake{"MisspeltKey", "[Audio]\r\nForce2DD=1\r\n", "Force2DD",
                        "**Warning** - Game.ini: [Audio] Force2DD is not a setting the game reads "
                        "(a misspelt or repeated key?); it is kept as it is",
                        0},
        SettingsMistake{"NotANumber", "[Audio]\r\nForce2D=lots\r\n", "Force2D",
                        "**Warning** - Game.ini: [Audio] Force2D \"lots\" is not a number; read "
                        "as 0",
                        0},
        SettingsMistake{"LeadingNumber", "[Audio]\r\nForce2D=1x\r\n", "Force2D",
                        "**Warning** - Game.ini: [Audio] Force2D \"1x\" is not a number; read as 1",
                        1},
        SettingsMistake{"OutsideItsRange", "[Audio]\r\nForce2D=7\r\n", "Force2D",
                        "**Warning** - Game setting Audio/Force2D 7 is outside 0 .. 1; using 0",
                        0}),
    [](const ::testing::TestParamInfo<SettingsMistake>& info) { return info.param.name; });

}  // namespace
}  // namespace velmor::test
