// The action preview's lock: entering an action mode keeps that mode's own preview to come back
// to, and never the preview of another button that happened to be up (Next Unit's, when the new
// selection enters the move mode), nor a target's.

#include <gtest/gtest.h>

#include "game/interface/VelmorActionPreview.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

using P = VelmorActionPreview;
using ActionPreviewLockTest = FreshStateTest;

TEST_F(ActionPreviewLockTest, AModesOwnPreviewIsLockedInAndComesBack) {
  P::DisplayMovePreview();
  P::LockIn();
  EXPECT_EQ(P::Locked(), 1);
  P::DisplayNextUnitPreview();
  P::HidePreview();
  EXPECT_EQ(P::Name(), "Move To Location");
}

TEST_F(ActionPreviewLockTest, AnotherButtonsOrATargetsPreviewIsNeverLockedIn) {
  for (int (*shown)() : {&P::DisplayNextUnitPreview, &P::DisplayInventoryPreview,
                         &P::DisplayDuckedStancePreview, &P::DisplayPassiveAttackPreview}) {
    P::Unlock();
    shown();
    P::LockIn();
    EXPECT_EQ(P::Locked(), 0) << P::Name();
  }
  P::DisplayUseEntityPreview(nullptr, 7);
  P::LockIn();
  EXPECT_EQ(P::Locked(), 0);
}

}  // namespace
}  // namespace velmor::test
