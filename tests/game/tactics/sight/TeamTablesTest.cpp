// What each team knows: the full recomputation, losing and regaining sight with the remembered
// marker, soldiers that appear or die, the display of team 1's view, and "LOS.xml".

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/ScreenNotices.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/game/tactics/sight/SightTestSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using Manager = VelmorLineOfSightManager;

class TeamTablesTest : public SightWorldTest {
 protected:
  void SetUp() override {
    SightWorldTest::SetUp();
    // Two of team 1 facing +x; the enemy faces them 8 tiles away.
    a_ = Soldier("Alpha", 2, 5, 1, 4);
    b_ = Soldier("Bravo", 2, 7, 1, 4);
    e_ = Soldier("Echo", 10, 5, 2, 3);
  }

  // The viewer loses sight of the soldier, as a replayed sight event does it.
  static int LosesSight(VelmorActor& viewer, const std::shared_ptr<VelmorActor>& seen) {
    viewer.VisibleActors.erase(seen->Name);
    viewer.UnseenVisibleActors[seen->Name] = seen;
    return Manager::TeamVisibleActorBecomesUnseen(viewer.Team, seen);
  }

  std::shared_ptr<VelmorActor> a_, b_, e_;
};

TEST_F(TeamTablesTest, FullRecomputationFillsTablesAndMapsBothWays) {
  Manager::SetCompleteRecalculationPending();
  EXPECT_EQ(Manager::CheckForPendingUpdates(0), 1);
  EXPECT_EQ(Manager::CheckForPendingUpdates(0), 0) << "ran once";

  EXPECT_EQ(Seeing(1, *e_), 2);
  EXPECT_EQ(Seeing(2, *a_), 1);
  EXPECT_EQ(Seeing(2, *b_), 1);
  EXPECT_EQ(Entry(1, *a_), nullptr) << "a team keeps no entries of its own";
  EXPECT_EQ(Manager::CountTeamMembersWhoCanSeeActor(1, *e_, 0), 2);
  EXPECT_EQ(Manager::CountTeamMembersWhoCanSeeActor(0, *e_, 1), 0) << "no entry";
  EXPECT_TRUE(a_->VisibleActors.count("Echo"));
  EXPECT_TRUE(e_->VisibleActors.count("Alpha"));
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);

  // The player's side discovered one enemy, once.
  EXPECT_EQ(VelmorNewlyDiscoveredActor::Count(), 1);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::ButtonCaption(), "1 New Enemies");

  Manager::ImplementTeamAI(1, 1, 1);
  EXPECT_EQ(e_->Visible, 1);
  EXPECT_EQ(a_->Visible, 1);

  // A soldier's own map disagreeing with its team's table is caught.
  b_->VisibleActors.erase("Echo");
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 0);
}

// Whatever a soldier's lists held before (nothing, what the last recomputation left, a soldier
// remembered unseen instead or as well, one in the wrong list, a name no longer in the level, an
// entry pointing at another soldier), a full recomputation leaves them as it leaves empty ones.
TEST_F(TeamTablesTest, ARecomputationWritesTheListsAsIfTheyWereEmpty) {
  Box(6.0f, 7.5f, 0.2f, 3.0f, 1.0f);  // between Bravo and Delta, on their row
  const auto d = Soldier("Delta", 10, 7, 2, 3);
  const std::vector<std::shared_ptr<VelmorActor>> all{a_, b_, d, e_};
  using Lists = std::vector<std::vector<std::pair<std::string, VelmorActor*>>>;
  const auto lists = [&all] {
    Lists out;
    for (const auto& soldier : all)
      for (const auto* map :
           {&soldier->VisibleActors, &soldier->InvisibleActors, &soldier->UnseenVisibleActors}) {
        out.emplace_back();
        for (const auto& [name, weak] : *map) out.back().emplace_back(name, weak.lock().get());
      }
    return out;
  };
  for (const auto& soldier : all) {
    soldier->VisibleActors.clear();
    soldier->InvisibleActors.clear();
    soldier->UnseenVisibleActors.clear();
  }
  Manager::CalculateAllTeamsLineOfSight(0);
  const Lists expected = lists();
  ASSERT_TRUE(a_->VisibleActors.count("Echo"));
  ASSERT_FALSE(b_->VisibleActors.count("Delta")) << "the box hides Delta from Bravo";

  const struct {
    const char* what;
    void (*stale)(VelmorActor& a, VelmorActor& b, const std::shared_ptr<VelmorActor>& other);
  } cases[] = {
      {"as the last recomputation left them", [](VelmorActor&, VelmorActor&, const auto&) {}},
      {"remembered unseen",
       [](VelmorActor& a, VelmorActor&, const auto& echo) {
         a.VisibleActors.erase("Echo");
         a.UnseenVisibleActors["Echo"] = echo;
       }},
      {"remembered unseen as well", [](VelmorActor& a, VelmorActor&,
                                       const auto& echo) { a.UnseenVisibleActors["Echo"] = echo; }},
      {"in the wrong lists",
       [](VelmorActor& a, VelmorActor& b, const auto& echo) {
         a.VisibleActors.erase("Echo");
         a.InvisibleActors["Echo"] = echo;
         b.InvisibleActors.erase("Delta");
         b.VisibleActors["Delta"] = echo;
       }},
      {"a name gone from the level",
       [](VelmorActor& a, VelmorActor&, const auto& echo) { a.InvisibleActors["Zulu"] = echo; }},
      {"pointing at no soldier or another one",
       [](VelmorActor& a, VelmorActor& b, const auto& echo) {
         a.VisibleActors["Echo"] = std::weak_ptr<VelmorActor>();
         b.InvisibleActors["Delta"] = echo;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.stale(*a_, *b_, e_);
    Manager::CalculateAllTeamsLineOfSight(0);
    EXPECT_EQ(lists(), expected);
    EXPECT_EQ(Seeing(1, *e_), 2);
    EXPECT_EQ(Seeing(1, *d), 1);
  }
}

TEST_F(TeamTablesTest, BlockedAndDistantSoldiersAreListedAsInvisible) {
  Box(6.0f, 6.0f, 0.2f, 3.0f, 12.0f);
  auto far = Soldier("Foxtrot", 38, 5, 2, 3);
  Manager::CalculateAllTeamsLineOfSight(0);
  EXPECT_EQ(Entry(1, *e_), nullptr);
  EXPECT_TRUE(a_->InvisibleActors.count("Echo"));
  EXPECT_TRUE(a_->InvisibleActors.count("Foxtrot"));
  Manager::ImplementTeamAI(1, 1, 1);
  EXPECT_EQ(e_->Visible, 0);
  EXPECT_EQ(far->Visible, 0);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::Count(), 0);
}

TEST_F(TeamTablesTest, EnemyStaysVisibleUntilTheLastWatcherLosesItThenItsMarkerRemains) {
  Manager::CalculateAllTeamsLineOfSight(0);
  Manager::ImplementTeamAI(1, 1, 1);
  ASSERT_EQ(Seeing(1, *e_), 2);

  // Echo steps to (12, 5) and Alpha loses sight of it: Bravo still sees it.
  MoveTo(*e_, 12, 5);
  EXPECT_EQ(LosesSight(*a_, e_), 0);
  Manager::ImplementTeamAI(1, 0, 1);
  EXPECT_EQ(e_->Visible, 1);
  EXPECT_EQ(Seeing(1, *e_), 1);

  // Bravo loses it too: unseen, its marker where it was last seen.
  EXPECT_EQ(LosesSight(*b_, e_), 1);
  Manager::ImplementTeamAI(1, 0, 1);
  EXPECT_EQ(e_->Visible, 0);
  EXPECT_EQ(e_->UnseenVisible, 1);
  EXPECT_EQ(Remembering(1, *e_), 2);
  ASSERT_NE(e_->UnseenMesh, nullptr);
  EXPECT_EQ(e_->UnseenMesh->Enabled, 1);
  EXPECT_FLOAT_EQ(e_->UnseenMesh->Position.x, 12.5f);
  EXPECT_FLOAT_EQ(Entry(1, *e_)->UnseenPos.x, 12.5f);
  EXPECT_EQ(e_->UnseenPathNodeMapX, 12);
  EXPECT_EQ(Entry(1, *e_)->RebuildUnseenMesh, 0) << "rebuilt once";

  // Moving on out of sight leaves the marker where it was.
  MoveTo(*e_, 20, 9);
  Manager::ImplementTeamAI(1, 0, 1);
  EXPECT_FLOAT_EQ(e_->UnseenMesh->Position.x, 12.5f);
  EXPECT_EQ(e_->UnseenVisible, 1);
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);

  // Alpha sees it again: visible, and every member's memory of it is dropped.
  a_->UnseenVisibleActors.erase("Echo");
  a_->VisibleActors["Echo"] = e_;
  EXPECT_EQ(Manager::TeamUnseenActorBecomesVisible(1, e_), 1);
  Manager::ImplementTeamAI(1, 0, 1);
  EXPECT_EQ(e_->Visible, 1);
  EXPECT_EQ(e_->UnseenVisible, 0);
  EXPECT_EQ(e_->UnseenMesh->Enabled, 0);
  EXPECT_EQ(Remembering(1, *e_), 0);
  EXPECT_TRUE(b_->InvisibleActors.count("Echo"));
  EXPECT_FALSE(b_->UnseenVisibleActors.count("Echo"));
}

// An enemy's carried weapons are drawn exactly while the enemy is: one left showing would give
// away where an unseen soldier stands.
TEST_F(TeamTablesTest, CarriedWeaponsAreHiddenAndShownWithTheirSoldier) {
  auto rifle = std::make_shared<VelmorWeapon>();
  auto pistol = std::make_shared<VelmorWeapon>();
  e_->Weapon = rifle;
  e_->WeaponTwo = pistol;
  Manager::CalculateAllTeamsLineOfSight(0);
  Manager::ImplementTeamAI(1, 1, 1);
  ASSERT_EQ(e_->Visible, 1);
  EXPECT_EQ(rifle->Hidden, 0);
  EXPECT_EQ(pistol->Hidden, 0);

  LosesSight(*a_, e_);
  LosesSight(*b_, e_);
  Manager::ImplementTeamAI(1, 0, 1);
  ASSERT_EQ(e_->UnseenVisible, 1);
  EXPECT_EQ(rifle->Hidden, 1);
  EXPECT_EQ(pistol->Hidden, 1);

  a_->UnseenVisibleActors.erase("Echo");
  a_->VisibleActors["Echo"] = e_;
  Manager::TeamUnseenActorBecomesVisible(1, e_);
  Manager::ImplementTeamAI(1, 0, 1);
  ASSERT_EQ(e_->Visible, 1);
  EXPECT_EQ(rifle->Hidden, 0);
  EXPECT_EQ(pistol->Hidden, 0);
  EXPECT_EQ(rifle->Enabled, 1);
}

TEST_F(TeamTablesTest, ADeadSoldierLeavesEveryTableAndWhatOnlyItSawIsForgotten) {
  // Bravo faces away: only Alpha sees Echo.
  b_->StandardDirection = 3;
  Manager::CalculateAllTeamsLineOfSight(0);
  Manager::ImplementTeamAI(1, 1, 1);
  ASSERT_EQ(Seeing(1, *e_), 1);
  ASSERT_EQ(Seeing(2, *a_), 1);

  Manager::ActorDies(a_);
  EXPECT_EQ(Entry(2, *a_), nullptr);
  EXPECT_FALSE(e_->VisibleActors.count("Alpha"));
  EXPECT_FALSE(e_->InvisibleActors.count("Alpha"));
  EXPECT_TRUE(a_->VisibleActors.empty());
  EXPECT_EQ(Seeing(1, *e_), 0);
  EXPECT_EQ(Remembering(1, *e_), 0);
  EXPECT_EQ(e_->Visible, 0) << "nobody of team 1 sees it any more";
  EXPECT_EQ(e_->UnseenVisible, 0);

  // A dead enemy goes from the player's table the same way.
  Manager::ActorDies(e_);
  for (int team = 0; team < 3; ++team) {
    ASSERT_NE(Manager::GetTeamTable(team), nullptr);
    EXPECT_EQ(Manager::GetTeamTable(team)->count("Echo"), 0u);
  }
  EXPECT_FALSE(b_->InvisibleActors.count("Echo"));
}

// An enemy dying while it sees a soldier its team-mate only remembers: the team forgets the
// soldier, and its table keeps no memory count that no member holds.
TEST_F(TeamTablesTest, AnEnemyDyingWhileItSeesASoldierLeavesNoMemoryCountBehind) {
  auto h = Soldier("Hotel", 10, 7, 2, 3);
  Manager::CalculateAllTeamsLineOfSight(0);
  ASSERT_EQ(Seeing(2, *a_), 2);
  // Hotel loses sight of Alpha and remembers it; Echo still sees it.
  ASSERT_EQ(LosesSight(*h, a_), 0);
  ASSERT_EQ(Seeing(2, *a_), 1);
  ASSERT_EQ(Remembering(2, *a_), 1);
  ASSERT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);

  Manager::ActorDies(e_);
  EXPECT_EQ(Seeing(2, *a_), 0);
  EXPECT_FALSE(h->UnseenVisibleActors.count("Alpha"));
  EXPECT_TRUE(h->InvisibleActors.count("Alpha"));
  EXPECT_EQ(Remembering(2, *a_), 0);
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);
}

TEST_F(TeamTablesTest, AnEnabledSoldierIsFiledBothWays) {
  Manager::CalculateAllTeamsLineOfSight(0);
  auto g = Soldier("Golf", 8, 6, 2, 3);
  Manager::InsertActor(g);
  EXPECT_EQ(Seeing(1, *g), 2);
  EXPECT_EQ(Seeing(2, *a_), 2);
  EXPECT_TRUE(g->VisibleActors.count("Alpha"));
  EXPECT_TRUE(a_->VisibleActors.count("Golf"));
  EXPECT_EQ(g->Visible, 1) << "team 1's view is shown";
  EXPECT_EQ(VelmorNewlyDiscoveredActor::Count(), 2);
  EXPECT_EQ(Manager::CheckTeamVisibilityVersusUnitVisibility(), 1);
}

TEST_F(TeamTablesTest, TablesRoundTripThroughLosXml) {
  Manager::CalculateAllTeamsLineOfSight(0);
  MoveTo(*e_, 12, 5);
  LosesSight(*a_, e_);
  LosesSight(*b_, e_);
  const cTV_3DQUATERNION quat = Entry(1, *e_)->UnseenQuat;
  ASSERT_EQ(Manager::SaveAll(dir.Dir()), 0);
  const std::string text = ReadFile(dir.File("LOS.xml"));
  EXPECT_NE(text.find("<VelmorLOS NumTeams=\"3\">"), std::string::npos) << text;
  EXPECT_NE(text.find("WasVisible=\"True\""), std::string::npos) << text;

  Manager::FinalizeTeamVisibility(0);
  ASSERT_EQ(Manager::LoadAll(dir.Dir()), 0);
  ASSERT_EQ(Manager::GetNumberOfTeams(), 3);
  auto entry = Entry(1, *e_);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Actor.lock(), e_);
  EXPECT_EQ(entry->NumberOfActors, 0);
  EXPECT_EQ(entry->NumberOfUnseenActors, 2);
  EXPECT_EQ(entry->WasVisible, 1);
  EXPECT_EQ(entry->WasUnseen, 0);
  EXPECT_FLOAT_EQ(entry->UnseenPos.x, 12.5f);
  EXPECT_FLOAT_EQ(entry->UnseenQuat.y, quat.y);
  EXPECT_FLOAT_EQ(entry->UnseenQuat.w, quat.w);
  EXPECT_EQ(Seeing(2, *a_), 1);
  EXPECT_EQ(Seeing(2, *b_), 1);
  ASSERT_NE(Manager::GetTeamTable(0), nullptr);
  EXPECT_TRUE(Manager::GetTeamTable(0)->empty());
}

TEST_F(TeamTablesTest, UnknownSoldiersAndTeamsInLosXmlAreLoggedAndSkipped) {
  WriteFile(dir.File("LOS.xml"),
            "<?xml version=\"1.0\"?>\n"
            "<VelmorLOS NumTeams=\"3\">\n"
            " <Team1/>\n"
            " <Team2>\n"
            "  <Record WasVisible=\"False\" NumberOfActors=\"1\" Actor=\"Alpha\"/>\n"
            "  <Record NumberOfActors=\"1\" Actor=\"Nobody\"/>\n"
            " </Team2>\n"
            " <Team3><Record NumberOfUnseenActors=\"1\" Actor=\"Echo\"/></Team3>\n"
            " <Team9><Record NumberOfActors=\"1\" Actor=\"Bravo\"/></Team9>\n"
            " <Team0/>\n"
            "</VelmorLOS>\n");
  ASSERT_EQ(Manager::LoadAll(dir.Dir()), 0);
  EXPECT_EQ(Manager::GetNumberOfTeams(), 3);
  ASSERT_NE(Manager::GetTeamTable(0), nullptr);
  EXPECT_EQ(Seeing(1, *a_), 1);
  EXPECT_EQ(Manager::GetTeamTable(1)->size(), 1u);
  EXPECT_EQ(Remembering(2, *e_), 1);
  EXPECT_EQ(Entry(2, *e_)->WasVisible, 0) << "a missing flag reads as 0";
  const std::string errors = Errors();
  EXPECT_NE(errors.find("LOS failed to find actor:Nobody"), std::string::npos) << errors;
  EXPECT_NE(errors.find("LOS failed to find team:Team9"), std::string::npos) << errors;
  EXPECT_NE(errors.find("LOS failed to find team:Team0"), std::string::npos) << errors;

  // A team count no game has is refused whole.
  WriteFile(dir.File("LOS.xml"), "<VelmorLOS NumTeams=\"2000000000\"><Team1/></VelmorLOS>");
  EXPECT_EQ(Manager::LoadAll(dir.Dir()), -1);
  EXPECT_EQ(Manager::GetNumberOfTeams(), 3) << "tables left alone";
}

TEST_F(TeamTablesTest, NewEnemiesButtonCyclesInDiscoveryOrder) {
  // The HUD's button is told each change of the list.
  struct Button final : ScreenNotices {
    void NewEnemies(bool shown, const std::string& caption) override {
      told.push_back(shown ? caption : "hidden");
    }
    std::vector<std::string> told;
  } button;
  ScreenNotices::Install(&button);
  auto f = Soldier("Foxtrot", 9, 6, 2, 3);
  auto g = Soldier("Golf", 9, 4, 2, 3);
  auto neutral = Soldier("Neutral", 8, 5, 0, 3);
  VelmorNewlyDiscoveredActor::Add(f, a_);
  VelmorNewlyDiscoveredActor::Add(e_, a_);
  VelmorNewlyDiscoveredActor::Add(g, b_);
  VelmorNewlyDiscoveredActor::Add(e_, b_);
  VelmorNewlyDiscoveredActor::Add(neutral, a_);
  VelmorNewlyDiscoveredActor::Add(a_, e_);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::Count(), 3);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::ButtonCaption(), "3 New Enemies");
  std::string order;
  for (int i = 0; i < 4; ++i) {
    VelmorNewlyDiscoveredActor::ShowNext();
    order += VelmorNewlyDiscoveredActor::LastShown()->Name + " ";
  }
  EXPECT_EQ(order, "Foxtrot Echo Golf Foxtrot ");
  VelmorNewlyDiscoveredActor::Remove(e_);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::ButtonCaption(), "2 New Enemies");
  VelmorNewlyDiscoveredActor::Remove(f);
  VelmorNewlyDiscoveredActor::Remove(g);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::ButtonShown(), 0);
  ASSERT_FALSE(button.told.empty());
  EXPECT_EQ(button.told.front(), "1 New Enemies");
  EXPECT_EQ(button.told.back(), "hidden");
  EXPECT_NE(std::find(button.told.begin(), button.told.end(), "3 New Enemies"), button.told.end());
  ScreenNotices::Install(nullptr);
}

}  // namespace
}  // namespace velmor::test
