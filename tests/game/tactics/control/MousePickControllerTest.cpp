// Mouse-pick controllers on a real scene of the 3D stand-in, stepped by the manual clock: when the
// over, enter, exit, click and drag callbacks run, the picks each step costs, the reference-counted
// collision switch, interface blocking, and the temporary disabling of pauses and busy phases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "gui/input/VelmorMouseState.h"
#include "tests/game/tactics/control/PickTestSupport.h"

namespace velmor::test {
namespace {

using MPC = VelmorMousePickController;

// The centre of the screen lies over the box; the corner over nothing.
constexpr int kOnX = 512, kOnY = 384, kOffX = 5, kOffY = 5;

class MousePickControllerTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    StartPicking();
    // A 2 x 2 x 2 box centred at (0, 0, 5), the camera at the origin looking down +z.
    box_ = engine_->CreateBox(2, 2, 2, 0);
    box_->SetPosition(0, 0, 5);
    engine_->TVScene->SetCamera(0, 0, 0, 0, 0, 5);
  }
  void TearDown() override {
    for (auto& c : made_) c->Destroy();
    made_.clear();
    box_.reset();
    PickTest::TearDown();
  }

  // A controller on the box whose callbacks write "<step> <kind> <x>,<y>" into the record.
  MPC::Ptr Make(const std::string& name, int testType = MPC::TESTTYPE_ACCURATE,
                const std::shared_ptr<Velmor3DMesh>& mesh = nullptr) {
    auto c = MPC::CreateForMesh(name, mesh ? mesh : box_, testType, -1);
    const auto note = [this, name](const char* kind) {
      return [this, name, kind](int x, int y, const MPC::Result& r, const std::shared_ptr<void>&) {
        std::string line =
            std::to_string(step_) + " " + kind + " " + std::to_string(x) + "," + std::to_string(y);
        if (r && r->IsCollision() == 1) line += " hit";
        record_.push_back(line);
        return 0;
      };
    };
    c->SetOnOverCallback(note("over"));
    c->SetOnEnterCallback(note("enter"));
    c->SetOnExitCallback(note("exit"));
    c->SetOnClickCallback(note("click"));
    c->SetOnDragCallback(note("drag"));
    made_.push_back(c);
    return c;
  }

  // Whether an accurate mesh pick at the screen centre finds the box.
  bool BoxPickable() {
    auto result = CTVCollisionResult::create();
    VelmorMouseState::X = kOnX;
    VelmorMouseState::Y = kOnY;
    engine_->MousePickTo(result, 1, MPC::TESTTYPE_ACCURATE);
    return result->IsCollision() == 1;
  }

  std::shared_ptr<Velmor3DMesh> box_;
  std::vector<MPC::Ptr> made_;
  std::vector<std::string> record_;
};

TEST_F(MousePickControllerTest, EnterRunsOneStepAfterArrivalWithTheArrivalPointerExitAtOnce) {
  Make("Box");
  PickStep(kOffX, kOffY);
  PickStep(kOnX, kOnY);
  PickStep(kOnX + 10, kOnY);
  PickStep(kOffX, kOffY);
  PickStep(kOffX, kOffY);
  EXPECT_EQ(record_, (std::vector<std::string>{"2 over 512,384 hit", "3 enter 512,384 hit",
                                               "3 over 522,384 hit", "4 exit 5,5 hit"}));
}

TEST_F(MousePickControllerTest, TemporarilyDisablingCancelsAPendingEnterDisablingDoesNot) {
  auto c = Make("Box");
  PickStep(kOnX, kOnY);
  c->TemporarilyDisable();  // the pointer was over: exit now, and no enter later
  PickStep(kOnX, kOnY);
  c->RestoreTempDisabled();
  record_.clear();
  PickStep(kOffX, kOffY);
  PickStep(kOnX, kOnY);
  c->Disable();  // exit now; the marked enter still comes
  PickStep(kOnX, kOnY);
  EXPECT_EQ(record_, (std::vector<std::string>{"4 over 512,384 hit", "4 exit 512,384 hit",
                                               "5 enter 512,384 hit"}));
}

TEST_F(MousePickControllerTest, AClickIsAPressAndAReleaseOverTheObjectWithDragsBetween) {
  auto c = Make("Box");
  c->SetOnOverCallback(nullptr);
  c->SetOnEnterCallback(nullptr);
  c->SetOnExitCallback(nullptr);
  PickStep(kOnX, kOnY);
  PickStep(kOnX, kOnY, true);  // press
  PickStep(kOnX + 4, kOnY, true);
  PickStep(kOnX + 4, kOnY, false);  // release over it
  EXPECT_EQ(record_,
            (std::vector<std::string>{"3 drag 4,0 hit", "4 click 516,384 hit", "4 drag 0,0 hit"}));
  record_.clear();
  PickStep(kOnX, kOnY, true);     // press
  PickStep(kOffX, kOffY, true);   // moved off
  PickStep(kOffX, kOffY, false);  // released elsewhere: no click
  ASSERT_EQ(record_.size(), 2u);
  EXPECT_EQ(record_[0].substr(0, 7), "6 drag ");
  EXPECT_EQ(record_[1].substr(0, 7), "7 drag ");
  record_.clear();
  c->DisableOnClickEvent();
  PickStep(kOnX, kOnY, true);
  PickStep(kOnX, kOnY, false);
  EXPECT_EQ(record_, (std::vector<std::string>{"9 drag 0,0 hit"}));
}

TEST_F(MousePickControllerTest, APressAndReleaseWithinOneStepIsStillAClick) {
  auto c = Make("Box");
  c->SetOnOverCallback(nullptr);
  c->SetOnEnterCallback(nullptr);
  c->SetOnExitCallback(nullptr);
  c->SetOnDragCallback(nullptr);
  PickStep(kOnX, kOnY);
  // A tap: both changes reach the input before the next step reads it.
  platform::gfx::InputState::Instance().MouseButton(0, true);
  platform::gfx::InputState::Instance().MouseButton(0, false);
  PickStep(kOnX, kOnY);
  PickStep(kOnX, kOnY);
  PickStep(kOnX, kOnY);
  EXPECT_EQ(record_, (std::vector<std::string>{"3 click 512,384 hit"}));
}

TEST_F(MousePickControllerTest, EachStepCostsOnePickPerKindInUseAndTheAccuratePickAlways) {
  std::vector<int> picks;
  MPC::PickObserver = [&picks](int testType) { picks.push_back(testType); };
  PickStep(kOnX, kOnY);
  EXPECT_EQ(picks, (std::vector<int>{3}));  // no controllers: the accurate pick still
  for (int i = 0; i < 20; ++i) Make("A" + std::to_string(i));
  // The bounding-box controllers on a box of their own in the same place: an object's collision
  // is switched for the test kind of the controller that first makes it pickable.
  auto twin = engine_->CreateBox(2, 2, 2, 0);
  twin->SetPosition(0, 0, 5);
  for (int i = 0; i < 5; ++i) Make("B" + std::to_string(i), MPC::TESTTYPE_BOUNDINGBOX, twin);
  picks.clear();
  PickStep(kOnX, kOnY);
  EXPECT_EQ(picks, (std::vector<int>{1, 3}));
  EXPECT_EQ(MPC::CountAccurateControllers(), 20);
  EXPECT_EQ(MPC::CountBoundingBoxControllers(), 5);
  EXPECT_EQ(MPC::CountBoundingSphereControllers(), 0);
  Make("C", MPC::TESTTYPE_BOUNDINGSPHERE)->TemporarilyDisable();
  made_[0]->Disable();
  picks.clear();
  PickStep(kOnX, kOnY);
  EXPECT_EQ(picks, (std::vector<int>{1, 2, 3}));
  // Only the active ones are counted, and every active one is over the box.
  EXPECT_EQ(MPC::CountAccurateControllers(), 19);
  EXPECT_EQ(MPC::CountBoundingSphereControllers(), 0);
  EXPECT_EQ(made_[1]->Over, 1);
  EXPECT_EQ(made_[20]->Over, 1);
  EXPECT_EQ(MPC::CountActive(), 25);
  EXPECT_EQ(MPC::GetResourceUse(), 26);
}

TEST_F(MousePickControllerTest, TheMeshStaysPickableWhileAnyControllerOnItIsActive) {
  auto a = Make("A");
  auto b = Make("B");
  EXPECT_EQ(a->EntityRecord, b->EntityRecord);
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 2);
  a->Disable();
  EXPECT_TRUE(BoxPickable());
  b->TemporarilyDisable();
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 0);
  EXPECT_FALSE(BoxPickable());
  a->Enable();
  EXPECT_TRUE(BoxPickable());
  a->Enable();  // already on: counted once
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 1);
  // Enabled while temporarily disabled: active only once restored; restoring twice counts once.
  b->Disable();
  b->Enable();
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 1);
  b->RestoreTempDisabled();
  b->RestoreTempDisabled();
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 2);
  // Disabled while temporarily disabled: stays off after the restore.
  a->TemporarilyDisable();
  a->Disable();
  a->RestoreTempDisabled();
  EXPECT_EQ(a->Enabled, 0);
  EXPECT_EQ(a->EntityRecord->EnabledControllers, 1);
}

TEST_F(MousePickControllerTest, AnInterfaceGadgetBlocksThePointerUnlessBlockingIsOff) {
  auto blocked = Make("Blocked");
  auto through = Make("Through");
  through->DisableGUIBlocking();
  EXPECT_EQ(blocked->IsGUIBlockingEnabled(), 1);
  Input(kOnX, kOnY, false);
  VelmorGame::MouseState->ObstructedByGUI = 1;
  MPC::UpdateAll();
  EXPECT_EQ(blocked->Over, 0);
  EXPECT_EQ(through->Over, 1);
  blocked->ToggleGUIBlocking();
  MPC::UpdateAll();
  EXPECT_EQ(blocked->Over, 1);
}

TEST_F(MousePickControllerTest, AReachCountsThePointerOverWhereNoOtherControllerAnswersThePick) {
  // A second box far off to the side, never under the pointer, whose controller reaches wherever
  // its test says (an item answering over the floor of its tile).
  auto aside = engine_->CreateBox(1, 1, 1, 0);
  aside->SetPosition(40, 0, 5);
  auto reacher = Make("Reacher", MPC::TESTTYPE_ACCURATE, aside);
  std::vector<bool> asked;
  reacher->OverReach = [&](const MPC::Result& pick) {
    asked.push_back(pick && pick->IsCollision() == 1);
    return true;
  };
  auto box = Make("Box");
  // Over nothing: the reach holds.
  Input(kOffX, kOffY, false);
  MPC::UpdateAll();
  EXPECT_EQ(reacher->Over, 1);
  EXPECT_EQ(box->Over, 0);
  // Over the box: the box's controller has the pick, the reach is not asked.
  asked.clear();
  Input(kOnX, kOnY, false);
  MPC::UpdateAll();
  EXPECT_EQ(box->Over, 1);
  EXPECT_EQ(reacher->Over, 0);
  EXPECT_TRUE(asked.empty());
  // With the box's controller off the box answers no pick: the reach holds there too.
  box->Disable();
  MPC::UpdateAll();
  EXPECT_EQ(reacher->Over, 1);
  // An interface gadget under the pointer blocks the reach as it blocks a hit.
  VelmorGame::MouseState->ObstructedByGUI = 1;
  MPC::UpdateAll();
  EXPECT_EQ(reacher->Over, 0);
}

TEST_F(MousePickControllerTest, PausesTemporarilyDisableEveryControllerAndGiveThemBack) {
  auto a = Make("A");
  auto b = Make("B");
  b->Disable();
  VelmorActor::EnableSelectionMPControllers();
  MPC::TemporarilyDisableAll();
  EXPECT_EQ(MPC::AllTemporarilyDisabled, 1);
  EXPECT_FALSE(BoxPickable());
  PickStep(kOnX, kOnY);
  EXPECT_EQ(a->Over, 0);
  EXPECT_TRUE(record_.empty());
  MPC::RestoreAllTempDisabled();
  EXPECT_EQ(MPC::AllTemporarilyDisabled, 0);
  EXPECT_EQ(a->TempDisabled, 0);
  EXPECT_EQ(b->Enabled, 0);
  EXPECT_TRUE(BoxPickable());
  // With the soldiers' selection controllers off the flag is left alone.
  VelmorActor::DisableSelectionMPControllers();
  MPC::TemporarilyDisableAll();
  EXPECT_EQ(MPC::AllTemporarilyDisabled, 0);
  EXPECT_EQ(a->TempDisabled, 1);
}

TEST_F(MousePickControllerTest, ASoldierSwitchingItsSelectionOnDuringAPauseWaitsForTheRestore) {
  auto soldier = std::make_shared<VelmorActor>();
  soldier->SelectionMPController = Make("Soldier_SELECTION_MPC");
  auto& mpc = *soldier->SelectionMPController;
  mpc.Disable();
  VelmorActor::EnableSelectionMPControllers();
  MPC::TemporarilyDisableAll();
  soldier->ReActivateSelectionMPController();
  EXPECT_EQ(mpc.Enabled, 1);
  EXPECT_EQ(mpc.TempDisabled, 1);
  EXPECT_FALSE(BoxPickable());
  MPC::RestoreAllTempDisabled();
  EXPECT_TRUE(BoxPickable());
  // Selection switched off: during a pause the controller ends up off and temporarily disabled.
  VelmorActor::DisableSelectionMPControllers();
  mpc.Disable();
  MPC::AllTemporarilyDisabled = 1;
  soldier->ReActivateSelectionMPController();
  EXPECT_EQ(mpc.Enabled, 0);
  EXPECT_EQ(mpc.TempDisabled, 1);
  EXPECT_FALSE(BoxPickable());
  // Outside a pause nothing changes.
  MPC::AllTemporarilyDisabled = 0;
  mpc.RestoreTempDisabled();
  soldier->ReActivateSelectionMPController();
  EXPECT_EQ(mpc.Enabled, 0);
}

TEST_F(MousePickControllerTest, ADestroyedControllerIsNeverSteppedAgain) {
  auto a = Make("A");
  auto b = Make("B");
  // A click on A destroys B within the same step.
  a->SetOnOverCallback([&b](int, int, const MPC::Result&, const std::shared_ptr<void>&) {
    b->Destroy();
    return 0;
  });
  PickStep(kOnX, kOnY);
  EXPECT_EQ(record_, (std::vector<std::string>{"1 exit 512,384 hit"}));  // B leaves as it goes
  record_.clear();
  EXPECT_EQ(MPC::AllControllers.size(), 1u);
  EXPECT_EQ(MPC::AccurateControllers.size(), 1u);
  EXPECT_EQ(b->Enabled, 0);
  // Destroying A as well leaves the pointer (exit), switches the box's collision off and drops the
  // pending enter with the controller.
  a->Destroy();
  EXPECT_EQ(record_, (std::vector<std::string>{"1 exit 512,384 hit"}));
  EXPECT_FALSE(BoxPickable());
  record_.clear();
  PickStep(kOnX, kOnY);
  EXPECT_TRUE(record_.empty());
}

TEST_F(MousePickControllerTest, AControllerThatOutlivesTheClassResetCanStillBeDestroyed) {
  auto kept = Make("Kept");
  MPC::ResetClassState();
  EXPECT_TRUE(MPC::AllControllers.empty());
  kept->Destroy();
  EXPECT_TRUE(MPC::AllControllers.empty());
  EXPECT_EQ(kept->Enabled, 0);
}

TEST_F(MousePickControllerTest, CancelMarksDropsPendingEntersAndDebugAllListsTheControllers) {
  Make("A");
  Make("B", MPC::TESTTYPE_BOUNDINGBOX)->TemporarilyDisable();
  PickStep(kOnX, kOnY);
  MPC::CancelMarks();
  record_.clear();
  PickStep(kOnX, kOnY);
  EXPECT_EQ(record_, (std::vector<std::string>{"2 over 512,384 hit"}));
  MPC::DebugAll();
  const std::string log = Log();
  const std::string expected =
      "VelmorMousePickController->DebugAll\r\nAccurate Test List:\r\nA: Enabled:1 Occluded:0 "
      "TempDisabled:0\r\nBounding Box List:\r\nB: Enabled:1 Occluded:0 TempDisabled:1\r\nBounding "
      "Sphere List:\r\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log;
}

}  // namespace
}  // namespace velmor::test
