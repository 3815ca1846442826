#pragma once
// The vocabulary of the computer players' behaviour scripts: questions about the acting soldier
// (the one bound to the current player's controller), the tactical tile and target queries,
// perception records, at most one order per script call, and three debugging functions. Unlike
// every other binding type these are registered under bare names ("GetActionPointsRemaining",
// "WalkToNode") and only into the game's AI machine, which a level makes afresh when it is
// instantiated; then "Scripts/Bindings/AI.lua" runs there when the data holds it.
//
// Objects cross as handles. Where a query or order has an answer for a missing object (a nil
// tile, actor, weapon or trigger) nil is taken as that; a value that is not an object of the
// expected class, or a call made while no soldier is acting, is a script error naming the
// function.

class VelmorVirtualMachine;

class Lua_VelmorAI {
 public:
  Lua_VelmorAI() = delete;
  static int Lua_Init(VelmorVirtualMachine* machine);
  static int Lua_Shutdown(VelmorVirtualMachine* machine);
};
