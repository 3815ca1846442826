#pragma once
// The three events that move a soldier's body: a walk, run or crawl along a straight run of tiles,
// a turn in 45-degree steps, and a stance change. The queue's builders fill them from a prospective
// state. Moves and turns update the mover's sight as they pass tiles and directions, and a move
// leaves footstep noises for the AI.

#include <array>
#include <memory>
#include <vector>

#include "game/tactics/actions/VelmorActorActionEvent.h"

class VelmorPathNode;

class VelmorActorMoveActionEvent : public VelmorActorActionEvent {
 public:
  std::shared_ptr<VelmorPathNode> StartNode;
  std::shared_ptr<VelmorPathNode> EndNode;
  cTV_3DVECTOR MoveFrom{0.0f, 0.0f, 0.0f};
  cTV_3DVECTOR MoveTo{0.0f, 0.0f, 0.0f};
  // Seconds per metre by stance 0..4.
  std::array<float, 5> MoveTime{};
  // Travel direction 1..8.
  int StandardDirection = 0;
  int Stance = 0;
  // Ground distance from the first to the last tile centre, metres.
  float Distance = 0.0f;
  // Tile-to-tile steps: the tiles in NodeList minus 1.
  int Steps = 0;
  std::vector<std::shared_ptr<VelmorPathNode>> NodeList;
  // 1 while the sight update of the tile most recently entered is still due.
  int NeedToCheckLOS = 0;
  std::shared_ptr<VelmorPathNode> LastFullNode;

  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  int Finish(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override;
  int TriggersLOSEvents() override { return 1; }
  int CheckForLOSEvents(const std::shared_ptr<VelmorActor>& actor) override;
  // A noise for the AI on every tile of the run, loud by stance.
  int CreatePathFootsteps();

 private:
};

class VelmorActorTurnActionEvent : public VelmorActorActionEvent {
 public:
  static constexpr float TimePerTurn = 0.25f;

  int ToDirection = 0;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DQUATERNION ToQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DVECTOR FromPos{0.0f, 0.0f, 0.0f};
  cTV_3DVECTOR ToPos{0.0f, 0.0f, 0.0f};
  // 1 for a prone turn: the height follows the slope under the body.
  int DoPos = 0;
  int NumTurns = 0;
  // Seconds per 45-degree step by stance 0..4.
  std::array<float, 5> TurnTime{};
  // The directions reached after each step, the last being ToDirection.
  std::vector<int> TurnDirections;
  int NeedToCheckLOS = 0;
  int CurrentStage = 0;

  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  int Finish(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override;
  int TriggersLOSEvents() override { return 1; }
  int CheckForLOSEvents(const std::shared_ptr<VelmorActor>& actor) override;
};

class VelmorActorChangeStanceActionEvent : public VelmorActorActionEvent {
 public:
  int FromStance = 0;
  int ToStance = 0;
  cTV_3DQUATERNION FromQuat{0.0f, 0.0f, 0.0f, 1.0f};
  cTV_3DQUATERNION ToQuat{0.0f, 0.0f, 0.0f, 1.0f};

  int Start(const std::shared_ptr<VelmorActor>& actor) override;
  int Update(const std::shared_ptr<VelmorActor>& actor, float dt) override;
  int Skip(const std::shared_ptr<VelmorActor>& actor) override;
  std::string DebugMe() override;
};
