/*
 * Gives a computer soldier's Lua script its questions and orders. Most bodies first call Acting,
 * which raises a script error when no soldier is bound, then read their arguments, call Done and
 * ask VelmorAIFunctions, the trigger manager or the soldier itself. Queries of a common shape are
 * templates wrapped around one function; those with rules of their own are written out. Orders
 * share the current player's controller, which is told of each order noted and, by some of them,
 * that queue processing has begun. Lua_Init registers everything and then runs the AI binding
 * script.
 */
#include "game/script/bindings/VelmorAIBindings.h"

#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/script/bindings/BindingCall.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/ai/VelmorAIFunctions.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/mission/VelmorMission.h"

using velmor::script::BindingCall;
using velmor::script::Nothing;
using velmor::script::Register;

namespace {

using AI = VelmorAIFunctions;
using ActorPtr = std::shared_ptr<VelmorActor>;
using NodePtr = std::shared_ptr<VelmorPathNode>;

// ---- The acting soldier and its controller ----

// The soldier the current player's controller drives; a script error when there is none, since
// every answer and order below is about it.
ActorPtr Acting(const BindingCall& call) {
  // The natives that need a soldier call this before they read an argument, so a failure here
  // leaves no reading half done.
  ActorPtr actor = AI::ActingActor();
  if (!actor) call.Fail("no computer soldier is acting (no soldier is bound to the controller)");
  return actor;
}

// The pointer is borrowed from the current player and may be null, when there is no player or the
// player has no controller. Callers fetch it anew for each note and do not keep it.
VelmorPlayerController* Controller() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player && player->Controller ? player->Controller.get() : nullptr;
}

// Every order is one line of the debug log ("AI order: Raider AttackActor 1 Soldier"), so that a
// game's log reads as the list of what the computer ordered, in order.
void NoteOneAction(VelmorActor& actor, const std::string& order) {
  TDebugger::DebugLog("AI order: " + actor.getName() + " " + order);
  // Without a controller the order is still logged, only not counted.
  if (VelmorPlayerController* controller = Controller()) controller->NoteAction(1);
}

// A missing object is logged as "nil", so an order given without its target still leaves a full
// line in the log.
std::string NameOf(const std::shared_ptr<VelmorBaseObject>& object) {
  return object ? object->getName() : std::string("nil");
}

// Grid position as the log shows it: a tile with MapX 4 and MapZ 7 reads "4,7", and no tile reads
// "nil".
std::string TileText(const NodePtr& node) {
  return node ? std::to_string(node->MapX) + "," + std::to_string(node->MapZ) : "nil";
}

void NoteQueueProcessing() {
  if (VelmorPlayerController* controller = Controller()) controller->NoteQueueProcessing();
}

// The turn-end sequence of the orders that end a soldier's turn.
void TurnEndSequence(VelmorActor& actor, const std::string& order) {
  // The order is logged and both notes reach the controller before EndTurn runs, so they are on
  // record whatever ending the turn sets off.
  NoteOneAction(actor, order);
  NoteQueueProcessing();
  actor.EndTurn();
}

// ---- Result shapes ----

template <int (*Query)()>
int BoolQuery(BindingCall& call) {
  // Called for its check alone: the query is not handed the soldier, but it must not run when
  // there is none.
  Acting(call);
  call.Done();
  return call.ReturnBool(Query());
}

template <int (*Query)()>
int IntQuery(BindingCall& call) {
  Acting(call);
  call.Done();
  return call.ReturnInt(Query());
}

// The result type is a template argument of its own because the queries return pointers to
// different classes (weapons, tiles, an injury event). Each must convert to a scriptable object
// for ReturnObject.
template <class Result, Result (*Query)()>
int ObjectQuery(BindingCall& call) {
  Acting(call);
  call.Done();
  return call.ReturnObject(Query());
}

// An Int argument (an attack mode, a stance) to a Boolean or Int query.
template <int (*Query)(int)>
int BoolOfInt(BindingCall& call) {
  Acting(call);
  const int value = call.Int();
  call.Done();
  return call.ReturnBool(Query(value));
}

template <int (*Query)(int)>
int IntOfInt(BindingCall& call) {
  Acting(call);
  const int value = call.Int();
  call.Done();
  return call.ReturnInt(Query(value));
}

// A Boolean argument (include the remembered enemies) to a count or actor query.
template <int (*Query)(int)>
int IntOfBool(BindingCall& call) {
  Acting(call);
  // A missing argument reads as 0 here, while the Lua number 0 reads as 1, so
  // CountVisibleEnemies(0) asks the same as CountVisibleEnemies(true).
  const int flag = call.Bool();
  call.Done();
  return call.ReturnInt(Query(flag != 0 ? 1 : 0));
}

template <ActorPtr (*Query)(int)>
int ActorOfBool(BindingCall& call) {
  Acting(call);
  const int flag = call.Bool();
  call.Done();
  return call.ReturnObject(Query(flag != 0 ? 1 : 0));
}

// An actor argument (nil allowed) to a tile, Boolean or Int query.
template <NodePtr (*Query)(const ActorPtr&)>
int NodeOfActor(BindingCall& call) {
  Acting(call);
  // Nil goes on to the query as a null pointer, so a query registered through this shape has to
  // accept null. The same holds for BoolOfActor and BoolOfNode.
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  return call.ReturnObject(Query(target));
}

template <int (*Query)(const ActorPtr&)>
int BoolOfActor(BindingCall& call) {
  Acting(call);
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  return call.ReturnBool(Query(target));
}

// A tile argument (nil allowed) to a Boolean query.
template <int (*Query)(const NodePtr&)>
int BoolOfNode(BindingCall& call) {
  Acting(call);
  auto node = call.NilOrObject<VelmorPathNode>("tile");
  call.Done();
  return call.ReturnBool(Query(node));
}

// A tile the acting soldier can reach, nearest the given one along a path from where it stands.
NodePtr NearestViableTo(const NodePtr& target, VelmorActor& actor) {
  // No target means no search and a null answer, which lets callers pass on a tile they failed to
  // find without testing it first.
  if (!target) return nullptr;
  return AI::FindNearestViablePathNodeToNode(target, actor.PathNode);
}

// ---- Acting-actor readers ----

int GetActionPointsRemaining(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(actor->ActionPoints);
}

int GetHitPointsRemaining(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(actor->HitPoints);
}

int GetSelfHealthStatus(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  // A soldier without hit points to lose has no health to speak of.
  const int maximum = actor->GetMaximumHitPoints();
  // Both values become floats before the division, so 30 of 40 hit points gives 0.75 and not a
  // whole number. A maximum of 0 or less never reaches the division.
  const float fraction =
      maximum > 0 ? static_cast<float>(actor->GetHitPoints()) / static_cast<float>(maximum) : 0.0f;
  return call.ReturnFloat(fraction);
}

int GetCurrentStance(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(actor->GetStance());
}

int GetCurrentDirection(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(actor->GetStandardDirection());
}

int GetCurrentPathNode(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnObject(actor->PathNode);
}

int GetState(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(actor->State);
}

int GetReachPointNode(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnObject(actor->GetReachPointNode());
}

int GetDistanceToPathNode(BindingCall& call) {
  auto actor = Acting(call);
  auto node = call.NilOrObject<VelmorPathNode>("tile");
  call.Done();
  // No tile gives 0, not an error, so a script that must tell the two apart has to test its tile
  // before asking.
  return call.ReturnFloat(node ? node->GetDistanceToActor(*actor) : 0.0f);
}

int ChanceToHitActor(BindingCall& call) {
  auto actor = Acting(call);
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  // The hit calculation takes both actors by reference, so a missing target is answered here with
  // a chance of 0.
  if (!target) return call.ReturnInt(0);
  const float chance = VelmorAttackResult::CalculateActorHitChance(*actor, *target);
  // The cast drops the fraction and does not round: a chance of 67.9 reaches the script as 67.
  return call.ReturnInt(static_cast<int>(chance));
}

int WeaponSupportsAutoAttack(BindingCall& call) {
  // The answer depends on the weapon alone, so Acting is not called and the function works with no
  // soldier bound. PathNodesAreEqual does the same for its tiles.
  auto weapon = call.NilOrObject<VelmorWeapon>("weapon");
  call.Done();
  return call.ReturnBool(weapon ? weapon->HasAutoAbility() : 0);
}

int PathNodesAreEqual(BindingCall& call) {
  auto first = call.NilOrObject<VelmorPathNode>("tile");
  auto second = call.NilOrObject<VelmorPathNode>("tile");
  call.Done();
  // Tiles are compared through IsEqualTo and not by pointer. If either is nil the answer is 0, and
  // that includes two nils.
  return call.ReturnBool(first && second ? first->IsEqualTo(*second) : 0);
}

// ---- Queries with arguments or results of their own ----

int HasAmmunitionForCurrentWeapon(BindingCall& call) {
  Acting(call);
  call.Done();
  // -1 (nothing to load) counts as having what it needs.
  return call.ReturnBool(AI::HasAmmunitionForCurrentWeapon() != 0 ? 1 : 0);
}

int CountEnemiesVisibleTo(BindingCall& call) {
  Acting(call);
  call.Done();
  // The flag is fixed at 0 and the script has no say in it: an argument passed to this function is
  // not read. CountVisibleEnemies, by contrast, takes its flag from the script.
  return call.ReturnInt(AI::CountEnemiesVisibleTo(0));
}

int GetClosestViableTargetActor(BindingCall& call) {
  Acting(call);
  call.Done();
  // This must stay the same flag that CountViableTargetActors passes. Scripts can then pair the
  // two, since the count and the closest actor are asked for on the same terms.
  return call.ReturnObject(AI::GetClosestViableTargetActor(1));
}

int CountViableTargetActors(BindingCall& call) {
  Acting(call);
  call.Done();
  return call.ReturnInt(AI::CountViableTargetActors(1));
}

int GetDirectionToActor(BindingCall& call) {
  Acting(call);
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  return call.ReturnInt(AI::GetDirectionToActor(target));
}

int FindNearestViablePathNodeToNode(BindingCall& call) {
  auto actor = Acting(call);
  auto target = call.NilOrObject<VelmorPathNode>("tile");
  call.Done();
  return call.ReturnObject(NearestViableTo(target, *actor));
}

int FindBestViablePathNodeToAttack(BindingCall& call) {
  Acting(call);
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  // Nil is answered here, so this query is not called without a target, unlike those registered
  // through NodeOfActor, which receive the null.
  if (!target) return call.ReturnObject(nullptr);
  return call.ReturnObject(AI::FindBestViablePathNodeToAttack(target));
}

int GetClosestViableNodeToActor(BindingCall& call) {
  auto actor = Acting(call);
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  // The second argument is the tile the soldier stands on, the same starting point that
  // NearestViableTo uses. A nil target is passed on as null.
  return call.ReturnObject(AI::GetClosestViableNodeToActor(target, actor->PathNode));
}

// ---- Perception ----

int CountSuspiciousNoises(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnInt(VelmorAITriggerManager::CountSuspiciousNoises(*actor));
}

int GetMostRecentSuspiciousNoise(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnObject(VelmorAITriggerManager::GetMostRecentNoise(*actor));
}

int GetNearestSuspiciousNoise(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  return call.ReturnObject(VelmorAITriggerManager::GetNearestNoise(*actor));
}

int GetNextNearestSuspiciousNoise(BindingCall& call) {
  auto actor = Acting(call);
  auto noise = call.NilOrObject<VelmorAITrigger>("noise");
  call.Done();
  // A script steps through the noises by starting with GetNearestSuspiciousNoise and passing each
  // answer back in here. Passing nil gives a null object again, so such a loop can run off its end
  // without an error.
  if (!noise) return call.ReturnObject(nullptr);
  return call.ReturnObject(VelmorAITriggerManager::GetNextNearestNoise(*actor, noise));
}

int GetSuspiciousNoiseDirection(BindingCall& call) {
  auto actor = Acting(call);
  auto noise = call.NilOrObject<VelmorAITrigger>("noise");
  call.Done();
  if (!noise) return call.ReturnInt(0);
  return call.ReturnInt(VelmorAITriggerManager::GetSuspiciousNoiseDirection(noise, *actor));
}

int GetSuspiciousNoiseNode(BindingCall& call) {
  auto actor = Acting(call);
  auto noise = call.NilOrObject<VelmorAITrigger>("noise");
  call.Done();
  const NodePtr node = noise ? VelmorAITriggerManager::GetSuspiciousNoiseNode(noise) : nullptr;
  // The soldier's own tile is returned as it is, with no search, so a script can see that it
  // already stands where the noise was. Any other tile is exchanged for the nearest one the
  // soldier can reach. No noise, or a noise without a tile, gives a null object.
  if (!node || node == actor->PathNode) return call.ReturnObject(node);
  return call.ReturnObject(NearestViableTo(node, *actor));
}

int GetActorInjuredNode(BindingCall& call) {
  auto actor = Acting(call);
  auto injury = call.NilOrObject<VelmorAITrigger>("injury");
  call.Done();
  const NodePtr node = injury ? VelmorAITriggerManager::GetActorInjuredNode(injury) : nullptr;
  // A missing injury or tile passes through NearestViableTo as null. Unlike
  // GetSuspiciousNoiseNode, there is no shortcut for the soldier's own tile: it goes through the
  // search like any other.
  return call.ReturnObject(NearestViableTo(node, *actor));
}

int GetActorInjuredDirection(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  // The soldier's unexpected attack is looked up by the trigger manager; an injury event handed in
  // by the script is not read. GetActorInjuredAttackNode works the same way.
  return call.ReturnInt(VelmorAITriggerManager::GetUnexpectedAttackDirection(*actor));
}

int GetActorInjuredAttackNode(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  const NodePtr node = VelmorAITriggerManager::GetUnexpectedAttackNode(*actor);
  if (!node) {
    // NearestViableTo would also turn null into null; the early return is there so that the log
    // tells a missing attack tile from one with no reachable tile near it.
    TDebugger::DebugLog("GetUnexpectedAttackNode:Null Node", 1);
    return call.ReturnObject(nullptr);
  }
  return call.ReturnObject(NearestViableTo(node, *actor));
}

// ---- Orders ----

int EndTurn(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  TurnEndSequence(*actor, "EndTurn");
  return 0;
}

template <int (VelmorActor::*Setup)()>
int PassiveMode(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  // Both passive modes share this body, so the log takes its word from the name the script called:
  // "AI order: Raider SetupPassiveDefenseMode".
  NoteOneAction(*actor, call.Name());
  // On the easiest difficulty the computer's soldiers never lie in wait.
  const auto& mission = VelmorGame::CurrentMission;
  // These are the last two steps of TurnEndSequence, written out because the order was noted above
  // and the whole sequence would count it twice. With no current mission the stance is set up as
  // on the higher difficulties.
  if (mission && mission->DifficultyLevel == 0) {
    NoteQueueProcessing();
    actor->EndTurn();
  } else {
    ((*actor).*Setup)();
    // The points go into the stance at once and nothing is queued: the order that ends the
    // soldier's turn after it is not a second order queued at once.
    NoteQueueProcessing();
  }
  return 0;
}

int WalkToNode(BindingCall& call) {
  auto actor = Acting(call);
  auto node = call.NilOrObject<VelmorPathNode>("tile");
  call.Done();
  VelmorPathSystem* grid = AI::CurrentGrid();
  // The path the last search left for the tile: the reachable area's, or a query's own search.
  std::shared_ptr<VelmorPath> path = node && grid ? grid->GetPathToNode(*node) : nullptr;
  // No tile, no grid and no stored path all end here. The order becomes the end of the turn, and
  // the log keeps the reason, as in "WalkToNode 4,7 (no stored path): EndTurn".
  if (!path) {
    TurnEndSequence(*actor, "WalkToNode " + TileText(node) + " (no stored path): EndTurn");
    return 0;
  }
  NoteOneAction(*actor, "WalkToNode " + TileText(node));
  // The game is marked busy before the walk is handed to the soldier, so the mark is already set
  // when the walk starts.
  VelmorGame::SetBusy(1);
  actor->NewWalkAlongPath(path, actor->GetCurrentState(), 0, 0.0f);
  return 0;
}

int AttackActor(BindingCall& call) {
  auto actor = Acting(call);
  // Arguments are read by position, so the order of these two reads is the script's order:
  // AttackActor(mode, actor).
  const int mode = call.Int();
  auto target = call.NilOrObject<VelmorActor>("actor");
  call.Done();
  NoteOneAction(*actor, "AttackActor " + std::to_string(mode) + " " + NameOf(target));
  // The mode has to be set before the attack is ordered, since AttackActor is not given it as an
  // argument.
  actor->SetAttackMode(mode);
  actor->AttackActor(target, 0);
  return 0;
}

int ReloadWeapon(BindingCall& call) {
  auto actor = Acting(call);
  call.Done();
  NoteOneAction(*actor, "ReloadWeapon");
  actor->ReloadCurrentWeapon();
  // The reload plays as the soldier's own busy state, not through the action queue, and is under
  // way now: the next order does not come before a queue began, so it must not be reported as a
  // second order queued at once.
  NoteQueueProcessing();
  return 0;
}

int ChangeWeapon(BindingCall& call) {
  auto actor = Acting(call);
  auto weapon = call.NilOrObject<VelmorWeapon>("weapon");
  call.Done();
  NoteOneAction(*actor, "ChangeWeapon " + NameOf(weapon));
  actor->EquipWeapon(weapon, 1);
  // The cost is a fixed 5 action points whichever weapon is named, taken here after equipping.
  // SwitchWeapon subtracts none in its own body.
  actor->SubtractActionPoints(5);
  return 0;
}

int SwitchWeapon(BindingCall& call) {
  auto actor = Acting(call);
  // The held weapon goes where the new one lies, so the new one must be there.
  auto weapon = call.Object<VelmorWeapon>("weapon");
  call.Done();
  NoteOneAction(*actor, "SwitchWeapon " + NameOf(weapon));
  // Both indices are read before anything moves, because giving the weapon its new location below
  // may change them.
  const int x = weapon->LocationXIndex;
  const int y = weapon->LocationYIndex;
  // This copy of the pointer keeps the old weapon known, and alive, after UnEquipWeapon has taken
  // it out of the soldier's hands.
  const std::shared_ptr<VelmorWeapon> held = actor->Weapon;
  if (held && held != weapon) {
    held->SetCurrentLocationInventory(actor, x, y);
  }
  // The grid cell changes hands too, so that the old weapon is still carried and the new one is
  // not listed twice.
  if (actor->Inventory && held != weapon) actor->Inventory->SetEntity(x, y, held);
  weapon->SetCurrentLocationWeapon(actor);
  actor->UnEquipWeapon(0);
  actor->EquipWeapon(weapon, 1);
  return 0;
}

int ChangeStance(BindingCall& call) {
  auto actor = Acting(call);
  const int stance = call.Int();
  call.Done();
  NoteOneAction(*actor, "ChangeStance " + std::to_string(stance));
  actor->NewSetStance(stance, 1, 0);
  return 0;
}

int PickUpItem(BindingCall& call) {
  auto actor = Acting(call);
  // Nil is allowed: the log line then ends in "nil" and the soldier is handed a null item.
  auto item = call.NilOrObject<VelmorInventoryEntity>("inventory item");
  call.Done();
  NoteOneAction(*actor, "PickUpItem " + NameOf(item));
  actor->PickUpInventoryEntity(item);
  return 0;
}

int TurnToFaceDirection(BindingCall& call) {
  auto actor = Acting(call);
  const int direction = call.Int();
  call.Done();
  NoteOneAction(*actor, "TurnToFaceDirection " + std::to_string(direction));
  actor->TurnTo(direction);
  return 0;
}

int SetAttackMode(BindingCall& call) {
  auto actor = Acting(call);
  const int mode = call.Int();
  call.Done();
  // Changing the mode alone is not treated as an order: it is neither logged nor counted on the
  // controller, so it may come before a real order without standing as one.
  actor->SetAttackMode(mode);
  return 0;
}

// ---- Debugging ----

int DebugLog(BindingCall& call) {
  // Logging needs no acting soldier, so scripts may also call this, and RunTimeError, while none
  // is bound.
  const std::string text = call.Text();
  call.Done();
  TDebugger::DebugLog(text, 0);
  return 0;
}

int RunTimeError(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  // Despite the name, no script error is raised: the text goes to the log and the script runs on
  // after the call. A script that wants to stop must return by itself.
  TDebugger::DebugLog("AIScript->RunTimeError:" + text, 1);
  return 0;
}

}  // namespace

// The names are registered bare, "EndTurn" and not with a class prefix as in "VelmorEntity_Open",
// and they are what AI scripts call, so renaming one breaks the scripts that use it. Some differ
// from the function behind them: GetNearerSafeAmbushNode runs FindNearerSafeAmbushNode, and
// CountViablePathNodes runs CountWalkablePathNodes. A null machine registers nothing.
int Lua_VelmorAI::Lua_Init(VelmorVirtualMachine* machine) {
  if (!machine) return 0;
  Register<"GetActionPointsRemaining", GetActionPointsRemaining>(machine);
  Register<"GetHitPointsRemaining", GetHitPointsRemaining>(machine);
  Register<"GetCurrentStance", GetCurrentStance>(machine);
  Register<"GetCurrentDirection", GetCurrentDirection>(machine);
  Register<"GetCurrentPathNode", GetCurrentPathNode>(machine);
  Register<"GetState", GetState>(machine);
  Register<"GetActionPointsRequiredToAttack", IntOfInt<AI::GetActionPointsRequiredToAttack>>(
      machine);
  Register<"CanAffordToAttack", BoolOfInt<AI::CanAffordToAttack>>(machine);
  Register<"CanAffordToMoveTo", BoolOfNode<AI::CanAffordToMoveTo>>(machine);
  Register<"CanAffordToReloadWeapon", BoolQuery<AI::CanAffordToReloadWeapon>>(machine);
  Register<"CanChangeStance", BoolOfInt<AI::CanChangeStance>>(machine);
  Register<"CarryingWeaponWithAmmunition", BoolQuery<AI::CarryingWeaponWithAmmunition>>(machine);
  Register<"GetFirstWeaponWithAmmunition",
           ObjectQuery<AI::Weapon, AI::GetFirstWeaponWithAmmunition>>(machine);
  Register<"CarryingGrenades", BoolQuery<AI::CarryingGrenades>>(machine);
  Register<"GetBestGrenade", ObjectQuery<AI::Weapon, AI::GetBestGrenade>>(machine);
  Register<"EquippedWithGrenade", BoolQuery<AI::EquippedWithGrenade>>(machine);
  Register<"GetCurrentWeapon", ObjectQuery<AI::Weapon, AI::GetCurrentWeapon>>(machine);
  Register<"WeaponSupportsAutoAttack", WeaponSupportsAutoAttack>(machine);
  Register<"HasEnoughAmmoToAttack", BoolOfInt<AI::HasEnoughAmmoToAttack>>(machine);
  Register<"HasAmmunitionForCurrentWeapon", HasAmmunitionForCurrentWeapon>(machine);
  Register<"ChanceToHitActor", ChanceToHitActor>(machine);
  Register<"BetterAmbushNodeAvailable", BoolQuery<AI::BetterAmbushNodeAvailable>>(machine);
  Register<"FindBestAmbushNode", ObjectQuery<AI::Node, AI::FindBestAmbushNode>>(machine);
  Register<"NearerSafeAmbushNodesExist", BoolQuery<AI::NearerSafeAmbushNodesExist>>(machine);
  Register<"GetNearerSafeAmbushNode", ObjectQuery<AI::Node, AI::FindNearerSafeAmbushNode>>(machine);
  Register<"CountVisibleEnemies", IntOfBool<AI::CountVisibleEnemies>>(machine);
  Register<"GetClosestVisibleEnemy", ActorOfBool<AI::GetClosestVisibleEnemy>>(machine);
  Register<"CountEnemiesVisibleTo", CountEnemiesVisibleTo>(machine);
  Register<"GetClosestViableTargetActor", GetClosestViableTargetActor>(machine);
  Register<"CountViableTargetActors", CountViableTargetActors>(machine);
  Register<"GetSelfHealthStatus", GetSelfHealthStatus>(machine);
  Register<"GetDirectionToActor", GetDirectionToActor>(machine);
  Register<"CountUnexpectedAttacks", IntQuery<AI::CountUnexpectedAttacks>>(machine);
  Register<"GetMostSevereActorInjuredEvent",
           ObjectQuery<std::shared_ptr<VelmorActorInjuredAITrigger>,
                       AI::FindMostSevereUnexpectedAttack>>(machine);
  Register<"GetActorInjuredNode", GetActorInjuredNode>(machine);
  Register<"GetActorInjuredDirection", GetActorInjuredDirection>(machine);
  Register<"GetActorInjuredAttackNode", GetActorInjuredAttackNode>(machine);
  Register<"CountSuspiciousNoises", CountSuspiciousNoises>(machine);
  Register<"GetSuspiciousNoiseDirection", GetSuspiciousNoiseDirection>(machine);
  Register<"GetSuspiciousNoiseNode", GetSuspiciousNoiseNode>(machine);
  Register<"GetMostRecentSuspiciousNoise", GetMostRecentSuspiciousNoise>(machine);
  Register<"GetNearestSuspiciousNoise", GetNearestSuspiciousNoise>(machine);
  Register<"GetNextNearestSuspiciousNoise", GetNextNearestSuspiciousNoise>(machine);
  Register<"CountViablePathNodes", IntQuery<AI::CountWalkablePathNodes>>(machine);
  Register<"FindNearestViablePathNodeToNode", FindNearestViablePathNodeToNode>(machine);
  Register<"BetterPathNodeToAttackExists", BoolOfActor<AI::BetterPathNodeToAttackExists>>(machine);
  Register<"FindBestViablePathNodeToAttack", FindBestViablePathNodeToAttack>(machine);
  Register<"FindClosestViablePathNodeToAttack", NodeOfActor<AI::FindClosestViablePathNodeToAttack>>(
      machine);
  Register<"FindMostDirectViablePathNodeToAttack",
           NodeOfActor<AI::FindMostDirectViablePathNodeToAttack>>(machine);
  Register<"FindSafestViablePathNode", ObjectQuery<AI::Node, AI::FindSafestViablePathNode>>(
      machine);
  Register<"FindHighestVisibilityViablePathNode",
           ObjectQuery<AI::Node, AI::FindHighestVisibilityViablePathNode>>(machine);
  Register<"FindRandomViablePathNode", ObjectQuery<AI::Node, AI::FindRandomViablePathNode>>(
      machine);
  Register<"FindRightMostViablePathNode", ObjectQuery<AI::Node, AI::FindRightMostViablePathNode>>(
      machine);
  Register<"FindLeftMostViablePathNode", ObjectQuery<AI::Node, AI::FindLeftMostViablePathNode>>(
      machine);
  Register<"FindUpMostViablePathNode", ObjectQuery<AI::Node, AI::FindUpMostViablePathNode>>(
      machine);
  Register<"FindDownMostViablePathNode", ObjectQuery<AI::Node, AI::FindDownMostViablePathNode>>(
      machine);
  Register<"GetClosestViableNodeToActor", GetClosestViableNodeToActor>(machine);
  Register<"GetOneNodeCloserToActor", NodeOfActor<AI::GetOneNodeCloserToActor>>(machine);
  Register<"GetDistanceToPathNode", GetDistanceToPathNode>(machine);
  Register<"NodeIsViable", BoolOfNode<AI::NodeIsViable>>(machine);
  Register<"PathNodesAreEqual", PathNodesAreEqual>(machine);
  Register<"GetReachPointNode", GetReachPointNode>(machine);
  Register<"EndTurn", EndTurn>(machine);
  Register<"SetupPassiveDefenseMode", PassiveMode<&VelmorActor::SetupPassiveDefenseMode>>(machine);
  Register<"SetupPassiveAttackMode", PassiveMode<&VelmorActor::SetupPassiveAttackMode>>(machine);
  // Two script names for one body. The body writes its own word to the log, so a MoveToNode call
  // also appears there as "WalkToNode".
  Register<"MoveToNode", WalkToNode>(machine);
  Register<"WalkToNode", WalkToNode>(machine);
  Register<"AttackActor", AttackActor>(machine);
  Register<"ReloadWeapon", ReloadWeapon>(machine);
  Register<"ChangeWeapon", ChangeWeapon>(machine);
  Register<"ChangeStance", ChangeStance>(machine);
  Register<"PickUpItem", PickUpItem>(machine);
  Register<"TurnToFaceDirection", TurnToFaceDirection>(machine);
  Register<"SwitchWeapon", SwitchWeapon>(machine);
  Register<"SetAttackMode", SetAttackMode>(machine);
  Register<"DebugLog", DebugLog>(machine);
  // Does nothing, but the name has to exist: a script calling an unregistered function would fail
  // with a Lua error.
  Register<"DebugStop", Nothing>(machine);
  Register<"RunTimeError", RunTimeError>(machine);
  // Runs last, so that the script can already use every function registered above.
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/AI.lua");
  return 0;
}

// The bindings keep no state of their own between calls, so there is nothing to release here.
int Lua_VelmorAI::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
