/*
 * Holds the list of known switches and the values found by the last parse, both in one
 * process-wide state. Switches have to be registered before Parse runs, because it looks up each
 * name in that list and stops at the first argument it cannot accept. Has and Value then answer
 * from the stored results, and the help text is built from the same list.
 */
#include "platform/os/CommandLine.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/os/PlatformState.h"

namespace platform::os {
namespace {

std::vector<CommandLineSwitch> BuiltIns() {
  return {
      {"help", "", "list the switches and exit"},
      {"headless", "", "run without a window or renderer, whatever display is present"},
  };
}

struct State {
  std::vector<CommandLineSwitch> switches = BuiltIns();
  std::map<std::string, std::string> given;
};

State& S() {
  static State state;
  return state;
}

// The pointer leads into the switch list, so it must not be kept across a Register, which may move
// the entries.
const CommandLineSwitch* Find(const std::string& name) {
  for (const auto& s : S().switches)
    if (s.name == name) return &s;
  return nullptr;
}

std::string ProgramName(int argc, const char* const* argv) {
  std::string name = argc > 0 && argv[0] && *argv[0] ? argv[0] : "velmor";
  auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

int UsageError(std::ostream& err, const std::string& program, const std::string& reason) {
  err << program << ": " << reason << "\n"
      << "Try '" << program << " --help' for the list of switches.\n";
  return kExitUsage;
}

}  // namespace

bool CommandLine::Register(const CommandLineSwitch& option) {
  const std::string& n = option.name;
  // A name containing '=' could never be matched, since Parse cuts each argument at its first '='.
  if (n.empty() || n.front() == '-' || n.find('=') != std::string::npos || Find(n)) return false;
  S().switches.push_back(option);
  return true;
}

const std::vector<CommandLineSwitch>& CommandLine::Switches() {
  return S().switches;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  State& s = S();
  s.given.clear();
  const std::string program = ProgramName(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (arg == "--") {
      // A closing "--" is accepted only as the last argument, as there are no positional arguments
      // to follow it.
      if (i + 1 < argc)
        return UsageError(err, program, "unexpected argument '" + std::string(argv[i + 1]) + "'");
      break;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
      return UsageError(err, program, "unexpected argument '" + arg + "'");
    const auto eq = arg.find('=');
    // For "--size=10" the '=' is at 6, so the name is the 4 characters from 2, "size", and the
    // value starts at 7.
    const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const CommandLineSwitch* option = Find(name);
    if (!option) return UsageError(err, program, "unknown switch '--" + name + "'");
    std::string value;
    if (option->valueName.empty()) {
      if (eq != std::string::npos)
        return UsageError(err, program, "'--" + name + "' takes no value");
    } else if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < argc && argv[i + 1]) {
      // The next argument is taken whatever it looks like, even if it starts with "--", and the
      // loop then skips it.
      value = argv[++i];
    } else {
      return UsageError(err, program, "'--" + name + "' needs a value (" + option->valueName + ")");
    }
    // A repeated switch keeps its last value; a plain one is stored with an empty value, so Has is
    // the way to test it.
    s.given[name] = value;
  }
  // Checked after the loop, so a bad argument anywhere gives a usage error even when --help is
  // present.
  if (s.given.count("help")) {
    out << HelpText(program);
    return 0;
  }
  return std::nullopt;
}

bool CommandLine::Has(const std::string& name) {
  return S().given.count(name) > 0;
}

std::string CommandLine::Value(const std::string& name) {
  auto it = S().given.find(name);
  return it == S().given.end() ? std::string() : it->second;
}

std::string CommandLine::HelpText(const std::string& program) {
  std::vector<std::pair<std::string, std::string>> rows;
  size_t width = 0;
  for (const auto& s : S().switches) {
    std::string left = "--" + s.name + (s.valueName.empty() ? "" : "=" + s.valueName);
    width = std::max(width, left.size());
    rows.emplace_back(left, s.help);
  }
  std::ostringstream text;
  text << "Usage: " << program << " [switches]\n\nSwitches:\n";
  for (const auto& [left, help] : rows)
    text << "  " << left << std::string(width - left.size() + 2, ' ') << help << "\n";
  return text.str();
}

void CommandLine::Reset() {
  // A fresh state drops registered switches as well as parsed values, so they must be registered
  // again.
  S() = State{};
}

namespace {
const PlatformStateReset kCommandLineState("os/command-line", &CommandLine::Reset);
}  // namespace

}  // namespace platform::os
