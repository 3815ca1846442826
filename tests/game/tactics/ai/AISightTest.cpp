// The AI queries over what line of sight worked out: the sight maps and team tables of a small box
// world after a full recomputation.

#include <gtest/gtest.h>

#include "game/tactics/ai/VelmorAIFunctions.h"
#include "tests/game/tactics/sight/SightTestSupport.h"

namespace velmor::test {
namespace {

using AI = VelmorAIFunctions;

class AISightTest : public SightWorldTest {
 protected:
  void SetUp() override {
    SightWorldTest::SetUp();
    // Two of team 1 facing +x; the enemy faces them 8 tiles away.
    alpha_ = Soldier("Alpha", 2, 5, 1, 4);
    bravo_ = Soldier("Bravo", 2, 7, 1, 4);
    echo_ = Soldier("Echo", 10, 5, 2, 3);
    VelmorLineOfSightManager::SetCompleteRecalculationPending();
    VelmorLineOfSightManager::CheckForPendingUpdates(0);
  }
  // The soldier the queries answer for.
  static void Acting(const std::shared_ptr<VelmorActor>& actor) {
    VelmorGame::CurrentPlayer->Controller = VelmorPlayerController::CreateAI();
    VelmorGame::CurrentPlayer->Controller->BoundActor = actor;
  }
  std::shared_ptr<VelmorActor> alpha_, bravo_, echo_;
};

TEST_F(AISightTest, EnemiesSeenAndSeeingFollowLineOfSight) {
  Acting(echo_);
  EXPECT_EQ(AI::CountEnemiesVisibleTo(0), 2) << "both of team 1 see it";
  EXPECT_EQ(AI::CountVisibleEnemies(0), 2);
  EXPECT_EQ(AI::GetClosestVisibleEnemy(0), alpha_) << "8 away; Bravo 8.2";
  EXPECT_EQ(AI::GetDirectionToActor(alpha_), 3);

  Acting(alpha_);
  EXPECT_EQ(AI::CountEnemiesVisibleTo(0), 1);
  EXPECT_EQ(AI::GetClosestVisibleEnemy(0), echo_);
}

}  // namespace
}  // namespace velmor::test
