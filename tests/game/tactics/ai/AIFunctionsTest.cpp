// The AI queries on small hand-built levels: tiles drawn as text, soldiers placed on them, the
// reachable area from the real search or, where a query's tie or order rule is the point, a
// viable list laid out by hand. Movement costs are the demo's: 8 a straight step and 12 a diagonal
// one on ordinary tiles, nothing on tiles of weight 0.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "foundation/core/Random.h"
#include "game/actors/VelmorInventory.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/ai/VelmorAIFunctions.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {
namespace {

using AI = VelmorAIFunctions;
using ::testing::HasSubstr;

struct Tile {
  int x, z;
  float cost;
};

class AIFunctionsTest : public GridTest {
 protected:
  // The reachable area of the acting soldier with `ap` points (its weapon's costs do not matter
  // to which tiles are reached).
  void Reach(VelmorActor& mover, int ap) {
    mover.ActionPoints = ap;
    grid_->CalculatePaths(0, mover.PathNode, mover, ap, 100, 100, mover.Stance);
  }
  // A viable list laid out by hand, in this order, with these costs.
  void Viable(const std::vector<Tile>& tiles) {
    grid_->ViableNodes.clear();
    for (const Tile& t : tiles) {
      auto node = grid_->GetNode(t.x, t.z);
      node->Cost = t.cost;
      grid_->ViableNodes.push_back(node);
    }
  }
  void Data(int x, int z, float cover, float crouched, float visibility) {
    auto data = std::make_shared<VelmorTacticalPathNodeData>();
    data->Cover = cover;
    data->CrouchedCover = crouched;
    data->Visibility = visibility;
    grid_->NodeAt(x, z)->StaticTacticalData = data;
  }
  std::shared_ptr<VelmorPathNode> At(int x, int z) const { return grid_->GetNode(x, z); }
  void MoveTo(VelmorActor& actor, int x, int z) {
    if (actor.PathNode) actor.PathNode->Actor.reset();
    actor.PathNode = At(x, z);
    actor.XPos = static_cast<float>(x) + 0.5f;
    actor.ZPos = static_cast<float>(z) + 0.5f;
  }
  static void Sees(VelmorActor& viewer, const std::shared_ptr<VelmorActor>& seen) {
    viewer.VisibleActors[seen->Name] = seen;
  }
  // The viewer remembers the soldier at tile (x, z).
  void Remembers(VelmorActor& viewer, const std::shared_ptr<VelmorActor>& seen, int x, int z) {
    viewer.UnseenVisibleActors[seen->Name] = seen;
    seen->UnseenPathNode = At(x, z);
  }
  static std::shared_ptr<VelmorWeapon> Gun(float range, int aimed, int snap, int autoCost) {
    auto w = std::make_shared<VelmorWeapon>();
    w->WeaponType = VelmorWeapon::WEAPONTYPE_FIREARM;
    w->Range = range;
    // Full accuracy over the whole range.
    w->NearRange = w->MiddleRange = w->FarRange = range;
    w->AimedAPCost = aimed;
    w->SnapAPCost = snap;
    w->AutoAPCost = autoCost;
    w->MeleeAPCost = 3;
    return w;
  }
  static std::shared_ptr<VelmorWeapon> Grenade(int minDamage, int maxDamage) {
    auto w = std::make_shared<VelmorWeapon>();
    w->WeaponType = VelmorWeapon::WEAPONTYPE_PROJECTILE;
    w->ExplodeWhenFrozen = 1;
    w->MinimumDamage = minDamage;
    w->MaximumDamage = maxDamage;
    return w;
  }
  static std::string Where(const std::shared_ptr<VelmorPathNode>& node) {
    return node ? std::to_string(node->MapX) + "," + std::to_string(node->MapZ) : "null";
  }
};

TEST_F(AIFunctionsTest, WithNoReachableTileEveryTileQueryAnswersNothing) {
  Use({"...", "...", "..."});
  auto mover = Mover(1, 1);
  auto enemy = Place("Enemy", 2, 2);
  Sees(*mover, enemy);
  Data(1, 1, 1.0f, 1.0f, 1.0f);
  mover->ActionPoints = 20;

  EXPECT_EQ(AI::CountWalkablePathNodes(), 0);
  EXPECT_EQ(AI::FindRandomViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindRightMostViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindLeftMostViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindUpMostViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindDownMostViablePathNode(), nullptr);
  EXPECT_EQ(AI::GetOneNodeCloserToActor(enemy), nullptr);
  EXPECT_EQ(AI::GetClosestViableNodeToActor(enemy, mover->PathNode), nullptr);
  EXPECT_EQ(AI::FindSafestViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindHighestVisibilityViablePathNode(), nullptr);
  EXPECT_EQ(AI::FindBestAmbushNode(), nullptr);
  EXPECT_EQ(AI::BetterAmbushNodeAvailable(), 0);
  EXPECT_EQ(AI::FindNearerSafeAmbushNode(), nullptr);
  EXPECT_EQ(AI::FindBestViablePathNodeToAttack(enemy), nullptr);
  EXPECT_THAT(Errors(), HasSubstr("AIFunctions->FindRandomViablePathNode - No Walkable Nodes!"));
}

TEST_F(AIFunctionsTest, TheSearchesViableTilesAreCountedAndKnownByIdentity) {
  Use({"....."});
  auto mover = Mover(0, 0);
  Reach(*mover, 16);
  EXPECT_EQ(AI::CountWalkablePathNodes(), 2);
  EXPECT_EQ(AI::NodeIsViable(At(1, 0)), 1);
  EXPECT_EQ(AI::NodeIsViable(At(2, 0)), 1);
  EXPECT_EQ(AI::NodeIsViable(At(3, 0)), 0) << "24 points away";
  EXPECT_EQ(AI::NodeIsViable(At(0, 0)), 0) << "the soldier's own tile";
  EXPECT_EQ(AI::NodeIsViable(At(1, 0)->Clone()), 0) << "the same tile, another object";
  EXPECT_EQ(AI::NodeIsViable(nullptr), 0);
  EXPECT_EQ(AI::CanAffordToMoveTo(At(2, 0)), 1);
  mover->ActionPoints = 15;
  EXPECT_EQ(AI::CanAffordToMoveTo(At(2, 0)), 0);
  EXPECT_EQ(AI::CanAffordToMoveTo(At(1, 0)), 1);
}

struct EdgeCase {
  const char* name;
  std::vector<Tile> viable;
  const char *right, *left, *up, *down;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

class EdgeTable : public AIFunctionsTest, public ::testing::WithParamInterface<EdgeCase> {};

// Two tiles share the largest MapX, two the smallest, two the largest MapZ: the earlier in the
// viable list wins each tie, so reversing the list changes the answers.
TEST_P(EdgeTable, TheEarlierTileWinsATie) {
  Use(std::vector<std::string>(5, "....."));
  Mover(2, 2);
  Viable(GetParam().viable);
  EXPECT_EQ(Where(AI::FindRightMostViablePathNode()), GetParam().right);
  EXPECT_EQ(Where(AI::FindLeftMostViablePathNode()), GetParam().left);
  EXPECT_EQ(Where(AI::FindUpMostViablePathNode()), GetParam().up);
  EXPECT_EQ(Where(AI::FindDownMostViablePathNode()), GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EdgeTable,
    ::testing::Values(EdgeCase{"InOrder",
                               {{3, 1, 8}, {3, 3, 8}, {0, 2, 8}, {1, 0, 8}, {2, 4, 8}, {0, 4, 8}},
                               "3,1",
                               "0,2",
                               "2,4",
                               "1,0"},
                      EdgeCase{"Reversed",
                               {{0, 4, 8}, {2, 4, 8}, {1, 0, 8}, {0, 2, 8}, {3, 3, 8}, {3, 1, 8}},
                               "3,3",
                               "0,4",
                               "0,4",
                               "1,0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIFunctionsTest, ARandomTileComesFromTheGamesSeededGenerator) {
  Use({"......"});
  Mover(0, 0);
  Viable({{1, 0, 8}, {2, 0, 8}, {3, 0, 8}, {4, 0, 8}, {5, 0, 8}});
  velmor::Random::Seed(1234);
  RandomGenerator same(1234);
  for (int draw = 0; draw < 6; ++draw) {
    const int expected = same.Int(0, 4);
    EXPECT_EQ(AI::FindRandomViablePathNode(),
              grid_->ViableNodes[static_cast<std::size_t>(expected)])
        << "draw " << draw;
  }
}

TEST_F(AIFunctionsTest, TheNearestViableTileLiesAlongTheWayAndLeavesItsPathBehind) {
  Use({"........"});
  auto mover = Mover(0, 0);
  auto enemy = Place("Enemy", 7, 0);
  Reach(*mover, 24);
  // The enemy's own tile blocks the first search; the second goes through soldiers.
  EXPECT_EQ(Where(AI::FindNearestViablePathNodeToNode(At(7, 0), mover->PathNode)), "3,0");
  const auto path = grid_->GetPathAt(3, 0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(Tiles(path->List()), "0,0 1,0 2,0 3,0");
  EXPECT_EQ(AI::FindNearestViablePathNodeToNode(nullptr, mover->PathNode), nullptr);
}

TEST_F(AIFunctionsTest, TheWayTowardsAnActorStartsWithTheFirstStepOfTheBestPlacedTile) {
  // Free tiles: the whole corridor is reachable, and the tile beside the enemy scores best
  // (10 x distance + 2 x cost); its path's first step is the tile next to the mover.
  Use({"0000000"});
  auto mover = Mover(0, 0);
  auto enemy = Place("Enemy", 6, 0);
  Reach(*mover, 0);
  ASSERT_EQ(AI::CountWalkablePathNodes(), 5);
  EXPECT_EQ(Where(AI::GetOneNodeCloserToActor(enemy)), "1,0");
  EXPECT_EQ(AI::GetOneNodeCloserToActor(nullptr), nullptr);

  // On ordinary tiles a step nearer (10 less) costs 16 more: the first tile is best placed, and
  // its path's element 1 is the tile itself.
  Use({"........"});
  mover = Mover(0, 0);
  enemy = Place("Enemy", 7, 0);
  Reach(*mover, 24);
  EXPECT_EQ(Where(AI::GetOneNodeCloserToActor(enemy)), "1,0");
}

struct ClosestCase {
  const char* name;
  std::vector<Tile> viable;
  bool remembered;
  const char* expected;
};

void PrintTo(const ClosestCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosestTable : public AIFunctionsTest, public ::testing::WithParamInterface<ClosestCase> {};

// The mover stands on (0, 2), 4 from the target's believed tile (4, 2); (3, 1) and (3, 3) are
// both 1.41 from it, (2, 2) is 2.
TEST_P(ClosestTable, ClosestTileToWhereTheTargetIsBelieved) {
  const ClosestCase& c = GetParam();
  Use(std::vector<std::string>(5, "......"));
  auto mover = Mover(0, 2);
  auto target = Place("Target", c.remembered ? 5 : 4, c.remembered ? 4 : 2);
  if (c.remembered) {
    Remembers(*mover, target, 4, 2);
  } else {
    Sees(*mover, target);
  }
  Viable(c.viable);
  EXPECT_EQ(Where(AI::GetClosestViableNodeToActor(target, mover->PathNode)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosestTable,
    ::testing::Values(
        ClosestCase{"EqualCostGoesToTheLater", {{3, 1, 20}, {3, 3, 20}, {2, 2, 8}}, false, "3,3"},
        ClosestCase{"DearerNearEqualTileIsSkipped", {{3, 1, 20}, {3, 3, 24}}, false, "3,1"},
        ClosestCase{"CheaperNearEqualTileWins", {{3, 1, 24}, {3, 3, 20}}, false, "3,3"},
        ClosestCase{"ClearlyCloserWinsWhateverItCosts", {{2, 2, 8}, {3, 1, 40}}, false, "3,1"},
        ClosestCase{"NoTileCloserThanTheOwn", {{0, 1, 8}, {0, 3, 8}}, false, "null"},
        ClosestCase{"RememberedTileIsTheBelievedOne", {{3, 1, 20}, {2, 4, 8}}, true, "3,1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIFunctionsTest, NoBeliefAboutTheTargetGivesNoTile) {
  Use(std::vector<std::string>(3, "....."));
  auto mover = Mover(0, 1);
  auto target = Place("Target", 4, 1);
  mover->Weapon = Gun(10.0f, 4, 4, 4);
  Reach(*mover, 24);
  EXPECT_EQ(AI::GetClosestViableNodeToActor(target, mover->PathNode), nullptr);
  EXPECT_EQ(AI::FindMostDirectViablePathNodeToAttack(target), nullptr);
  EXPECT_EQ(AI::FindClosestViablePathNodeToAttack(target), nullptr);
  EXPECT_EQ(AI::FindBestViablePathNodeToAttack(target), nullptr);
}

struct DirectCase {
  const char* name;
  float range;
  int aimed, snap, autoCost, autoAbility;
  const char* expected;
};

void PrintTo(const DirectCase& c, std::ostream* os) {
  *os << c.name;
}

class DirectTable : public AIFunctionsTest, public ::testing::WithParamInterface<DirectCase> {};

// A corridor: the mover on (0, 0) with 24 points reaches (1, 0), (2, 0), (3, 0) for 8, 16, 24;
// the enemy stands on (7, 0), 5 from (2, 0).
TEST_P(DirectTable, FirstTileAlongTheWayFromWhichAnAttackIsPossible) {
  const DirectCase& c = GetParam();
  Use({"........"});
  auto mover = Mover(0, 0);
  auto enemy = Place("Enemy", 7, 0);
  Sees(*mover, enemy);
  mover->Weapon = Gun(c.range, c.aimed, c.snap, c.autoCost);
  mover->Weapon->bAutoFireAbility = c.autoAbility;
  Reach(*mover, 24);
  EXPECT_EQ(Where(AI::FindMostDirectViablePathNodeToAttack(enemy)), c.expected);
  // The path map holds the way to the furthest reachable tile along it.
  const auto path = grid_->GetPathAt(3, 0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(Tiles(path->List()), "0,0 1,0 2,0 3,0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectTable,
    ::testing::Values(
        // 8 points are left on (2, 0): enough for the aimed and the snap shot.
        DirectCase{"AimedFromTheFirstTileInRange", 5.0f, 8, 4, 12, 0, "2,0"},
        DirectCase{"AutoWithAutoAbility", 5.0f, 12, 4, 8, 1, "2,0"},
        // Nothing affordable anywhere in range: the second pass takes the first tile in range.
        DirectCase{"SecondPassIgnoresPoints", 5.0f, 30, 30, 30, 1, "2,0"},
        DirectCase{"FurtherInRangeOnly", 4.0f, 8, 4, 12, 0, "3,0"},
        DirectCase{"NothingInRange", 3.0f, 8, 4, 12, 0, "null"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIFunctionsTest, ClosestTileToAttackIsTheFirstViableOneInRangeOnTheWay) {
  Use({"........"});
  auto mover = Mover(0, 0);
  auto enemy = Place("Enemy", 7, 0);
  Sees(*mover, enemy);
  mover->Weapon = Gun(5.0f, 8, 4, 12);
  Reach(*mover, 24);
  // The enemy stands on the tile it is believed on, which a search with soldiers blocking never
  // reaches: the way is found through them.
  EXPECT_EQ(Where(AI::FindClosestViablePathNodeToAttack(enemy)), "2,0");
  // Out of range from every reachable tile: the first reachable tile on the way.
  mover->Weapon->Range = 1.0f;
  EXPECT_EQ(Where(AI::FindClosestViablePathNodeToAttack(enemy)), "1,0");
}

TEST_F(AIFunctionsTest, BestTileToAttackFromMustBringTheSoldierCloser) {
  // The mover on (0, 2) is 4 from the target on (4, 2). With 16 points it reaches, among others,
  // (1, 2) for 8 (3 away), (2, 2) for 16 (2 away) and (1, 1) for 12 (3.16 away, not 0.95 closer).
  Use(std::vector<std::string>(5, "......"));
  auto mover = Mover(0, 2);
  auto target = Place("Target", 4, 2);
  Sees(*mover, target);
  mover->Weapon = Gun(50.0f, 8, 4, 12);
  Data(1, 1, 1.0f, 1.0f, 1.0f);
  Data(2, 2, 1.0f, 0.0f, 0.0f);
  Reach(*mover, 16);
  // Every tile hits as well as the own one, so efficiency is 1 / cost: (1, 2) scores 0.1,
  // (2, 2) 0.05 + 0.1 for its cover.
  EXPECT_EQ(Where(AI::FindBestViablePathNodeToAttack(target)), "2,2");
  EXPECT_EQ(AI::BetterPathNodeToAttackExists(target), 1);
  EXPECT_THAT(Log(), HasSubstr("FindBestViablePathNodeToAttack"));
  EXPECT_THAT(Log(), HasSubstr("BetterPathNodetoAttackExists"));

  // A certain hit already: no tile improves on standing still.
  target->Unmissable = 1;
  EXPECT_EQ(AI::FindBestViablePathNodeToAttack(target), nullptr);
  EXPECT_EQ(AI::BetterPathNodeToAttackExists(target), 0);
  target->Unmissable = 0;

  mover->ActionPoints = 0;
  EXPECT_EQ(AI::FindBestViablePathNodeToAttack(target), nullptr);
}

TEST_F(AIFunctionsTest, SafestAndMostVisibleTilesKeepTheFirstOfEqualScores) {
  Use(std::vector<std::string>(3, "...."));
  Mover(0, 0);
  Data(1, 0, 0.5f, 0.0f, 0.9f);
  Data(2, 0, 0.75f, 0.0f, 0.2f);
  Data(3, 0, 0.75f, 0.0f, 0.9f);
  Viable({{1, 0, 8}, {2, 0, 16}, {3, 0, 24}, {0, 1, 8}});
  EXPECT_EQ(Where(AI::FindSafestViablePathNode()), "2,0");
  EXPECT_EQ(Where(AI::FindHighestVisibilityViablePathNode()), "1,0");
  EXPECT_THAT(Log(), HasSubstr("FindSafestViablePathNode"));
  EXPECT_THAT(Log(), HasSubstr("FindHighestVisibilityViablePathNode"));
}

TEST_F(AIFunctionsTest, AmbushTilesAreAffordableAndTheNearerOnesOutOfEveryEnemysView) {
  // The mover on (0, 4) with 20 points; the enemy on (6, 4) looks west (-x), 6 away.
  Use(std::vector<std::string>(9, "........."));
  auto mover = Mover(0, 4);
  auto enemy = Place("Enemy", 6, 4);
  enemy->StandardDirection = 3;
  Sees(*mover, enemy);
  mover->ActionPoints = 20;
  // Ambush score: cost / 20 x 0.6 + crouched cover x 0.15 + cover x 0.1 + visibility x 0.2.
  Data(4, 4, 1.0f, 1.0f, 1.0f);  // straight ahead of the enemy: 0.24 + 0.45 = 0.69
  Data(4, 8, 0.5f, 0.0f, 0.5f);  // 63 degrees off its facing: 0.36 + 0.15 = 0.51
  Data(5, 0, 1.0f, 1.0f, 1.0f);  // out of view, but 24 points away
  Viable({{4, 4, 8}, {4, 8, 12}, {5, 0, 24}, {6, 7, 16}});  // (6, 7): 0.48, north of the enemy
  EXPECT_EQ(Where(AI::FindNearerSafeAmbushNode()), "4,8");
  EXPECT_EQ(AI::NearerSafeAmbushNodesExist(), 1);
  EXPECT_EQ(Where(AI::FindBestAmbushNode()), "4,4");
  EXPECT_EQ(AI::BetterAmbushNodeAvailable(), 1);

  // The own tile scoring the same is not bettered.
  Data(0, 4, 1.0f, 1.0f, 1.0f);
  mover->PathNode->Cost = 8.0f;
  EXPECT_EQ(AI::BetterAmbushNodeAvailable(), 0);

  // A tile is nearer only when it is closer to an enemy than the mover is: 4 from (6, 8), which
  // leaves (6, 7) alone.
  MoveTo(*mover, 6, 8);
  EXPECT_EQ(Where(AI::FindNearerSafeAmbushNode()), "6,7");

  // Without an enemy in sight no tile is nearer; a neutral does not count.
  mover->VisibleActors.clear();
  auto neutral = Place("Neutral", 3, 3, VelmorActor::TEAM_NEUTRALS);
  Sees(*mover, neutral);
  EXPECT_EQ(AI::FindNearerSafeAmbushNode(), nullptr);
  EXPECT_EQ(AI::NearerSafeAmbushNodesExist(), 0);
}

class EnemyChoiceTest : public AIFunctionsTest {
 protected:
  // The mover on (4, 4) sees Alpha 3 north and Bravo 3 east, a crippled enemy and a neutral 1
  // away, and remembers Zulu 1.41 away (north-east).
  void SetUp() override {
    AIFunctionsTest::SetUp();
    Use(std::vector<std::string>(9, "........."));
    mover_ = Mover(4, 4);
    alpha_ = Place("Alpha", 4, 7);
    bravo_ = Place("Bravo", 7, 4);
    auto crippled = Place("Crippled", 4, 5);
    crippled->Crippled = 1;
    auto neutral = Place("Neutral", 3, 4, VelmorActor::TEAM_NEUTRALS);
    zulu_ = Place("Zulu", 5, 5);
    for (const auto& seen : {alpha_, bravo_, crippled, neutral}) Sees(*mover_, seen);
    Remembers(*mover_, zulu_, 5, 5);
  }
  std::shared_ptr<VelmorActor> mover_, alpha_, bravo_, zulu_;
};

TEST_F(EnemyChoiceTest, VisibleEnemiesAreCountedAndTheLastOfEqualDistancesIsClosest) {
  EXPECT_EQ(AI::CountVisibleEnemies(0), 2);
  EXPECT_EQ(AI::CountVisibleEnemies(1), 3);
  EXPECT_THAT(Log(), HasSubstr("Counting Visible Enemies(IncludeUnseen=0 - Found:2"));
  EXPECT_THAT(Log(), HasSubstr("Counting Visible Enemies(IncludeUnseen=1 - Found:3"));
  EXPECT_EQ(AI::GetClosestVisibleEnemy(0), bravo_) << "Alpha and Bravo are both 3 away";
  EXPECT_EQ(AI::GetClosestVisibleEnemy(1), zulu_);
}

TEST_F(EnemyChoiceTest, TargetsWithinWeaponRange) {
  EXPECT_EQ(AI::CountViableTargetActors(0), 0) << "unarmed and no melee";
  EXPECT_EQ(AI::GetClosestViableTargetActor(0), nullptr);

  mover_->Weapon = Gun(3.0f, 8, 4, 12);
  EXPECT_EQ(AI::CountViableTargetActors(0), 3);
  EXPECT_EQ(AI::GetClosestViableTargetActor(0), bravo_) << "the seen soldiers come first";

  mover_->Weapon->Range = 2.0f;
  EXPECT_EQ(AI::CountViableTargetActors(0), 1);
  EXPECT_THAT(Log(), HasSubstr("AttackingDistance:3.00000000"));
  EXPECT_EQ(AI::GetClosestViableTargetActor(0), zulu_);

  mover_->Weapon->Range = 1.0f;
  EXPECT_EQ(AI::CountViableTargetActors(0), 0);
  EXPECT_EQ(AI::GetClosestViableTargetActor(0), nullptr);
}

TEST_F(EnemyChoiceTest, DirectionsTowardsSoldiers) {
  EXPECT_EQ(AI::GetDirectionToActor(alpha_), 1);
  EXPECT_EQ(AI::GetDirectionToActor(bravo_), 4);
  EXPECT_EQ(AI::GetDirectionToActor(zulu_), 6);
  auto west = Place("West", 0, 4);
  auto southWest = Place("SouthWest", 2, 2);
  EXPECT_EQ(AI::GetDirectionToActor(west), 3);
  EXPECT_EQ(AI::GetDirectionToActor(southWest), 7);
  EXPECT_EQ(AI::GetDirectionToActor(nullptr), 0);
}

TEST_F(EnemyChoiceTest, UnexpectedAttacksAreLastTurnsInjuriesFromSoldiersNotSeenNow) {
  using Triggers = VelmorAITriggerManager;
  auto hit = [&](const std::shared_ptr<VelmorActor>& subject,
                 const std::shared_ptr<VelmorActor>& perpetrator, int damage) {
    return Triggers::CreateActorInjuredTrigger(4.5f, 0.0f, 4.5f, At(4, 4), 5.0f, subject, damage,
                                               100, perpetrator);
  };
  EXPECT_EQ(AI::CountUnexpectedAttacks(), 0);
  EXPECT_EQ(AI::FindMostSevereUnexpectedAttack(), nullptr);

  hit(mover_, alpha_, 50);                    // seen now: expected
  auto anonymous = hit(mover_, nullptr, 25);  // no perpetrator: unexpected
  auto fromZulu = hit(mover_, zulu_, 25);     // only remembered: unexpected, and newer
  hit(bravo_, nullptr, 90);                   // someone else's injury
  Triggers::EndTurn();
  hit(mover_, nullptr, 80);  // this turn's: asked about next turn
  EXPECT_EQ(AI::CountUnexpectedAttacks(), 2);
  EXPECT_EQ(AI::FindMostSevereUnexpectedAttack(), fromZulu) << "equal severity: the newer";
  (void)anonymous;
  Triggers::ClearAll();
}

struct AttackModeCase {
  const char* name;
  bool armed;
  int mode, ap;
  int required, affordable;
};

void PrintTo(const AttackModeCase& c, std::ostream* os) {
  *os << c.name;
}

class AttackModeTable : public AIFunctionsTest,
                        public ::testing::WithParamInterface<AttackModeCase> {};

// The gun costs 8 aimed, 4 snap, 12 auto and 3 melee; the soldier's own blow costs 5.
TEST_P(AttackModeTable, CostsAndAffordabilityByMode) {
  const AttackModeCase& c = GetParam();
  Use({"..."});
  auto mover = Mover(1, 0);
  mover->MeleeAPCost = 5;
  mover->MeleeCapable = 1;
  if (c.armed) mover->Weapon = Gun(10.0f, 8, 4, 12);
  mover->ActionPoints = c.ap;
  EXPECT_EQ(AI::GetActionPointsRequiredToAttack(c.mode), c.required);
  EXPECT_EQ(AI::CanAffordToAttack(c.mode), c.affordable);
}

INSTANTIATE_TEST_SUITE_P(Modes, AttackModeTable,
                         ::testing::Values(AttackModeCase{"Auto", true, 1, 12, 12, 1},
                                           AttackModeCase{"AutoShort", true, 1, 11, 12, 0},
                                           AttackModeCase{"Aimed", true, 2, 8, 8, 1},
                                           AttackModeCase{"Snap", true, 3, 3, 4, 0},
                                           AttackModeCase{"MeleeWithWeapon", true, 4, 3, 3, 1},
                                           AttackModeCase{"UnarmedAimed", false, 2, 50, 0, 0},
                                           AttackModeCase{"UnarmedMelee", false, 4, 5, 5, 1},
                                           AttackModeCase{"UnarmedMeleeShort", false, 4, 4, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIFunctionsTest, AnUnknownAttackModeIsASeriousErrorAndCostsNothing) {
  Use({"..."});
  auto mover = Mover(1, 0);
  mover->Weapon = Gun(10.0f, 8, 4, 12);
  mover->ActionPoints = 50;
  for (int mode : {0, 5}) {
    EXPECT_EQ(AI::GetActionPointsRequiredToAttack(mode), 0);
    EXPECT_EQ(AI::CanAffordToAttack(mode), 0);
  }
  EXPECT_THAT(Errors(), HasSubstr("AIFunctions->GetActionPointsRequiredToAttack() - No valid "
                                  "attack mode is set"));
  EXPECT_THAT(Errors(), HasSubstr("AIFunctions->CanAffordToAttack() - No Valid AttackMode is set"));
}

TEST_F(AIFunctionsTest, AmmunitionForEachAttackMode) {
  Use({"..."});
  auto mover = Mover(1, 0);
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_AIMED), 0) << "no weapon";
  EXPECT_EQ(AI::HasAmmunitionForCurrentWeapon(), -1);
  EXPECT_EQ(AI::CanAffordToReloadWeapon(), 0);
  mover->Weapon = Gun(10.0f, 8, 4, 12);
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_AUTO), 1) << "uses no ammunition";
  mover->Weapon->UsesAmmo = 1;
  mover->Weapon->ReloadAPCost = 6;
  mover->Weapon->CurrentAmmo = 4;
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_AUTO), 0);
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_AIMED), 1);
  mover->Weapon->CurrentAmmo = 5;
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_AUTO), 1);
  mover->Weapon->CurrentAmmo = 0;
  EXPECT_EQ(AI::HasEnoughAmmoToAttack(VelmorActor::ATTACKMODE_SNAPSHOT), 0);
  EXPECT_EQ(AI::HasAmmunitionForCurrentWeapon(), 0) << "no clip carried";
  mover->ActionPoints = 6;
  EXPECT_EQ(AI::CanAffordToReloadWeapon(), 1);
  mover->ActionPoints = 5;
  EXPECT_EQ(AI::CanAffordToReloadWeapon(), 0);
}

TEST_F(AIFunctionsTest, StancesTheSoldierCanTake) {
  Use({".....", ".....", "....."});
  auto mover = Mover(2, 1);
  mover->StandardDirection = 4;
  mover->ProneCapable = 1;
  mover->DuckCapable = 1;
  mover->WalkCapable = 0;
  mover->RunCapable = 1;
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_PRONE), 1);
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_DUCKED), 1);
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_STANDING), 0);
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_RUNNING), 1);
  EXPECT_EQ(AI::CanChangeStance(7), 0);
  mover->ProneCapable = 0;
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_PRONE), 0);
  // On the grid's edge, lying along its normal leaves the feet outside.
  mover->ProneCapable = 1;
  mover->StandardDirection = 1;
  MoveTo(*mover, 2, 2);
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_PRONE), 0);
}

TEST_F(AIFunctionsTest, WeaponsAndGrenadesAreFoundColumnByColumn) {
  Use({"..."});
  auto mover = Mover(1, 0);
  mover->Inventory = std::make_shared<VelmorInventory>();
  EXPECT_EQ(AI::GetCurrentWeapon(), nullptr);
  EXPECT_EQ(AI::GetFirstWeaponWithAmmunition(), nullptr);
  EXPECT_EQ(AI::CarryingWeaponWithAmmunition(), 0);
  EXPECT_EQ(AI::CarryingGrenades(), 0);
  EXPECT_EQ(AI::GetBestGrenade(), nullptr);

  auto empty = Gun(10.0f, 8, 4, 12);
  empty->UsesAmmo = 1;
  auto emptyToo = Gun(10.0f, 8, 4, 12);
  emptyToo->UsesAmmo = 1;
  auto pistol = Gun(10.0f, 8, 4, 12);
  pistol->UsesAmmo = 1;
  pistol->CurrentAmmo = 3;
  auto dud = Grenade(20, 30);      // scores 0.0
  auto scoring = Grenade(0, 1);    // 1 x 4 = 4 x (0 + 1): scores 1.0
  auto another = Grenade(10, 10);  // scores 0.0
  mover->Weapon = empty;
  mover->Inventory->SetEntity(0, 3, emptyToo);
  mover->Inventory->SetEntity(1, 0, dud);
  mover->Inventory->SetEntity(0, 4, pistol);
  mover->Inventory->SetEntity(2, 1, scoring);
  mover->Inventory->SetEntity(2, 4, another);

  EXPECT_EQ(AI::GetCurrentWeapon(), empty);
  EXPECT_EQ(AI::GetFirstWeaponWithAmmunition(), pistol) << "column 0 before column 1";
  EXPECT_EQ(AI::CarryingWeaponWithAmmunition(), 1);
  EXPECT_EQ(AI::CarryingGrenades(), 1);
  EXPECT_EQ(AI::EquippedWithGrenade(), 0);
  EXPECT_EQ(AI::GetBestGrenade(), scoring);
  mover->Inventory->SetEntity(2, 1, nullptr);
  EXPECT_EQ(AI::GetBestGrenade(), dud) << "equal scores: the earlier cell";

  // A grenade in hand: carried and equipped, but the choice is among the inventory's.
  mover->Weapon = scoring;
  EXPECT_EQ(AI::EquippedWithGrenade(), 1);
  EXPECT_EQ(AI::GetFirstWeaponWithAmmunition(), scoring) << "it needs no ammunition";
  EXPECT_EQ(AI::GetBestGrenade(), dud);
  mover->Inventory->SetEntity(1, 0, nullptr);
  mover->Inventory->SetEntity(2, 4, nullptr);
  EXPECT_EQ(AI::CarryingGrenades(), 1);
  EXPECT_EQ(AI::GetBestGrenade(), nullptr);
}

TEST_F(AIFunctionsTest, WithoutAnActingSoldierEveryQueryAnswersNothing) {
  Use({"..."});
  Place("Other", 1, 0);
  EXPECT_EQ(AI::ActingActor(), nullptr);
  EXPECT_EQ(AI::CountVisibleEnemies(1), 0);
  EXPECT_EQ(AI::GetClosestVisibleEnemy(1), nullptr);
  EXPECT_EQ(AI::CountEnemiesVisibleTo(1), 0);
  EXPECT_EQ(AI::CanChangeStance(VelmorActor::STANCE_DUCKED), 0);
  EXPECT_EQ(AI::GetActionPointsRequiredToAttack(2), 0);
  EXPECT_EQ(AI::CountUnexpectedAttacks(), 0);
  EXPECT_EQ(AI::FindNearestViablePathNodeToNode(At(2, 0), At(0, 0)), nullptr);
}

}  // namespace
}  // namespace velmor::test
