#pragma once
// The game's answer to the engine host: the game mode, the graphics settings' switches, the data
// folder, the particle systems and the GUI, as the engine asks for them.

namespace velmor {

// Makes the game's host the engine's. The game's start-up calls it before the engines start;
// anything that runs the engine with the game and GUI above it (tests, benchmarks) calls it too.
void InstallGameEngineHost();

}  // namespace velmor
