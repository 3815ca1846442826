#pragma once
// Where a soldier would stand, face and crouch once the actions planned so far have played. Orders
// are planned on these before anything moves: every queue builder takes the state to continue from
// and returns the state after its own event, leaving the given one as it was.

#include <memory>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorPathNode;

class VelmorProspectiveActorState {
 public:
  static constexpr int STANCE_STANDING = 0;
  static constexpr int STANCE_DUCKED = 1;
  static constexpr int STANCE_PRONE = 2;
  static constexpr int STANCE_RUNNING = 3;
  static constexpr int STANCE_UNABLETOLIEPRONE = 4;
  static constexpr int STANDARDDIRECTION_UP = 1;
  static constexpr int STANDARDDIRECTION_DOWN = 2;
  static constexpr int STANDARDDIRECTION_LEFT = 3;
  static constexpr int STANDARDDIRECTION_RIGHT = 4;
  static constexpr int STANDARDDIRECTION_UPLEFT = 5;
  static constexpr int STANDARDDIRECTION_UPRIGHT = 6;
  static constexpr int STANDARDDIRECTION_DOWNLEFT = 7;
  static constexpr int STANDARDDIRECTION_DOWNRIGHT = 8;

  int Stance = STANCE_STANDING;
  // 1..8, 0 for none.
  int StandardDirection = 0;
  // World position, held by value: states never share one.
  cTV_3DVECTOR Position{0.0f, 0.0f, 0.0f};
  std::shared_ptr<VelmorPathNode> PathNode;

  static VelmorProspectiveActorState Create(int stance, int direction, const cTV_3DVECTOR& position,
                                            const std::shared_ptr<VelmorPathNode>& node) {
    VelmorProspectiveActorState state;
    state.Stance = stance;
    state.StandardDirection = direction;
    state.Position = position;
    state.PathNode = node;
    return state;
  }
  VelmorProspectiveActorState Clone() const { return *this; }
};
