// The replay and self-play switches: "--seed N" takes a whole number that fits the generator's
// 32-bit seed and nothing else; a bad value is refused with a reason before the game starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/app/PlaySwitches.h"
#include "platform/os/CommandLine.h"

namespace velmor::test {
namespace {

using platform::os::CommandLine;

// Parsed switches are state shared by the whole process, so each test registers them on a reset
// command line and resets it again afterwards. The tests check the text conversion directly, then
// the switches as parsed.
class PlaySwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandLine::Reset();
    playswitches::Register();
  }
  void TearDown() override { CommandLine::Reset(); }

  static void Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"velmor"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    // A true result fails here and shows the parser's error text; the assertion leaves only this
    // helper, so the calling test carries on.
    ASSERT_FALSE(CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err))
        << err.str();
  }
};

TEST_F(PlaySwitchesTest, ASeedIsAWholeNumberThatFitsThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> seed;
  };
  // An empty optional means refused: 4294967295 is 2^32 - 1, and one more must not wrap to 0.
  const Case cases[] = {
      {"0", 0u},          {"7", 7u},    {"4294967295", 4294967295u},
      {"4294967296", {}}, {"-1", {}},   {"+3", {}},
      {"", {}},           {"12x", {}},  {" 5", {}},
      {"5 ", {}},         {"0x10", {}}, {"1e3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(playswitches::ParseSeed(c.text), c.seed);
  }
}

TEST_F(PlaySwitchesTest, TheSwitchesAreReadFromTheCommandLineAndABadSeedIsRefused) {
  Parse({});
  EXPECT_EQ(playswitches::Seed(), std::nullopt);
  EXPECT_EQ(playswitches::SquadIsComputerDriven(), 0);
  std::ostringstream none;
  EXPECT_TRUE(playswitches::Check(none));

  Parse({"--seed=42", "--ai-versus-ai"});
  EXPECT_EQ(playswitches::Seed(), 42u);
  EXPECT_EQ(playswitches::SquadIsComputerDriven(), 1);

  // Parsing accepts any text, so the refusal comes from Check. Seed is empty here as it is without
  // the switch, and the earlier 42 must not linger.
  Parse({"--seed", "forty"});
  std::ostringstream err;
  EXPECT_FALSE(playswitches::Check(err));
  EXPECT_EQ(err.str(), "--seed: 'forty' is not a whole number from 0 to 4294967295\n");
  EXPECT_EQ(playswitches::Seed(), std::nullopt);
}

}  // namespace
}  // namespace velmor::test
