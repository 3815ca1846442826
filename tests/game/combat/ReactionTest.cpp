// The percentile deck from the seeded generator, the reaction test that draws from it, the
// reactions queued for an attack order and predicted for a planned walk, and the teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Random.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/combat/VelmorSkillRoll.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorCleanup.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

using Passive = VelmorPassiveAttackers;
using Manager = VelmorLineOfSightManager;

// Takes n values in a row from the one shared deck. The position is not put back, so a second call
// carries on where the first stopped.
std::vector<int> Deal(int n) {
  std::vector<int> dealt;
  for (int i = 0; i < n; ++i) dealt.push_back(VelmorSkillRoll::Roll());
  return dealt;
}

// The entry the next deal takes.
int NextEntry() {
  // The deck position is that of the last entry dealt, so the next one is a step further and wraps
  // at the end: position 98 gives 99, and 99 gives 0. This only looks; no deal is taken.
  const int next =
      VelmorSkillRoll::DeckPosition() + 1 > 99 ? 0 : VelmorSkillRoll::DeckPosition() + 1;
  return VelmorSkillRoll::Deck()[static_cast<std::size_t>(next)];
}

// Runs reactions on a combat map with the queue's builders replaced by recorders, so a test
// compares lines of text instead of inspecting queued actions.
class ReactionTest : public CombatTest {
 protected:
  // The base set-up comes first because Init shuffles with the random generator, and the deck test
  // relies on that shuffle being the one seed 45 gives.
  void SetUp() override {
    CombatTest::SetUp();
    VelmorSkillRoll::Init();
    // What the queue's builders receive, in order.
    Passive::Hooks().QueueSwitchProcessingActor = [this](const ActorPtr& next,
                                                         const VelmorProspectiveActorState& s) {
      // The prospective state goes back unchanged, so the queue can pass it on to its next builder
      // although nothing was built.
      queued_.push_back("switch " + next->Name);
      return s;
    };
    Passive::Hooks().QueuePassiveAttackActor = [this](
                                                   const ActorPtr& attacker, const ActorPtr& target,
                                                   const VelmorProspectiveActorState& s, int wait) {
      // A wait other than zero shows only as the suffix, which is how the tests tell a reactor
      // that waits from one that does not.
      queued_.push_back(attacker->Name + " fires at " + target->Name + (wait ? " and waits" : ""));
      return s;
    };
  }
  void TearDown() override {
    // The recorders capture this fixture, so they must go before it does; left in place, a later
    // call would write to a destroyed queue.
    Passive::Hooks() = {};
    CombatTest::TearDown();
  }

  // An enemy in passive attack mode on tile (x, z) with its rifle, enough points for a snap shot
  // and the given reactions skill.
  std::shared_ptr<VelmorActor> Sentry(const std::string& name, int x, int z, int skill) {
    // Team 2 makes the sentry an enemy of the movers, which the tests put on team 1.
    auto a = Armed(name, x, z, 2, VelmorActor::ATTACKMODE_SNAPSHOT);
    a->PassiveAttackActionPoints = 20;
    a->ReactionsSkill = skill;
    a->StandardDirection = 3;
    return a;
  }

  using ActorPtr = std::shared_ptr<VelmorActor>;
  std::vector<std::string> queued_;
};

TEST_F(ReactionTest, TheDeckDealsEachPercentOnceInEveryHundred) {
  // A hundred deals in a row make one whole deck, so once sorted they must be exactly 1 to 100,
  // with no gap and no repeat.
  const std::vector<int> first = Deal(100);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
  EXPECT_EQ(VelmorSkillRoll::Roll(), first[0]) << "the 101st is the 1st";
  // The same seed shuffles the same deck; the position runs on.
  const std::vector<int> deck = VelmorSkillRoll::Deck();
  // Init shuffles with whatever state the generator is in, so the seed has to be set again before
  // it for the order to repeat.
  velmor::Random::Seed(45);
  VelmorSkillRoll::Init();
  EXPECT_EQ(VelmorSkillRoll::Deck(), deck);
  velmor::Random::Seed(46);
  VelmorSkillRoll::Init();
  EXPECT_NE(VelmorSkillRoll::Deck(), deck);
}

// A lower value is the better one: over a full deck a value v passes 101 - v times, so 1 passes
// always and 101 never.
TEST_F(ReactionTest, TestSucceedsOnOneHundredAndOneMinusTheValue) {
  int passes1 = 0, passes101 = 0, passes0 = 0, passes60 = 0;
  for (int i = 0; i < 100; ++i) {
    passes1 += VelmorSkillRoll::Test(1);
    passes101 += VelmorSkillRoll::Test(101);
    passes0 += VelmorSkillRoll::Test(0);
  }
  // One hundred deals in a row meet each entry once wherever the deck stands, so the count is
  // exact and not a likelihood: 101 - 60 = 41.
  for (int i = 0; i < 100; ++i) passes60 += VelmorSkillRoll::Test(60);
  EXPECT_EQ(passes1, 100);
  EXPECT_EQ(passes101, 0);
  EXPECT_EQ(passes0, 100);
  EXPECT_EQ(passes60, 41);
}

// The skill is set from the entry about to be dealt, so both outcomes are certain whatever the
// shuffle. Nothing may draw from the deck between NextEntry and the call it prepares.
TEST_F(ReactionTest, ReactionFireThatTriggersAndOneTheDeckRefuses) {
  auto mover = Armed("Mover", 10, 5, 1);
  auto sentry = Sentry("Sentry", 20, 5, 0);
  // The deck's next entry e passes a skill of e + 1 and refuses e + 2.
  sentry->ReactionsSkill = NextEntry() + 1;
  EXPECT_EQ(Passive::ActorWillPassiveAttack(*sentry, *mover), 1);
  // The entry is looked up again because the first reaction test has moved the deck on.
  sentry->ReactionsSkill = NextEntry() + 2;
  const int before = VelmorSkillRoll::DeckPosition();
  EXPECT_EQ(Passive::ActorWillPassiveAttack(*sentry, *mover), 0);
  EXPECT_NE(VelmorSkillRoll::DeckPosition(), before) << "the refusal took a deal";
}

// The skill of 1 would pass on the deck, so a refusal here can only come from the spoilt
// condition, and the unmoved position shows that it was decided before the draw.
TEST_F(ReactionTest, ConditionsBeforeTheDeckTakeNoDeal) {
  auto mover = Armed("Mover", 10, 5, 1);
  auto sentry = Sentry("Sentry", 20, 5, 1);
  struct Case {
    const char* why;
    void (*spoil)(VelmorActor& sentry, VelmorActor& mover);
  };
  const Case cases[] = {
      {"same team", [](VelmorActor& s, VelmorActor&) { s.Team = 1; }},
      {"no rounds", [](VelmorActor& s, VelmorActor&) { s.Weapon->CurrentAmmo = 0; }},
      {"no passive points", [](VelmorActor& s, VelmorActor&) { s.PassiveAttackActionPoints = 5; }},
      {"out of range", [](VelmorActor&, VelmorActor& m) { m.XPos = 70.0f; }},
      {"stunned rifle", [](VelmorActor& s, VelmorActor&) { s.Weapon->Stunned = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new pair for each case keeps one case's damage out of the next, and leaves the first pair
    // unspoilt for the blocked line below.
    auto s = Sentry("Spoilt", 20, 7, 1);
    auto m = Armed("Moving", 10, 7, 1);
    c.spoil(*s, *m);
    const int before = VelmorSkillRoll::DeckPosition();
    EXPECT_EQ(Passive::ActorWillPassiveAttack(*s, *m), 0);
    EXPECT_EQ(VelmorSkillRoll::DeckPosition(), before);
  }
  // A blocked line of fire: a chance of exactly 1.
  Box(15.5f, 5.5f, 0.2f, 3.0f, 1.0f);
  const int before = VelmorSkillRoll::DeckPosition();
  EXPECT_EQ(Passive::ActorWillPassiveAttack(*sentry, *mover), 0);
  EXPECT_EQ(VelmorSkillRoll::DeckPosition(), before);
}

// Sight is set by hand here: Blind is an armed enemy like the others but does not have the mover
// among its visible actors, so it must not appear. Each reactor's shot lies between a switch to it
// and a switch back to the mover.
TEST_F(ReactionTest, AnAttackOrderQueuesTheSentriesThatSeeTheAttackerFirst) {
  auto mover = Armed("Mover", 10, 5, 1);
  auto alpha = Sentry("Alpha", 20, 5, 1);
  auto blind = Sentry("Blind", 20, 7, 1);
  auto bravo = Sentry("Bravo", 20, 9, 1);
  alpha->VisibleActors["Mover"] = mover;
  bravo->VisibleActors["Mover"] = mover;
  Passive::FindAll(mover->GetCurrentState(), mover);
  const std::vector<std::string> expected = {
      "switch Alpha", "Alpha fires at Mover and waits", "switch Mover",
      "switch Bravo", "Bravo fires at Mover and waits", "switch Mover"};
  EXPECT_EQ(queued_, expected);
  EXPECT_EQ(Passive::AnyQueued(), 0) << "FindAll empties the list";
}

TEST_F(ReactionTest, QueueAnyLetsOnlyTheFirstReactorGoWithoutWaiting) {
  auto mover = Armed("Mover", 10, 5, 1);
  Passive::AddNewAttacker(Sentry("Alpha", 20, 5, 1));
  Passive::AddNewAttacker(Sentry("Bravo", 20, 9, 1));
  Passive::QueueAny(mover->GetCurrentState(), mover, 0);
  // Three lines for each of two reactors, so the shots are at 1 and 4. The assertion stops the
  // test before those indexes could run past the end.
  ASSERT_EQ(queued_.size(), 6u);
  EXPECT_EQ(queued_[1], "Alpha fires at Mover");
  EXPECT_EQ(queued_[4], "Bravo fires at Mover and waits");
  // AnyQueued is a flag and not a count: it gives 1 with two attackers in the list. QueueAny
  // leaves the list filled, unlike FindAll, hence the Clear before the empty case.
  EXPECT_EQ(Passive::AnyQueued(), 1) << "the filler clears the list";
  queued_.clear();
  Passive::Clear();
  Passive::QueueAny(mover->GetCurrentState(), mover, 0);
  EXPECT_TRUE(queued_.empty());
}

TEST_F(ReactionTest, APlannedWalkShowsWhereItWouldDrawFire) {
  // The sentry watches the row the mover walks along; the prediction of a step in its sight
  // counts the reaction and names the sentry for the planner.
  auto sentry = Sentry("Sentry", 20, 5, 1);
  auto mover = Armed("Mover", 10, 5, 1);
  Manager::CalculateAllTeamsLineOfSight(0);
  ASSERT_TRUE(sentry->VisibleActors.count("Mover"));
  int show = 0, hide = 0;
  // The step is one tile along the row, at the middle of tile (11, 5). It is a state to predict
  // from; the mover itself is still on tile 10.
  const auto step = VelmorProspectiveActorState::Create(VelmorActor::STANCE_STANDING, 4,
                                                        {11.5f, 0.0f, 5.5f}, grid_->GetNode(11, 5));
  EXPECT_GE(Manager::PretendUpdateActorLineOfSight(mover, step, 1, show, hide), 1);
  ASSERT_EQ(Passive::Attackers().size(), 1u);
  EXPECT_EQ(Passive::Attackers().front(), sentry);
  // A sentry whose reactions the deck refuses fires nothing.
  Passive::Clear();
  sentry->ReactionsSkill = 101;
  // The list had to be cleared first, as the earlier prediction left the sentry in it and
  // AnyQueued would still give 1.
  Manager::PretendUpdateActorLineOfSight(mover, step, 1, show, hide);
  EXPECT_EQ(Passive::AnyQueued(), 0);
}

TEST_F(ReactionTest, CleanupTearsTheTacticalStateDown) {
  auto mover = Armed("Mover", 10, 5, 1);
  Passive::AddNewAttacker(mover);
  VelmorGame::CurrentMission = std::make_shared<VelmorMission>();
  Manager::CalculateAllTeamsLineOfSight(0);
  // Without a table to begin with, the null check after the cleanup would prove nothing.
  ASSERT_NE(Manager::GetTeamTable(1), nullptr);
  VelmorCleanup::CleanupAll(1);
  EXPECT_EQ(Passive::AnyQueued(), 0);
  EXPECT_EQ(VelmorGame::CurrentPlayer, nullptr);
  EXPECT_EQ(VelmorGame::CurrentMission, nullptr);
  EXPECT_EQ(VelmorGame::CurrentLevel, nullptr);
  EXPECT_EQ(Manager::GetTeamTable(1), nullptr);
}

}  // namespace
}  // namespace velmor::test
