#pragma once
// The sides of a mission. Each player has a control kind, a place in the turn order, the team whose
// soldiers it commands and the controller that commands them. The class-wide player array holds
// them in turn order once FinalizePlayers has sorted it; the turn passes to GetNext, which wraps
// from the last player to the first.

#include <memory>
#include <vector>

#include "game/tactics/VelmorPlayerController.h"

class VelmorPlayer {
 public:
  static constexpr int CONTROL_LOCAL = 0;
  static constexpr int CONTROL_CPU = 1;
  static constexpr int CONTROL_NETWORK = 2;
  static constexpr int CONTROL_EMAIL = 3;
  static constexpr int TEAM_NEUTRALS = 0;
  static constexpr int TEAM_GOODIES = 1;
  static constexpr int TEAM_BADDIES = 2;

  int Control = CONTROL_LOCAL;
  // Place in the turn order: smaller plays first.
  int Turn = 0;
  int Team = 0;
  // The player's index in the player array.
  int Link = 0;
  // Null for the network and e-mail kinds.
  std::shared_ptr<VelmorPlayerController> Controller;

  // The players, index 0 first.
  static std::vector<std::shared_ptr<VelmorPlayer>>& Players();

  // A new player appended to the array, with the controller its control kind calls for.
  static int Create(int control, int turn, int team);
  // Empties the array and clears the game's current player.
  static int DestroyAll();
  static std::shared_ptr<VelmorPlayer> FindPlayerByControl(int control);
  static std::shared_ptr<VelmorPlayer> GetFirst();
  // Sorts the array by turn; flag 1 also tells line of sight how many teams there are.
  static int FinalizePlayers(int flag);

  // 1 when this player plays after the other, -1 before it, 0 at the same turn.
  int Compare(const VelmorPlayer& other) const;
  std::shared_ptr<VelmorPlayer> GetNext() const;

  // The personal shields of this team's enabled soldiers that wear armour.
  int EnableActorShields();
  int RunDownActorShields();
  int DisableActorShields();
  // TurnHasEnded of every soldier of this team in the current level, enabled or not.
  int ClearAllActorsTurnEnded();
  int ForceAllActorsTurnEnded();
};
