#pragma once
// The command-line switches that make a game replayable and let the computer play both sides:
// "--seed N" seeds the game's one random generator with N instead of the clock, so a game played
// again from the same seed draws the same numbers; "--ai-versus-ai" gives the squad's team (1) to a
// computer player as well, so that a mission plays itself (with --headless, without a window).
// main() registers them before it parses the command line; the game reads them as it starts and as
// each mission sets up its players.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace velmor::playswitches {

void Register();

// The seed a "--seed" value gives: a decimal number from 0 to 4294967295; nothing otherwise.
std::optional<std::uint32_t> ParseSeed(const std::string& text);

// False, with the reason on `err`, when a switch's value is unusable.
bool Check(std::ostream& err);

// The seed given on the command line, if one was.
std::optional<std::uint32_t> Seed();

// 1 when "--ai-versus-ai" was given.
int SquadIsComputerDriven();

}  // namespace velmor::playswitches
