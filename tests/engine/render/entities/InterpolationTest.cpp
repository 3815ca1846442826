// Capture around logic steps and interpolation of transforms per frame, for 3D and 2D entities.

#include <cmath>

#include "engine/render/entities/Velmor2DSprite.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;
using velmor::test::ExpectNear;
using velmor::test::ExpectSameRotation;

// A quaternion turning `degrees` about +y.
cTV_3DQUATERNION Yaw(float degrees) {
  // A quaternion holds half the angle, hence 360 and not 180 in the divisor: 90 degrees give pi/4,
  // so y and w are both about 0.707.
  const float half = degrees * 3.14159265f / 360.0f;
  return {0, std::sin(half), 0, std::cos(half)};
}

// One logic step around `step`, as the main loop brackets it.
template <class F>
void Step(F step) {
  // Begin must run before any logic moves an entity, because it puts the true transforms back over
  // the tweened ones, and End must run after it to record where the step led.
  Velmor3DEntity::CaptureAllDynamic_Begin();
  Velmor2DEntity::CaptureAllDynamic_Begin();
  step();
  Velmor3DEntity::CaptureAllDynamic_End();
  Velmor2DEntity::CaptureAllDynamic_End();
}

// A fraction of the step and the transform the engine object should show at it.
struct Fraction {
  float f;
  cTV_3DVECTOR position;
  float yaw;
  float scale;
};

// The mesh moves from (0, 0, 0) to (10, -4, 2), turns from 0 to 90 degrees and grows from 1 to 3
// during one step; each frame shows the fraction f of that motion.
const Fraction kFractions[] = {
    {0.0f, {0, 0, 0}, 0, 1},
    {0.5f, {5, -2, 1}, 45, 2},
    {1.0f, {10, -4, 2}, 90, 3},
};

TEST_F(EntityTest, DynamicMeshShowsThePreviousStepInterpolatedByTheFraction) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  // The first step only settles the starting pose, since a new entity is not interpolated in its
  // first step. The motion under test is the second one.
  Step([&] {
    mesh->SetPosition(0, 0, 0);
    mesh->SetQuaternion(Yaw(0));
    mesh->SetScale(1, 1, 1);
  });
  Step([&] {
    mesh->SetPosition(10, -4, 2);
    mesh->SetQuaternion(Yaw(90));
    mesh->SetScale(3, 3, 3);
  });
  for (const Fraction& c : kFractions) {
    SCOPED_TRACE(c.f);
    EXPECT_GE(Velmor3DEntity::TweenAll(c.f), 1);
    ExpectNear(mesh->TVMeshHandle->GetPosition(), c.position);
    // Halfway through a turn from 0 to 90 degrees, the engine object should face 45.
    ExpectSameRotation(mesh->TVMeshHandle->GetQuaternion(), Yaw(c.yaw));
    ExpectNear(mesh->TVMeshHandle->GetScale(), {c.scale, c.scale, c.scale});
  }
}

TEST_F(EntityTest, TheNextStepStartsFromTheTrueEndOfTheLastStepNotTheTweenedFrame) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  Step([&] { mesh->SetPosition(0, 0, 0); });
  Step([&] { mesh->SetPosition(8, 0, 0); });
  Velmor3DEntity::TweenAll(0.25f);
  // The tween writes the shown position, 0 + 0.25 * 8 = 2, to the engine object itself, so the
  // true 8 must be kept elsewhere.
  ExpectNear(mesh->TVMeshHandle->GetPosition(), {2, 0, 0});
  Velmor3DEntity::CaptureAllDynamic_Begin();
  // Logic during the step sees where the entity really is.
  ExpectNear(mesh->GetPositionVector(), {8, 0, 0});
  mesh->SetPosition(12, 0, 0);
  Velmor3DEntity::CaptureAllDynamic_End();
  Velmor3DEntity::TweenAll(0.5f);
  // Halfway from 8 to 12. Had the step begun from the tweened 2, this would be 7.
  ExpectNear(mesh->TVMeshHandle->GetPosition(), {10, 0, 0});
}

TEST_F(EntityTest, StaticEntityShowsAChangeAtOnceAndADynamicOneAfterOneStep) {
  auto still = engine->CreateBox(1, 1, 1, 0);
  auto moving = engine->CreateBox(1, 1, 1, 0);
  // Going static moves the entity from the dynamic list to the static one, which takes it out of
  // the walks that capture and tween.
  still->SetStatic();
  EXPECT_EQ(still->Static, 1);
  EXPECT_TRUE(still->StaticLink.Linked());
  EXPECT_FALSE(still->DynamicLink.Linked());
  Step([&] {
    still->SetPosition(0, 0, 0);
    moving->SetPosition(0, 0, 0);
  });
  Step([&] {
    still->SetPosition(4, 0, 0);
    moving->SetPosition(4, 0, 0);
  });
  Velmor3DEntity::TweenAll(0.5f);
  ExpectNear(still->TVMeshHandle->GetPosition(), {4, 0, 0});
  ExpectNear(moving->TVMeshHandle->GetPosition(), {2, 0, 0});
}

TEST_F(EntityTest, FreshOrReDynamicEntityJumpsWithoutInterpolatingFromStaleValues) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  // While this is set, the end of the next capture makes the start of the motion equal to its end,
  // and then clears it.
  EXPECT_EQ(mesh->DoNotTween, 1);
  mesh->SetPosition(6, 0, 0);
  Step([&] { mesh->SetPosition(7, 0, 0); });
  EXPECT_EQ(mesh->DoNotTween, 0);
  Velmor3DEntity::TweenAll(0.0f);
  // Fraction 0 would show the start of the step, so 7 and not 6 means that the first step was not
  // interpolated.
  ExpectNear(mesh->TVMeshHandle->GetPosition(), {7, 0, 0});

  mesh->SetStatic();
  mesh->SetPosition(-20, 0, 0);
  // SetDynamic raises the flag again. Without it, the next tween could start from the 7 captured
  // before the entity went static, or from -20.
  mesh->SetDynamic();
  EXPECT_EQ(mesh->DoNotTween, 1);
  EXPECT_EQ(mesh->Static, 0);
  Step([&] { mesh->SetPosition(-21, 0, 0); });
  Velmor3DEntity::TweenAll(0.0f);
  ExpectNear(mesh->TVMeshHandle->GetPosition(), {-21, 0, 0});
}

TEST_F(EntityTest, TweenAllCountsTheDynamicEntitiesItVisits) {
  // Counts are compared with this baseline, so dynamic entities that exist before the test do not
  // matter.
  const int before = Velmor3DEntity::TweenAll(0);
  auto a = engine->CreateBox(1, 1, 1, 0);
  auto b = engine->CreateBox(1, 1, 1, 0);
  EXPECT_EQ(Velmor3DEntity::TweenAll(0), before + 2);
  b->SetStatic();
  EXPECT_EQ(Velmor3DEntity::TweenAll(0), before + 1);
  // Destroying an entity takes it out of the walk at once, although the test still holds its
  // pointer.
  a->Destroy(-1, 0);
  EXPECT_EQ(Velmor3DEntity::TweenAll(0), before);
}

TEST_F(EntityTest, CameraInterpolatesPositionAndRotation) {
  auto camera = engine->CreateCamera("Eye");
  Step([&] {
    camera->SetPosition(0, 10, 0);
    camera->SetQuaternion(Yaw(0));
  });
  Step([&] {
    camera->SetPosition(0, 10, 20);
    camera->SetQuaternion(Yaw(90));
  });
  Velmor3DEntity::TweenAll(0.5f);
  // Only z changes during the second step, from 0 to 20, so it is at 10 halfway.
  ExpectNear(camera->TVCameraHandle->GetPosition(), {0, 10, 10});
  ExpectSameRotation(camera->TVCameraHandle->GetQuaternion(), Yaw(45));
}

TEST_F(EntityTest, SpriteInterpolatesPositionScaleAndAngleWithoutWrapping) {
  auto sprite = Velmor2DSprite::Create("Marker");
  Step([&] {
    sprite->SetPosition(100, 50);
    sprite->SetScale(1, 1);
    sprite->SetRotation(350);
  });
  Step([&] {
    sprite->SetPosition(200, 150);
    sprite->SetScale(3, 5);
    sprite->SetRotation(10);
  });
  struct Case {
    // The angle is lerped as a plain number: from 350 to 10 the middle is 180, so the sprite turns
    // the long way round and not the 20 degrees across 0.
    float f, x, y, xs, ys, angle;
  } cases[] = {{0.0f, 100, 50, 1, 1, 350}, {0.5f, 150, 100, 2, 3, 180}, {1.0f, 200, 150, 3, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    // Unlike the walk over 3D entities, this one returns 0 although it has just moved the sprite,
    // so the result is no count of entities.
    EXPECT_EQ(Velmor2DEntity::TweenAll(c.f), 0);
    EXPECT_FLOAT_EQ(sprite->X, c.x);
    EXPECT_FLOAT_EQ(sprite->Y, c.y);
    EXPECT_FLOAT_EQ(sprite->XScale, c.xs);
    EXPECT_FLOAT_EQ(sprite->YScale, c.ys);
    EXPECT_FLOAT_EQ(sprite->Angle, c.angle);
  }
  sprite->SetStatic();
  sprite->SetPosition(0, 0);
  Velmor2DEntity::TweenAll(0.5f);
  // If the sprite were still tweened, the last step from 100 to 200 would put X back at 150.
  EXPECT_FLOAT_EQ(sprite->X, 0);
}

TEST_F(EntityTest, SpriteTurnKeepsTheAngleWithinAFullCircle) {
  auto sprite = Velmor2DSprite::Create("Dial");
  struct Case {
    // A result outside the circle is brought back by 360: 370 becomes 10 and -20 becomes 340.
    // Exactly 360 is left as it is and does not become 0.
    float start, turn, result;
  } cases[] = {{0, 370, 10}, {10, -30, 340}, {0, 360, 360}, {350, 20, 10}};
  for (const Case& c : cases) {
    sprite->SetRotation(c.start);
    sprite->Turn(c.turn);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), c.result) << c.start << " + " << c.turn;
  }
}

}  // namespace
