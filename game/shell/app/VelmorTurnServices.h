#pragma once
// What the turn flow and the mission loader ask of services that live elsewhere, under one name
// each: the HUD shown or hidden, cutscene requests held back, and the players every mission
// starts with.

#include <memory>
#include <string>

class VelmorPlayer;

namespace velmor::turnservices {

// Shows and enables (1) or hides and disables (0) the HUD through the interface manager. Showing
// refreshes the HUD for the selected soldier, since enabling the screen enables every button on
// it.
int ShowHud(int shown);

// Cutscene requests held back (VelmorCutscene's pend): queued with the action queue (0) or the game
// (1) until EndPendAllCutscenes.
int StartPendAllCutscenes(int toGame);
int EndPendAllCutscenes();

// The three players of every mission, created as (control, turn, team) (0, 1, 1), (1, 2, 2),
// (1, 3, 0) and sorted by turn (`setUpTeamVisibility` is FinalizePlayers' flag); the first. With
// --ai-versus-ai the first is a computer player (control 1) too.
std::shared_ptr<VelmorPlayer> CreateMissionPlayers(int setUpTeamVisibility);

// The busy state that ends next has nothing to wait for (the inventory closed: nothing moved while
// it was up), so the game hands the turn back at once; CompletelyCancelBusy clears the mark.
void MarkNothingToSettle(bool nothing);
bool NothingToSettle();

}  // namespace velmor::turnservices
