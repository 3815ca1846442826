#pragma once
// The program's command line. Switches follow the usual conventions: long names only ("--name"),
// a switch that takes a value accepts "--name=value" and "--name value", "--" ends the switches.
// `--help` and `--headless` are built in; a part of the program that wants its own switch
// registers it before main() parses (Register), and reads it afterwards (Has, Value). There are no
// positional arguments: anything that is not a known switch is an error.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace platform::os {

struct CommandLineSwitch {
  std::string name;       // without the leading "--"
  std::string valueName;  // empty for a plain on/off switch
  std::string help;       // one line for --help
};

inline constexpr int kExitUsage = 2;

class CommandLine {
 public:
  // False when the name is empty, starts with '-', contains '=' or is taken.
  static bool Register(const CommandLineSwitch& option);
  static const std::vector<CommandLineSwitch>& Switches();

  // Reads argv[1..argc-1]. Returns the exit code when the program should end straight away:
  // 0 after --help (the list on `out`), kExitUsage after a bad command line (the reason and a
  // pointer to --help on `err`); nothing when the program should run.
  static std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err);

  // What the last Parse found.
  static bool Has(const std::string& name);
  static std::string Value(const std::string& name);

  // The help text: usage line and one line per switch.
  static std::string HelpText(const std::string& program);

  // Back to the built-in switches, none given (tests).
  static void Reset();
};

}  // namespace platform::os
