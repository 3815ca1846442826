#pragma once
// The tactical questions a computer player's behaviour scripts ask while its controller drives one
// of its soldiers: which reachable tile to go to (for cover, an ambush, an attack), which enemy to
// shoot, what the soldier carries and can afford, and what hurt it unseen last turn.
//
// Every query answers for the acting soldier, the actor bound to the current player's controller,
// on the current level's grid, and returns null, 0 or 0.0 when nothing qualifies (there is no
// acting soldier, no grid, no reachable tile, no weapon...). Nothing is cached between calls and no
// query throws. "The viable list" is the grid's ViableNodes, newest reached first; searches for the
// highest or lowest value keep the first candidate they meet unless a query says otherwise. Three
// queries run a path-to-one-tile search and leave its paths in the grid's path map.

#include <memory>

class VelmorActor;
class VelmorActorInjuredAITrigger;
class VelmorPathNode;
class VelmorPathSystem;
class VelmorWeapon;

class VelmorAIFunctions {
 public:
  using Node = std::shared_ptr<VelmorPathNode>;
  using Actor = std::shared_ptr<VelmorActor>;
  using Weapon = std::shared_ptr<VelmorWeapon>;

  VelmorAIFunctions() = delete;

  // The soldier the queries answer for, and the grid they search (null when there is none).
  static Actor ActingActor();
  static VelmorPathSystem* CurrentGrid();

  // ---- Tiles ----
  static Node FindNearestViablePathNodeToNode(const Node& target, const Node& start);
  static Node FindRandomViablePathNode();
  static Node FindRightMostViablePathNode();
  static Node FindLeftMostViablePathNode();
  static Node FindUpMostViablePathNode();
  static Node FindDownMostViablePathNode();
  static Node GetOneNodeCloserToActor(const Actor& target);
  static Node GetClosestViableNodeToActor(const Actor& target, const Node& from);
  static int NodeIsViable(const Node& node);
  static int CountWalkablePathNodes();
  static Node FindMostDirectViablePathNodeToAttack(const Actor& target);
  static Node FindClosestViablePathNodeToAttack(const Actor& target);
  static Node FindBestViablePathNodeToAttack(const Actor& target);
  static int BetterPathNodeToAttackExists(const Actor& target);
  static Node FindSafestViablePathNode();
  static Node FindHighestVisibilityViablePathNode();
  static Node FindNearerSafeAmbushNode();
  static int NearerSafeAmbushNodesExist();
  static Node FindBestAmbushNode();
  static int BetterAmbushNodeAvailable();

  // ---- Enemies and perception ----
  static int CountVisibleEnemies(int includeUnseen);
  static Actor GetClosestVisibleEnemy(int includeUnseen);
  static int CountEnemiesVisibleTo(int flag);
  static int CountViableTargetActors(int unused);
  static Actor GetClosestViableTargetActor(int unused);
  static int GetDirectionToActor(const Actor& actor);
  static int CountUnexpectedAttacks();
  static std::shared_ptr<VelmorActorInjuredAITrigger> FindMostSevereUnexpectedAttack();

  // ---- Equipment and action points ----
  static int GetActionPointsRequiredToAttack(int attackMode);
  static int CanAffordToAttack(int attackMode);
  static int CanAffordToMoveTo(const Node& node);
  static int CanAffordToReloadWeapon();
  static int HasAmmunitionForCurrentWeapon();
  static int HasEnoughAmmoToAttack(int attackMode);
  static int CanChangeStance(int stance);
  static Weapon GetCurrentWeapon();
  static Weapon GetFirstWeaponWithAmmunition();
  static int CarryingWeaponWithAmmunition();
  static int CarryingGrenades();
  static int EquippedWithGrenade();
  static Weapon GetBestGrenade();
};
