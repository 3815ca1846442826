// The command line comes from whoever starts the program: the input is split into arguments at
// NUL bytes and parsed through the entry that reports an exit code instead of ending the process.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/os/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::os::CommandLine;
  // A switch with a value and a plain one beside the built-ins, as the game registers them.
  static const bool registered = CommandLine::Register({"level", "NAME", "start in a level"}) &&
                                 CommandLine::Register({"windowed", "", "in a window"});
  (void)registered;

  std::vector<std::string> args{"velmor"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);

  std::ostringstream out;
  std::ostringstream err;
  const auto exit = CommandLine::Parse(static_cast<int>(args.size()), argv.data(), out, err);
  if (!exit) {
    (void)CommandLine::Has("level");
    (void)CommandLine::Value("level");
    (void)CommandLine::Has("headless");
  }
  return 0;
}
