#pragma once
// The game's answer to the GUI host: the game's main script machine runs the screens' scripts and
// events, the localisation manager translates their captions, and the game's mouse state is the
// one the gadgets read and mark; with it come the gadget kinds the game adds to the toolkit's
// factory (the inventory's slots).

namespace velmor {

// Makes the game's host the GUI's and registers the game's gadget kinds. The game object does it
// when it is made, before any screen is loaded, so every screen reaches its scripts and reads the
// game's kinds.
void InstallGameGUIHost();

}  // namespace velmor
