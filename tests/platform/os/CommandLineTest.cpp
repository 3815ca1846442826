/*
 * Runs the command line parser on argument lists and checks its three results: the exit code, if
 * any, the text for each stream, and the switches it remembers. No exit code means the program
 * goes on. Switches live in a shared registry and have to be registered before parsing; the
 * fixture renews it, so each test can register the same name again.
 */
#include "platform/os/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FreshState.h"

namespace platform::os {
namespace {

class CommandLineTest : public velmor::test::FreshPlatformTest {
 protected:
  struct Result {
    std::optional<int> exit;
    std::string out, err;
  };
  // Puts a program path in front, as the system does, and collects both streams in strings so that
  // nothing reaches the terminal.
  static Result Run(std::vector<const char*> args) {
    args.insert(args.begin(), "/usr/games/velmor");
    std::ostringstream out, err;
    Result r;
    r.exit = CommandLine::Parse(static_cast<int>(args.size()), args.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
};

TEST_F(CommandLineTest, HelpListsEverySwitchAndEndsWithZero) {
  ASSERT_TRUE(CommandLine::Register({"screenshot", "FILE", "save a screenshot after start-up"}));
  Result r = Run({"--help"});
  ASSERT_EQ(r.exit, 0);
  EXPECT_EQ(r.err, "");
  // The program is called velmor here, without the folder from the first argument.
  EXPECT_EQ(r.out.rfind("Usage: velmor [switches]\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("  --help "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  --headless "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  --screenshot=FILE  save a screenshot after start-up\n"),
            std::string::npos)
      << r.out;
}

TEST_F(CommandLineTest, KnownSwitchesRunAndAreRemembered) {
  ASSERT_TRUE(CommandLine::Register({"level", "NAME", "start in a level"}));
  struct Case {
    std::vector<const char*> args;
    bool headless;
    std::string level;
  };
  const Case cases[] = {
      {{}, false, ""},
      {{"--headless"}, true, ""},
      {{"--level=Docks", "--headless"}, true, "Docks"},
      {{"--level", "Docks"}, false, "Docks"},
      {{"--level="}, false, ""},
      {{"--headless", "--"}, true, ""},
  };
  // All cases share one registry, so each parse has to forget the last: headless is set by the
  // third case and must be off again in the fourth.
  for (const Case& c : cases) {
    Result r = Run(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args.size()) + " args, first " +
                 (c.args.empty() ? "-" : c.args[0]));
    EXPECT_FALSE(r.exit.has_value()) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(CommandLine::Has("headless"), c.headless);
    EXPECT_EQ(CommandLine::Value("level"), c.level);
  }
}

TEST_F(CommandLineTest, BadCommandLinesEndWithTwoAndSayWhyOnStderr) {
  ASSERT_TRUE(CommandLine::Register({"level", "NAME", "start in a level"}));
  struct Case {
    std::vector<const char*> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--fullscreen"}, "unknown switch '--fullscreen'"},
      {{"--headless", "--nope=1"}, "unknown switch '--nope'"},
      {{"-h"}, "unexpected argument '-h'"},
      {{"save.dat"}, "unexpected argument 'save.dat'"},
      {{"--", "x"}, "unexpected argument 'x'"},
      {{"--headless=yes"}, "'--headless' takes no value"},
      {{"--level"}, "'--level' needs a value (NAME)"},
      // A bad switch wins over --help: the user learns what was wrong.
      {{"--help", "--bogus"}, "unknown switch '--bogus'"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    SCOPED_TRACE(c.reason);
    // A refused command line writes nothing to standard output, so a script reading that stream
    // gets no half answer.
    EXPECT_EQ(r.exit, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velmor: " + c.reason + "\nTry 'velmor --help' for the list of switches.\n");
  }
}

TEST_F(CommandLineTest, RegisterRefusesTakenAndMalformedNames) {
  EXPECT_FALSE(CommandLine::Register({"headless", "", "again"}));
  EXPECT_FALSE(CommandLine::Register({"", "", "empty"}));
  EXPECT_FALSE(CommandLine::Register({"-x", "", "dash"}));
  EXPECT_FALSE(CommandLine::Register({"a=b", "", "equals"}));
  EXPECT_TRUE(CommandLine::Register({"windowed", "", "in a window"}));
  // The three are the built-in help and headless and the new windowed; the refused ones left no
  // trace.
  EXPECT_EQ(CommandLine::Switches().size(), 3u);
}

}  // namespace
}  // namespace platform::os
