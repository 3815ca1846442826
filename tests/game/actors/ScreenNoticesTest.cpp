// What a soldier tells the game's screens, through the notices they install (ScreenNotices): his
// card is made when he is placed for play, redrawn when his points change, moved with him, shown
// and hidden with the mouse over him, released when he goes; the HUD hears his stance. With no
// screens installed (a soldier without the game's screens) the same calls change the soldier alone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/world/ScreenNotices.h"
#include "game/world/objects/VelmorPickRef.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using Strings = std::vector<std::string>;

// Each notice as "what name", in the order they came.
class RecordedNotices final : public ScreenNotices {
 public:
  void StanceChanged(const std::shared_ptr<VelmorActor>& actor) override {
    heard.push_back("stance " + actor->Name);
  }
  void ActorPlaced(VelmorActor& actor) override { heard.push_back("placed " + actor.Name); }
  void ActorPointsChanged(VelmorActor& actor) override { heard.push_back("points " + actor.Name); }
  void ActorMoved(VelmorActor& actor) override { heard.push_back("moved " + actor.Name); }
  void ActorHovered(VelmorActor& actor, bool over) override {
    heard.push_back((over ? "over " : "off ") + actor.Name);
  }
  void ActorRemoved(VelmorActor& actor) override { heard.push_back("removed " + actor.Name); }

  Strings heard;
};

class ScreenNoticesTest : public LoggedFolderTest {
 protected:
  void TearDown() override {
    ScreenNotices::Install(nullptr);
    LoggedFolderTest::TearDown();
  }

  static std::shared_ptr<VelmorActor> Soldier() {
    auto s = std::make_shared<VelmorActor>();
    s->Name = "Hale";
    s->Team = VelmorActor::TEAM_GOODIES;
    s->MaximumHitPoints = 10;
    return s;
  }

  // What a soldier goes through, each with the notice the screens hear.
  struct Step {
    const char* what;
    std::function<void(const std::shared_ptr<VelmorActor>&)> act;
    const char* heard;  // null: nothing
  };
  static std::vector<Step> Steps() {
    const auto pick = [](const std::shared_ptr<VelmorActor>& s) { return VelmorPickRef::For(s); };
    return {
        {"instantiated for play", [](const auto& s) { s->Instantiate(1); }, "placed Hale"},
        {"instantiated for the editor", [](const auto& s) { s->Instantiate(0); }, nullptr},
        {"hit points", [](const auto& s) { s->SetHitPoints(4); }, "points Hale"},
        {"maximum hit points", [](const auto& s) { s->SetMaximumHitPoints(12); }, "points Hale"},
        {"action points", [](const auto& s) { s->SetActionPoints(3); }, "points Hale"},
        {"maximum action points", [](const auto& s) { s->SetMaximumActionPoints(9); },
         "points Hale"},
        {"moved", [](const auto& s) { s->SetPosition(1.0f, 2.0f, 3.0f); }, "moved Hale"},
        {"highlighted",
         [pick](const auto& s) { VelmorActor::HighlightActorCallback(0, 0, {}, pick(s)); },
         "over Hale"},
        {"unhighlighted",
         [pick](const auto& s) { VelmorActor::UnhighlightActorCallback(0, 0, {}, pick(s)); },
         "off Hale"},
        // Between the two ducked stances there is no transition to play: the stance only changes.
        {"stance",
         [](const auto& s) {
           s->Stance = VelmorActor::STANCE_DUCKED;
           s->SetStance(VelmorActor::STANCE_UNABLETOLIEPRONE, 0, 0);
         },
         "stance Hale"},
        {"the same stance again",
         [](const auto& s) {
           s->Stance = VelmorActor::STANCE_DUCKED;
           s->SetStance(VelmorActor::STANCE_DUCKED, 0, 0);
         },
         nullptr},
        {"destroyed", [](const auto& s) { s->Destroy(); }, "removed Hale"},
    };
  }
};

TEST_F(ScreenNoticesTest, EachChangeToASoldierTellsTheScreensOnce) {
  RecordedNotices notices;
  ScreenNotices::Install(&notices);
  for (const Step& step : Steps()) {
    notices.heard.clear();
    const auto s = Soldier();
    step.act(s);
    EXPECT_EQ(notices.heard, step.heard ? Strings{step.heard} : Strings{}) << step.what;
  }
  EXPECT_EQ(Errors(), "");
}

TEST_F(ScreenNoticesTest, WithoutScreensASoldierChangesAloneAndCarriesNoCard) {
  for (const Step& step : Steps()) {
    const auto s = Soldier();
    step.act(s);
    EXPECT_FALSE(s->IDCard) << step.what;
  }
  // The soldier's own values change all the same.
  const auto s = Soldier();
  s->SetHitPoints(4);
  s->SetPosition(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(s->HitPoints, 4);
  EXPECT_FLOAT_EQ(s->ZPos, 3.0f);
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace velmor::test
