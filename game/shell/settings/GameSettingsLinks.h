#pragma once
// Fills in what the gameplay settings reach in the running game (VelmorGameSettings::Links), so
// that a changed switch takes effect at once: the current level's tile mesh, the selection glow
// of the actor the current player's controller is bound to, and the ID cards.

namespace velmor {

void InstallGameSettingsLinks();

}  // namespace velmor
