#pragma once
// A current level with a small grid, a mover bound to the local player's controller, the queue's
// services recorded, and game steps of 1/30 s taken on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorMovementActionEvents.h"
#include "game/tactics/actions/VelmorWalkPlanner.h"
#include "platform/os/Clock.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/FreshState.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {

// One sight update the events asked for: the tile and direction of the state (the actor's own
// place for a full update).
struct SightCall {
  int MapX = -1, MapZ = -1, Direction = 0;
  bool Full = false;
};

class ActionWorld : public FreshStateTest, public GridWorld {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    // After the reset, which gives the process its real clock back.
    clock_.emplace(100.0);
    BeginWorld();
    // The game's default halves every move and turn; the expectations are in the soldier's times.
    VelmorGameSettings::DisableFastMovement();
    auto& hooks = VelmorActorActionQueue::Hooks();
    hooks.SetBusy = [this](int moveCamera) {
      calls.push_back("SetBusy(" + std::to_string(moveCamera) + ")");
      return 0;
    };
    hooks.CancelBusy = [this] {
      calls.push_back("CancelBusy");
      return 0;
    };
    hooks.SetPendingCutscene = [this](const std::string& name) {
      calls.push_back("SetPendingCutscene(" + name + ")");
      return 0;
    };
    hooks.UpdateActorLineOfSight = [this](const std::shared_ptr<VelmorActor>& /*actor*/,
                                          const VelmorProspectiveActorState* state, int, int) {
      SightCall call;
      call.Full = state == nullptr;
      if (state) {
        if (state->PathNode) {
          call.MapX = state->PathNode->MapX;
          call.MapZ = state->PathNode->MapZ;
        }
        call.Direction = state->StandardDirection;
      }
      sight.push_back(call);
      return 0;
    };
  }
  void TearDown() override {
    EndWorld();
    clock_.reset();
    FreshStateTest::TearDown();
  }

  // A soldier of `team` on tile (x, z) facing `direction`, bound to the current controller, with
  // half a second per metre standing and a tenth of a second per 45 degrees.
  std::shared_ptr<VelmorActor> Soldier(int x, int z, int direction, int team = 1) {
    auto actor = Mover(x, z, team);
    actor->StandardDirection = direction;
    actor->StandingMoveTime = 0.5f;
    actor->DuckedMoveTime = 1.0f;
    actor->ProneMoveTime = 2.0f;
    actor->RunningMoveTime = 0.25f;
    actor->StandingTurnTime = actor->DuckedTurnTime = actor->ProneTurnTime =
        actor->RunningTurnTime = 0.1f;
    actor->ActionPoints = 40;
    return actor;
  }

  // The path through the tiles, in order.
  std::shared_ptr<VelmorPath> PathThrough(const std::vector<std::pair<int, int>>& tiles) {
    auto path = VelmorPath::CreateBlank();
    for (const auto& [x, z] : tiles) path = path->Create(grid().GetNode(x, z));
    return path;
  }

  // One game step of 1/30 s on the manual clock, as the actors' per-step update plays the queue.
  void Step(const std::vector<std::shared_ptr<VelmorActor>>& actors) {
    const double before = platform::os::Clock::Seconds();
    platform::os::Clock::Advance(1.0 / 30.0);
    const auto dt = static_cast<float>(platform::os::Clock::Seconds() - before);
    VelmorActorActionQueue::UpdateForActors(actors, dt);
  }
  // Steps until the queue is idle (at most `limit` steps); the number of steps taken.
  int PlayOut(const std::vector<std::shared_ptr<VelmorActor>>& actors, int limit = 1000) {
    int steps = 0;
    while (VelmorActorActionQueue::IsProcessing() == 1 && steps < limit) {
      Step(actors);
      ++steps;
    }
    return steps;
  }

  // The queued events' descriptions, oldest first.
  static std::vector<std::string> Queued() {
    std::vector<std::string> out;
    for (const auto& event : VelmorActorActionQueue::Events()) out.push_back(event->DebugMe());
    return out;
  }

  VelmorPathSystem& grid() { return *VelmorGame::CurrentLevel->PathSystem; }

  std::optional<ManualClock> clock_;
  std::vector<std::string> calls;
  std::vector<SightCall> sight;
};

}  // namespace velmor::test
