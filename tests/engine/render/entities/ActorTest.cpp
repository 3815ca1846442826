// Engine-side actors: drawing switches, overlay, collision switches and animation speed.

#include "engine/render/entities/Velmor3DActor.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;

class ActorTest : public EntityTest {
 protected:
  // The fixture is first put under the path the game would use, since LoadActor is given only that
  // path.
  std::shared_ptr<Velmor3DActor> LoadArm() {
    Put("Data/Actors/arm.x", velmor::test::ReadFile(velmor::test::Fixture("models/arm.x")));
    return engine->LoadActor("Data/Actors/arm.x", "Arm", 1, 1);
  }
  // Looks the actor up by its index in the platform table and dereferences the result at once, so
  // the actor must still exist there.
  static platform::gfx::ActorObject& Object(Velmor3DActor& a) {
    return *platform::gfx::ActorTable().Find(a.getIndex());
  }
};

TEST_F(ActorTest, DisabledRenderingAnimatesWithoutDrawingUnlessForced) {
  auto arm = LoadArm();
  ASSERT_NE(arm, nullptr);
  arm->Render(0);
  EXPECT_EQ(Object(*arm).renderCount, 1);
  arm->DisableRendering();
  arm->Render(0);
  EXPECT_EQ(Object(*arm).renderCount, 1);
  EXPECT_GE(Object(*arm).lastUpdateSeconds, 0);
  // The argument 1 forces the draw past the disabled switch; RenderNoUpdate with 0 below does not,
  // so the count stays at 2.
  arm->Render(1);
  EXPECT_EQ(Object(*arm).renderCount, 2);
  arm->RenderNoUpdate(0);
  EXPECT_EQ(Object(*arm).renderCount, 2);
}

TEST_F(ActorTest, OverlayIsSwitchedOnInTheEngineEvenWithoutTheKitFlag) {
  auto arm = LoadArm();
  arm->EnableOverlay(0);
  EXPECT_EQ(Object(*arm).overlay, 1);
  EXPECT_EQ(arm->RenderLink.List(), &Velmor3DRenderableEntity::OverlayList());
  arm->DisableOverlay();
  EXPECT_EQ(Object(*arm).overlay, 0);
}

TEST_F(ActorTest, DisablingCollisionForEveryKindLogsOnceAndSwitchesEachKindOff) {
  auto arm = LoadArm();
  // Every kind is switched on first, so that the zeros checked at the end come from
  // DisableCollision and not from a default.
  arm->EnableCollision(-1, -1);
  // Only text added after this point is compared. Exact equality then shows that -1 logs one line
  // for all kinds together, not one for each.
  const std::size_t before = EngineLog().size();
  arm->DisableCollision(0, -1);
  const std::string added = EngineLog().substr(before);
  EXPECT_EQ(added,
            "Actor:" + std::to_string(arm->GetActorIndex()) + ":Group:0 Disable Collision:-1\r\n")
      << added;
  for (int kind = 0; kind < platform::gfx::kTestTypes; ++kind) {
    EXPECT_EQ(Object(*arm).Groups()[0].collision[static_cast<std::size_t>(kind)], 0) << kind;
  }
}

TEST_F(ActorTest, AnimationSpeedIsTheLastOneGivenToPlay) {
  auto arm = LoadArm();
  EXPECT_EQ(arm->GetAnimationSpeed(), 0.0f);
  arm->PlayAnimation(1.5f);
  arm->PlayAnimation(0.5f);
  // The later call wins even though it is slower: 0.5 replaces 1.5, with no maximum or sum taken.
  EXPECT_EQ(arm->GetAnimationSpeed(), 0.5f);
}

}  // namespace
