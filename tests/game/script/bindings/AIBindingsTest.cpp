// The AI script interface as the behaviour scripts meet it: its names, registered in their order
// into the AI machine alone; wrong arguments that are script errors naming the function; the
// answers for a missing object; and the orders with their turn ends and fault lines.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"
#include "game/script/bindings/VelmorAIBindings.h"
#include "game/tactics/control/VelmorAIPlayerController.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/game/tactics/control/AITestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// Compared element by element with the registered names, so the position counts as well as the
// spelling. A new function needs its entry here at the place where it is registered, and the count
// in the test below changes with it.
const std::vector<std::string> kRegistrationOrder = {"GetActionPointsRemaining",
                                                     "GetHitPointsRemaining",
                                                     "GetCurrentStance",
                                                     "GetCurrentDirection",
                                                     "GetCurrentPathNode",
                                                     "GetState",
                                                     "GetActionPointsRequiredToAttack",
                                                     "CanAffordToAttack",
                                                     "CanAffordToMoveTo",
                                                     "CanAffordToReloadWeapon",
                                                     "CanChangeStance",
                                                     "CarryingWeaponWithAmmunition",
                                                     "GetFirstWeaponWithAmmunition",
                                                     "CarryingGrenades",
                                                     "GetBestGrenade",
                                                     "EquippedWithGrenade",
                                                     "GetCurrentWeapon",
                                                     "WeaponSupportsAutoAttack",
                                                     "HasEnoughAmmoToAttack",
                                                     "HasAmmunitionForCurrentWeapon",
                                                     "ChanceToHitActor",
                                                     "BetterAmbushNodeAvailable",
                                                     "FindBestAmbushNode",
                                                     "NearerSafeAmbushNodesExist",
                                                     "GetNearerSafeAmbushNode",
                                                     "CountVisibleEnemies",
                                                     "GetClosestVisibleEnemy",
                                                     "CountEnemiesVisibleTo",
                                                     "GetClosestViableTargetActor",
                                                     "CountViableTargetActors",
                                                     "GetSelfHealthStatus",
                                                     "GetDirectionToActor",
                                                     "CountUnexpectedAttacks",
                                                     "GetMostSevereActorInjuredEvent",
                                                     "GetActorInjuredNode",
                                                     "GetActorInjuredDirection",
                                                     "GetActorInjuredAttackNode",
                                                     "CountSuspiciousNoises",
                                                     "GetSuspiciousNoiseDirection",
                                                     "GetSuspiciousNoiseNode",
                                                     "GetMostRecentSuspiciousNoise",
                                                     "GetNearestSuspiciousNoise",
                                                     "GetNextNearestSuspiciousNoise",
                                                     "CountViablePathNodes",
                                                     "FindNearestViablePathNodeToNode",
                                                     "BetterPathNodeToAttackExists",
                                                     "FindBestViablePathNodeToAttack",
                                                     "FindClosestViablePathNodeToAttack",
                                                     "FindMostDirectViablePathNodeToAttack",
                                                     "FindSafestViablePathNode",
                                                     "FindHighestVisibilityViablePathNode",
                                                     "FindRandomViablePathNode",
                                                     "FindRightMostViablePathNode",
                                                     "FindLeftMostViablePathNode",
                                                     "FindUpMostViablePathNode",
                                                     "FindDownMostViablePathNode",
                                                     "GetClosestViableNodeToActor",
                                                     "GetOneNodeCloserToActor",
                                                     "GetDistanceToPathNode",
                                                     "NodeIsViable",
                                                     "PathNodesAreEqual",
                                                     "GetReachPointNode",
                                                     "EndTurn",
                                                     "SetupPassiveDefenseMode",
                                                     "SetupPassiveAttackMode",
                                                     "MoveToNode",
                                                     "WalkToNode",
                                                     "AttackActor",
                                                     "ReloadWeapon",
                                                     "ChangeWeapon",
                                                     "ChangeStance",
                                                     "PickUpItem",
                                                     "TurnToFaceDirection",
                                                     "SwitchWeapon",
                                                     "SetAttackMode",
                                                     "DebugLog",
                                                     "DebugStop",
                                                     "RunTimeError"};
;

// The global functions of a machine by name.
std::set<std::string> GlobalFunctions(VelmorVirtualMachine& machine) {
  std::set<std::string> names;
  lua_State* L = machine.LuaVM;
  // A nil key makes lua_next start at the first entry. Each round replaces the key on the stack
  // with the next key and its value.
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    // The key's type is tested before lua_tostring, because that call turns a numeric key into a
    // string in place and lua_next would then lose its position.
    if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) names.insert(lua_tostring(L, -2));
    // Only the value is popped; the key stays for the next lua_next. The last call takes the key
    // and pushes nothing, so the stack ends as it began.
    lua_pop(L, 1);
  }
  return names;
}

TEST(AIBindingsRegistrationTest, TheSeventyEightNamesAreRegisteredInOrderAndNothingElse) {
  // This comparison is the one that checks the order. The sets further down show only which names
  // a script can reach.
  EXPECT_EQ(script::RegisteredNames(&Lua_VelmorAI::Lua_Init), kRegistrationOrder);
  ASSERT_EQ(kRegistrationOrder.size(), 78u);

  // The AI machine holds the AI functions beside the language's own, and no other binding.
  auto bare = VelmorScriptManager::CreateVM();
  // Both machines come from CreateVM and differ in Lua_Init alone, so whatever only this one has
  // was put there by the AI bindings.
  auto ai = VelmorScriptManager::CreateVM();
  Lua_VelmorAI::Lua_Init(ai.get());
  std::set<std::string> added;
  const std::set<std::string> before = GlobalFunctions(*bare);
  for (const std::string& name : GlobalFunctions(*ai)) {
    // A binding that took the name of one of the language's functions would be filtered out here,
    // and the comparison below would then miss it.
    if (before.count(name) == 0) added.insert(name);
  }
  EXPECT_EQ(added, std::set<std::string>(kRegistrationOrder.begin(), kRegistrationOrder.end()));
  bare->Destroy();
  ai->Destroy();
}

// Joins a log-keeping test folder with the AI world, and gives scripts named objects to pass as
// arguments: "plain" and "stale" from the start, "self", "tile" and "enemy" once a test calls
// Acting. Tests then run script text through ErrorOf or Value and look at the soldier, the queue
// and the logs.
class AIBindingsTest : public LoggedFolderTest, public AIWorld {
 protected:
  void SetUp() override {
    // The logged folder comes first and the AI world after it; TearDown undoes them in the
    // opposite order.
    LoggedFolderTest::SetUp();
    BeginAI();
    // Three rows of six tiles, so the columns run from 0 to 5.
    Use({"......", "......", "......"});
    // A live object that is neither a tile, a soldier, a weapon nor a noise, for the "another
    // kind" errors.
    plain_ = std::make_shared<VelmorScriptableObject>();
    auto gone = std::make_shared<VelmorScriptableObject>();
    SetObject("plain", plain_);
    SetObject("stale", gone);
    // Destroyed only after its handle has become a global: the script keeps a well-formed handle
    // to an object that is gone.
    gone->Destroy();
  }
  void TearDown() override {
    plain_->Destroy();
    EndAI();
    LoggedFolderTest::TearDown();
  }

  // Gives a script an object the way the bindings expect it: the integer handle, widened to
  // pointer size, travels as the value of a light userdata. That value is not an address and must
  // not be dereferenced. Lua gets no ownership, so the object has to be kept alive elsewhere.
  void SetObject(const std::string& name, const std::shared_ptr<VelmorScriptableObject>& object) {
    lua_State* L = machine->LuaVM;
    lua_pushlightuserdata(
        L, reinterpret_cast<void*>(static_cast<std::intptr_t>(object->GetIntHandle())));
    lua_setglobal(L, name.c_str());
  }
  // The soldier the functions answer for, bound to the computer's controller, and an enemy.
  std::shared_ptr<VelmorActor> Acting() {
    auto actor = Computer("Acting", 1, 1, "Acting");
    // Without this binding every question and order of the soldier ends in the "no computer
    // soldier is acting" error.
    controller->BoundActor = actor;
    SetObject("self", actor);
    // The tile the soldier stands on, so a script can compare it with what GetCurrentPathNode
    // returns.
    SetObject("tile", actor->PathNode);
    // Placed in the same row as the soldier, three columns to the right.
    auto enemy = Computer("Enemy", 4, 1, "Enemy", 1);
    SetObject("enemy", enemy);
    return actor;
  }
  // Returns the error text of a script, empty when it ran to its end; comparing with "" is
  // therefore the check for success.
  std::string ErrorOf(const std::string& text) { return machine->RunLuaScriptFromString(text); }

  // Held here because the script's global is only a handle and would not keep the object alive.
  std::shared_ptr<VelmorScriptableObject> plain_;
};

// The states the behaviour scripts return by name are the soldier's own: the AI machine's globals
// carry the soldier's values, and the controller runs each state's functions by its name.
TEST_F(AIBindingsTest, TheStateNamesTheScriptsUseAreTheSoldiersStates) {
  using A = VelmorActor;
  // One state as three parties know it: the global the scripts use, the soldier's constant, and
  // the name by which the controller finds the state's functions.
  struct Row {
    const char* global;
    int value;
    const char* name;
  };
  const Row rows[] = {
      {"STATE_STATIC", A::STATE_STATIC, "Static"},
      {"STATE_ATTACK", A::STATE_ATTACK, "Attack"},
      {"STATE_DEFEND", A::STATE_DEFEND, "Defend"},
      {"STATE_PROTECT", A::STATE_PROTECT, "Protect"},
      {"STATE_FLANK", A::STATE_FLANK, "Flank"},
      {"STATE_FINDSNIPERPOINT", A::STATE_FINDSNIPERPOINT, "FindSniperPoint"},
      {"STATE_SNIPE", A::STATE_SNIPE, "Snipe"},
      {"STATE_FINDAMBUSHPOINT", A::STATE_FINDAMBUSHPOINT, "FindAmbushPoint"},
      {"STATE_AMBUSH", A::STATE_AMBUSH, "Ambush"},
      {"STATE_FINDHIDEPOINT", A::STATE_FINDHIDEPOINT, "FindHidePoint"},
      {"STATE_HIDE", A::STATE_HIDE, "Hide"},
      {"STATE_FLEE", A::STATE_FLEE, "Flee"},
      {"STATE_HUNT", A::STATE_HUNT, "Hunt"},
      {"STATE_SNEAK", A::STATE_SNEAK, "Sneak"},
      {"STATE_LURE", A::STATE_LURE, "Lure"},
      {"STATE_SCOUT", A::STATE_SCOUT, "Scout"},
      {"STATE_REACHPoint", A::STATE_REACHPoint, "ReachPoint"},
  };
  lua_State* L = machine->LuaVM;
  int expected = 0;
  for (const Row& row : rows) {
    // The rows stand in the order of their values, which must run from 0 without a gap: Static is
    // 0, Flank is 4 and ReachPoint is 16. A state inserted in the middle shifts all that follow.
    EXPECT_EQ(row.value, expected++) << row.global;
    lua_getglobal(L, row.global);
    // lua_tointeger gives 0 for something that is not a number, so without this test a missing
    // STATE_STATIC would look correct.
    ASSERT_TRUE(lua_isnumber(L, -1)) << row.global;
    EXPECT_EQ(lua_tointeger(L, -1), row.value) << row.global;
    lua_pop(L, 1);
    EXPECT_EQ(VelmorAIPlayerController::StateName(row.value), row.name);
  }
}

TEST_F(AIBindingsTest, WrongArgumentsAreScriptErrorsNamingTheFunction) {
  Acting();
  // The error text names the function, the argument's position counted from 1, and the kind of
  // object expected there.
  struct Case {
    const char* call;
    const char* error;
  };
  // The cases cover a value of the wrong Lua type, a live object of the wrong kind, an object
  // already destroyed, and the difference between passing nil and passing nothing, which have
  // separate messages.
  const Case cases[] = {
      {"WalkToNode('far')", "WalkToNode: argument 1 (tile) is a string, not an object"},
      {"MoveToNode(12)", "MoveToNode: argument 1 (tile) is a number, not an object"},
      {"PathNodesAreEqual(tile, plain)",
       "PathNodesAreEqual: argument 2 (tile) is an object of "
       "another kind"},
      {"FindNearestViablePathNodeToNode(enemy)",
       "FindNearestViablePathNodeToNode: argument 1 (tile) is an object of another kind"},
      {"ChanceToHitActor(tile)",
       "ChanceToHitActor: argument 1 (actor) is an object of another "
       "kind"},
      {"FindBestViablePathNodeToAttack({})",
       "FindBestViablePathNodeToAttack: argument 1 (actor) is a table, not an object"},
      {"GetNextNearestSuspiciousNoise(stale)",
       "GetNextNearestSuspiciousNoise: argument 1 (noise) is an object that no longer exists"},
      {"WeaponSupportsAutoAttack(self)",
       "WeaponSupportsAutoAttack: argument 1 (weapon) is an "
       "object of another kind"},
      {"AttackActor(ATTACKMODE_AIMED, tile)",
       "AttackActor: argument 2 (actor) is an object of "
       "another kind"},
      {"SwitchWeapon(nil)", "SwitchWeapon: argument 1 (weapon) is nil"},
      {"SwitchWeapon()", "SwitchWeapon: argument 1 (weapon) is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string error = ErrorOf(c.call);
    // Searched for rather than compared whole, so text the machine puts around the message does
    // not matter.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The machine goes on answering after them.
  EXPECT_EQ(Value("GetActionPointsRemaining()"), "40");
}

// Acting is deliberately not called here, so the controller has no bound soldier.
TEST_F(AIBindingsTest, WithoutAnActingSoldierEveryQuestionAndOrderIsAScriptError) {
  // The list mixes questions and orders. WalkToNode(nil) is accepted when a soldier is acting, so
  // its error here can come only from the missing soldier.
  for (const char* call : {"GetActionPointsRemaining()", "CountVisibleEnemies(true)",
                           "FindSafestViablePathNode()", "EndTurn()", "WalkToNode(nil)"}) {
    SCOPED_TRACE(call);
    // Cuts the call at its bracket: "CountVisibleEnemies(true)" becomes "CountVisibleEnemies", the
    // name the error has to begin with.
    const std::string name = std::string(call).substr(0, std::string(call).find('('));
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find(name + ": no computer soldier is acting"), std::string::npos) << error;
  }
  // The debugging functions need no soldier.
  EXPECT_EQ(ErrorOf("DebugLog('thinking') DebugStop() RunTimeError('odd state')"), "");
  EXPECT_NE(Log().find("thinking"), std::string::npos);
  // RunTimeError writes to the error log under its own prefix but does not raise a script error:
  // the script above ran to its end.
  EXPECT_NE(Errors().find("AIScript->RunTimeError:odd state"), std::string::npos);
}

TEST_F(AIBindingsTest, AMissingObjectGetsTheAnswerForNothing) {
  auto self = Acting();
  // Chosen for the health check below, where 30 points have to read as 0.5.
  self->HitPoints = 30;
  EXPECT_EQ(Value("PathNodesAreEqual(nil, tile)"), "false");
  EXPECT_EQ(Value("PathNodesAreEqual(tile, nil)"), "false");
  // GetCurrentPathNode gives the script a handle of its own; the two are equal because they stand
  // for the same tile.
  EXPECT_EQ(Value("PathNodesAreEqual(tile, GetCurrentPathNode())"), "true");
  EXPECT_EQ(Value("WeaponSupportsAutoAttack(nil)"), "false");
  // select('#', ...) counts results: one explicit nil, not an empty return. The difference matters
  // when a script passes the result straight on, because a missing argument is an error of its
  // own.
  EXPECT_EQ(Value("select('#', FindBestViablePathNodeToAttack(nil))"), "1");
  EXPECT_EQ(Value("FindBestViablePathNodeToAttack(nil)"), "nil");
  EXPECT_EQ(Value("GetSuspiciousNoiseNode(nil)"), "nil");
  EXPECT_EQ(Value("ChanceToHitActor(nil)"), "0");
  EXPECT_EQ(Value("GetSelfHealthStatus()"), "0.5");
  // The values a soldier of this test world starts with.
  EXPECT_EQ(Value("GetState() == STATE_STATIC and GetCurrentDirection() == 2"), "true");
}

TEST_F(AIBindingsTest, AWalkWithoutAStoredPathEndsTheSoldiersTurn) {
  auto self = Acting();
  // Unlike SwitchWeapon(nil), a walk to nowhere is no script error: it is taken as having nothing
  // left to do, and the turn ends.
  EXPECT_EQ(ErrorOf("WalkToNode(nil)"), "");
  EXPECT_EQ(self->TurnHasEnded, 1);
  // Cleared so that the next check can be met only by the second walk.
  self->TurnHasEnded = 0;
  // No search has run: the tile has no path.
  EXPECT_EQ(ErrorOf("WalkToNode(tile)"), "");
  EXPECT_EQ(self->TurnHasEnded, 1);
  // Neither walk counted as an action waiting for the queue, so a later order would not be
  // reported as one too many.
  EXPECT_EQ(controller->ActionsSinceQueueProcessed, 0);
}

TEST_F(AIBindingsTest, TwoOrdersInOneCallBothRunAndAQueueNotYetBegunIsAFault) {
  auto self = Acting();
  // The search stores the paths that FindRightMostViablePathNode chooses from and that WalkToNode
  // follows; without it the walk would only end the turn.
  self->CalculatePossiblePaths(0);
  // Each of these begins the queue, so the second is not one too many: both play.
  EXPECT_EQ(ErrorOf("TurnToFaceDirection(4) WalkToNode(FindRightMostViablePathNode())"), "");
  EXPECT_EQ(Errors().find("Multiple Actions Queued"), std::string::npos);
  // The orders are under way, not finished: the soldier's position is checked only after PlayOrder
  // has played them out.
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_BUSY);
  PlayOrder({self});
  // Column 5 is the right edge of the six-column map, so the walk went all the way.
  EXPECT_EQ(self->PathNode->MapX, 5);
  EXPECT_EQ(self->StandardDirection, 4);

  // A weapon change queues nothing (it costs 5 points): an order after it comes before the queue
  // began.
  const int before = self->ActionPoints;
  EXPECT_EQ(ErrorOf("ChangeWeapon(nil) ChangeStance(STANCE_DUCKED)"), "");
  // The fault is a line in the error log that ends with the level's path. The script itself
  // returned no error, and the second order is still carried out, as the stance at the end shows.
  EXPECT_NE(Errors().find("Multiple Actions Queued in the AI Scripts! Only one action should be "
                          "queued at a time. The queue must be permitted to start and empty "
                          "before queueing another:Levels/Yard/Level.xml"),
            std::string::npos);
  // Read before the stance order has played: at this point only the 5 points of the weapon change
  // are gone.
  EXPECT_EQ(self->ActionPoints, before - 5);
  PlayOrder({self});
  EXPECT_EQ(self->Stance, VelmorActor::STANCE_DUCKED);
}

TEST_F(AIBindingsTest, PassiveModesOnTheEasiestDifficultyEndTheTurnInstead) {
  auto self = Acting();
  // On difficulty 0 the request for a passive mode reserves nothing: the turn ends and all 40
  // points stay where they were.
  mission->DifficultyLevel = 0;
  EXPECT_EQ(ErrorOf("SetupPassiveAttackMode()"), "");
  EXPECT_EQ(self->TurnHasEnded, 1);
  EXPECT_EQ(self->PassiveAttackActionPoints, 0);
  EXPECT_EQ(self->ActionPoints, 40);

  // Cleared because the second half expects the opposite: on difficulty 1 the mode itself must
  // leave the turn open.
  self->TurnHasEnded = 0;
  mission->DifficultyLevel = 1;
  EXPECT_EQ(ErrorOf("SetupPassiveDefenseMode()"), "");
  EXPECT_EQ(self->TurnHasEnded, 0);
  // The points are moved, not spent: all 40 go from the soldier's action points to the reserve for
  // passive defense, leaving 0.
  EXPECT_EQ(self->PassiveDefenseActionPoints, 40);
  EXPECT_EQ(self->ActionPoints, 0);
  // The stance is taken at once and queues nothing: the turn's end after it is not one order too
  // many.
  EXPECT_EQ(ErrorOf("EndTurn()"), "");
  // The turn is ended by the script's own EndTurn here, not by the passive mode.
  EXPECT_EQ(self->TurnHasEnded, 1);
  EXPECT_EQ(Errors().find("Multiple Actions Queued"), std::string::npos);
}

TEST_F(AIBindingsTest, ReloadAndPickUpAreTheSoldiersOwnOrders) {
  auto self = Acting();
  auto rifle = std::make_shared<VelmorWeapon>();
  rifle->WeaponType = VelmorWeapon::WEAPONTYPE_FIREARM;
  rifle->UsesAmmo = 1;
  // Must equal the clip's Class below; the reload takes its rounds from ammunition of this class
  // in the inventory.
  rifle->AmmoClass = "Rifle";
  rifle->ReloadAPCost = 8;
  rifle->MaximumAmmo = 30;
  self->Weapon = rifle;
  // The soldier needs an inventory of his own before the clip can be put into it.
  self->Inventory = std::make_shared<VelmorInventory>();
  auto clip = std::make_shared<VelmorAmmunition>();
  clip->Class = "Rifle";
  // As many rounds as the rifle holds, so this one clip fills it to 30.
  clip->Capacity = 30;
  self->Inventory->SetEntity(0, 0, clip);

  // Reloading happens at once: refilled from the carried clip, paid, busy while the soldier
  // reloads; the order is a line of the log.
  EXPECT_EQ(ErrorOf("ReloadWeapon()"), "");
  EXPECT_EQ(rifle->CurrentAmmo, 30);
  // The reload costs the weapon's own ReloadAPCost: 40 - 8 leaves 32.
  EXPECT_EQ(self->ActionPoints, 40 - 8);
  // Two marks are set together: the soldier is busy reloading and the whole game is in its busy
  // mode, although no queue is running.
  EXPECT_EQ(self->BusyMode, VelmorActor::BUSYMODE_RELOADING);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_BUSY);
  // The line is made of the soldier's name and the function's name.
  EXPECT_NE(Log().find("AI order: Acting ReloadWeapon"), std::string::npos);
  EXPECT_EQ(self->TurnHasEnded, 0);

  // Nothing to pick up is no order at all: the soldier's turn goes on. The reload began nothing
  // in the queue, but it is under way: the order after it is not one too many.
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_NONE;
  EXPECT_EQ(ErrorOf("PickUpItem(nil)"), "");
  EXPECT_EQ(Errors().find("Multiple Actions Queued"), std::string::npos);
  // The queue stays idle, since neither the reload nor the empty pick-up put anything in it.
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  // Here nil differs from WalkToNode(nil), which ends the turn: after PickUpItem(nil) the script
  // may still give another order.
  EXPECT_EQ(self->TurnHasEnded, 0);
}

}  // namespace
}  // namespace velmor::test
