#pragma once
// The game answering what a strike and its hits tell it (game/combat/CombatNotices.h): the
// computer players' sound and injury triggers, the tutorial's strike events and the floating
// notes over the struck.

namespace velmor {

// Makes the game's answer the one told. The game object does it when it is made, beside the
// screens' notices, so every strike after it reaches the computer players and the tutorial.
void InstallGameCombatNotices();

}  // namespace velmor
