#pragma once
// The game's target and use indicators: entering attack or use mode gives every possible target or
// usable object of the current level a floating caption that says what a click on it would do, and
// switches its mouse-pick controller on, with or without the click; leaving the mode switches them
// off again. Class-wide operations of the game, each over the current level's object list, for the
// bound actor of the current player's controller; with no level or no such actor they do nothing.
//
// Kept apart from VelmorGame.h, which most of the game includes.

namespace velmor::gameindicators {

// Captions and weapon-target controllers for every shown, attackable, hostile actor and every
// attackable entity (called on entering attack mode).
int SetTargetIndicatorsAndMouseControllers();
// Captions and use controllers for every shown, useable actor and every useable entity (called
// on entering use mode).
int SetUseIndicatorsAndMouseControllers();
int DestroyTargetIndicators();
int DestroyUseIndicators();
// Nothing in the game calls it; it completes the class's operations.
int EnableWeaponTargetMouseControllers();
int DisableWeaponTargetMouseControllers();
// Nothing in the game calls it; it completes the class's operations.
int EnableUseMouseControllers();
int DisableUseMouseControllers();
// Every selection, weapon-target and use controller of the level's actors, areas and entities
// held back for a while, and given back.
int TemporarilyDisableAllMousePickControllers();
int RestoreDisabledMousePickControllers();

}  // namespace velmor::gameindicators
