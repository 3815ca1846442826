#pragma once
// The mode codes the game, its soldiers and the action queue share: what the game is doing with
// the player's clicks (action modes, also a soldier's own mode while his orders play), how an
// attack is made (attack modes) and what keeps a busy soldier busy (busy modes). Saved games,
// scripts and the HUD all use these numbers, so they are written here once; the classes that
// speak of them take them as members by deriving from this (VelmorGame::ACTIONMODE_MOVE,
// VelmorActor::BUSYMODE_HIT).

struct VelmorActionModes {
  static constexpr int ACTIONMODE_NONE = 0;
  static constexpr int ACTIONMODE_MOVE = 1;
  static constexpr int ACTIONMODE_SHOOT = 2;
  static constexpr int ACTIONMODE_TURN = 3;
  static constexpr int ACTIONMODE_USE = 4;
  static constexpr int ACTIONMODE_INVENTORY = 5;
  static constexpr int ACTIONMODE_ATTACK = 6;
  static constexpr int ACTIONMODE_WAITFORTURNTOEND = 7;
  static constexpr int ACTIONMODE_BUSY = 14;
  static constexpr int ACTIONMODE_CUTSCENE = 15;

  static constexpr int ATTACKMODE_NONE = 0;
  static constexpr int ATTACKMODE_AUTO = 1;
  static constexpr int ATTACKMODE_AIMED = 2;
  static constexpr int ATTACKMODE_SNAPSHOT = 3;
  static constexpr int ATTACKMODE_MELEE = 4;

  static constexpr int BUSYMODE_NONE = 0;
  static constexpr int BUSYMODE_WALK = 1;
  static constexpr int BUSYMODE_PROCESSINGQUEUE = 2;
  static constexpr int BUSYMODE_TURN = 3;
  static constexpr int BUSYMODE_CHANGESTANCE = 4;
  static constexpr int BUSYMODE_CHANGESTANCEANDTURN = 5;
  static constexpr int BUSYMODE_USE = 10;
  static constexpr int BUSYMODE_WALKANDOPENINVENTORY = 15;
  static constexpr int BUSYMODE_CHANGESTANCEANDOPENINVENTORY = 16;
  static constexpr int BUSYMODE_HIT = 18;
  static constexpr int BUSYMODE_HITFALLINGFORWARD = 19;
  static constexpr int BUSYMODE_HITFALLINGBACKWARD = 20;
  static constexpr int BUSYMODE_RELOADING = 21;
};
