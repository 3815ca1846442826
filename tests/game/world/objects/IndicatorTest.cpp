/*
 * Follows floating text from its creation over an actor or entity to its removal, on a clock that
 * moves only when a test steps it. Step advances that clock and hands the elapsed time to
 * UpdateAll, which ages the indicators, moves them and drops those past their duration. Tests
 * watch the outcome through the shared list, the overlay's target position and weak pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/actors/VelmorActor.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/indicators/VelmorIndicator3D.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "platform/os/Clock.h"
#include "tests/support/FreshState.h"
#include "tests/support/ManualClock.h"

namespace velmor::test {
namespace {

using Overlay = VelmorGUITextOverlay;

// Indicators stepped as the game steps them: each update gets the time the clock moved on.
class IndicatorTest : public FreshStateTest {
 protected:
  // After the fresh start, whose reset brings the real clock back.
  void SetUp() override {
    FreshStateTest::SetUp();
    clock.emplace(100.0);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the manual clock goes before the base class tears
    // down.
    clock.reset();
    FreshStateTest::TearDown();
  }
  void Step(double seconds) {
    // The step is measured from the clock, so an update gets what the clock really moved by.
    const double before = platform::os::Clock::Seconds();
    platform::os::Clock::Advance(seconds);
    VelmorIndicator3D::UpdateAll(static_cast<float>(platform::os::Clock::Seconds() - before));
  }
  static size_t Count() { return VelmorIndicator3D::All().Size(); }

  // Optional because fixture members are built before SetUp runs, while this clock must start
  // after the base class's reset.
  std::optional<ManualClock> clock;
};

TEST_F(IndicatorTest, CreatedOverTheActorInTheInGameInterface) {
  auto actor = std::make_shared<VelmorActor>();
  actor->SetPosition(3, 1, -2);
  auto indicator = VelmorIndicator3D::CreateForActor(actor, "Missed", Overlay::COLORCHOICE_RED);
  ASSERT_NE(indicator, nullptr);
  const Overlay& overlay = *indicator->Overlay;
  EXPECT_EQ(overlay.Caption, "Missed");
  EXPECT_FLOAT_EQ(overlay.TargetX, 3.0f);
  // The text floats 2.5 above the actor's position: 1 + 2.5 = 3.5.
  EXPECT_FLOAT_EQ(overlay.TargetY, 3.5f);
  EXPECT_FLOAT_EQ(overlay.TargetZ, -2.0f);
  EXPECT_EQ(overlay.HAlignStyle, Overlay::STYLE_TEXTALIGN_CENTER);
  EXPECT_EQ(overlay.VAlignStyle, Overlay::STYLE_TEXTALIGN_MIDDLE);
  EXPECT_EQ(overlay.ColorChoice, Overlay::COLORCHOICE_RED);
  EXPECT_EQ(indicator->Duration, 1.0f);
  EXPECT_EQ(indicator->Moving, 0);

  auto game = VelmorInterface::FindByName("MainGameGameInterface");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->TextOverlays.size(), 1u);
  EXPECT_EQ(game->TextOverlays[0], indicator->Overlay);

  // The newest indicator comes first.
  auto entity = std::make_shared<VelmorEntity>();
  auto second = VelmorIndicator3D::CreateForEntity(entity, "-5", Overlay::COLORCHOICE_BLUE);
  EXPECT_EQ(VelmorIndicator3D::All().First(), second.get());
  EXPECT_EQ(Count(), 2u);
}

TEST_F(IndicatorTest, DefaultLifeIsOneSecondInclusive) {
  auto entity = std::make_shared<VelmorEntity>();
  // Held weakly, so that the test itself does not keep the indicator alive and expiry can be seen.
  std::weak_ptr<VelmorIndicator3D> watch =
      VelmorIndicator3D::CreateForEntity(entity, "Hit", Overlay::COLORCHOICE_BLACK);
  std::weak_ptr<Overlay> overlay = watch.lock()->Overlay;
  // Quarters add up exactly in binary, so the age is exactly 1.0 here and the boundary is really
  // tested.
  for (int i = 0; i < 4; ++i) Step(0.25);
  EXPECT_EQ(Count(), 1u);  // Time 1.0 is not past 1.0
  Step(0.25);
  EXPECT_EQ(Count(), 0u);
  EXPECT_TRUE(watch.expired());
  // The overlay outlives its indicator for now; it is marked destroyed, not freed at once.
  EXPECT_EQ(overlay.lock()->Destroyed, 1);
}

TEST_F(IndicatorTest, MovingTextRisesAFixedStepPerUpdateUntilItsTimeIsUp) {
  auto actor = std::make_shared<VelmorActor>();
  auto indicator = VelmorIndicator3D::CreateForActor(actor, "+10", Overlay::COLORCHOICE_GREEN);
  // The velocity is added once per update and is not scaled by the time step.
  indicator->Velocity = {0.0f, 0.05f, 0.0f};
  indicator->Moving = 1;
  indicator->SetDuration(-1.0f);  // kept, so that the stop can be seen
  const float start = indicator->Overlay->TargetY;
  Step(0.1);
  EXPECT_NEAR(indicator->Overlay->TargetY, start + 0.05f, 1e-6f);
  Step(0.6);  // a long step rises by the same amount
  EXPECT_NEAR(indicator->Overlay->TargetY, start + 0.10f, 1e-6f);
  Step(0.5);  // time 1.2: past the duration
  EXPECT_NEAR(indicator->Overlay->TargetY, start + 0.10f, 1e-6f);
  EXPECT_EQ(Count(), 1u);
}

TEST_F(IndicatorTest, DurationChoosesBetweenVanishingAndStaying) {
  auto actor = std::make_shared<VelmorActor>();
  auto kept = VelmorIndicator3D::CreateForActor(actor, "Stunned", Overlay::COLORCHOICE_BLUE);
  kept->SetDuration(-1.0f);
  EXPECT_EQ(kept->Permanent, 1);
  EXPECT_EQ(kept->Duration, 1.0f);
  auto gone = VelmorIndicator3D::CreateForActor(actor, "Missed", Overlay::COLORCHOICE_RED);
  // With a duration of 0 the first update removes it, as 0.01 is already past 0.
  gone->SetDuration(0.0f);
  Step(0.01);
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(VelmorIndicator3D::All().First(), kept.get());
  for (int i = 0; i < 100; ++i) Step(1.0);
  EXPECT_EQ(Count(), 1u);

  // A permanent one made temporary again goes at its next update past the duration.
  kept->SetDuration(2.0f);
  // The age kept counting while the indicator was permanent, to about 100; had it restarted, 0.1
  // would be well inside the new duration of 2.
  Step(0.1);
  // The test still holds both pointers, so the count reflects membership of the list, not the
  // object's lifetime.
  EXPECT_EQ(Count(), 0u);

  kept.reset();
  gone.reset();
  VelmorIndicator3D::CreateForActor(actor, "a", 0);
  VelmorIndicator3D::CreateForActor(actor, "b", 0);
  VelmorIndicator3D::DestroyAll();
  EXPECT_EQ(Count(), 0u);
}

}  // namespace
}  // namespace velmor::test
