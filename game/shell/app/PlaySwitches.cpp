/*
 * Registers two switches with the command line and interprets them on request. Nothing is cached:
 * Check and Seed both parse the seed text again through ParseSeed, so they agree on what is valid.
 */
#include "game/shell/app/PlaySwitches.h"

#include <charconv>
#include <ostream>

#include "platform/os/CommandLine.h"

namespace velmor::playswitches {

namespace {

using platform::os::CommandLine;

// Kept without the leading dashes; the message in Check writes them itself.
constexpr const char* kSeed = "seed";
constexpr const char* kAIVersusAI = "ai-versus-ai";

}  // namespace

void Register() {
  CommandLine::Register(
      {kSeed, "N", "seed the game's random numbers with N (0 to 4294967295) instead of the clock"});
  CommandLine::Register(
      {kAIVersusAI, "", "the computer plays the squad's team too, so a mission plays itself"});
}

std::optional<std::uint32_t> ParseSeed(const std::string& text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12x" stops at the x and is refused, "-1" and " 5" fail at
  // the first character, and "4294967296" is out of range.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool Check(std::ostream& err) {
  if (CommandLine::Has(kSeed) && !ParseSeed(CommandLine::Value(kSeed))) {
    err << "--seed: '" << CommandLine::Value(kSeed)
        << "' is not a whole number from 0 to 4294967295\n";
    return false;
  }
  return true;
}

std::optional<std::uint32_t> Seed() {
  // An absent switch and an unusable value both give nothing; only Check tells them apart.
  if (!CommandLine::Has(kSeed)) return std::nullopt;
  return ParseSeed(CommandLine::Value(kSeed));
}

int SquadIsComputerDriven() {
  return CommandLine::Has(kAIVersusAI) ? 1 : 0;
}

}  // namespace velmor::playswitches
