// Joints between two bodies, or between a body and the world.

#include "platform/gfx/physics/PhysicsImpl.h"

namespace platform::gfx {

using namespace physics;

// Ties two bodies, or one body and the world, together with Bullet constraints and hands out joint
// numbers. Creation turns a world-space pivot and axis into each body's own space, picks the
// constraint by kind, and stores it in a Joint that owns it while Bullet's world works on the bare
// pointer. The other calls look the number up through FindJoint and do nothing for one that is
// unknown or destroyed. A first body that is not found gives 0; a second one that is not found
// means a joint to the world.
int PhysicsWorld::CreateJoint(JointKind kind, int body1, int body2, const Vec3& pivot,
                              const Vec3& axis) {
  Body* a = impl_->Find(body1);
  if (!a) return 0;
  Body* b = impl_->Find(body2);
  btVector3 p = ToBt(pivot);
  // An axis that normalizes to zero gives no direction, so world up stands in for it.
  btVector3 ax = ToBt(Normalize(axis).x == 0 && Normalize(axis).y == 0 && Normalize(axis).z == 0
                          ? Vec3{0, 1, 0}
                          : Normalize(axis));
  btRigidBody& ra = *a->rigid;
  // With the body unrotated at (2, 0, 0), a pivot at (5, 0, 0) becomes (3, 0, 0) in its space.
  btVector3 pa = ra.getWorldTransform().inverse() * p;
  std::unique_ptr<btTypedConstraint> c;
  // The frame's x axis is turned onto the joint axis, since Bullet's slider moves along x: an axis
  // of (0, 1, 0) on an unrotated body gives a quarter turn about z.
  auto frameAt = [&](const btRigidBody& r) {
    btTransform f;
    f.setIdentity();
    f.setOrigin(r.getWorldTransform().inverse() * p);
    btVector3 localAxis = r.getWorldTransform().getBasis().transpose() * ax;
    btVector3 xAxis(1, 0, 0);
    btQuaternion q = shortestArcQuatNormalize2(xAxis, localAxis);
    f.setRotation(q);
    return f;
  };
  switch (kind) {
    case JointKind::kBall:
      c = b ? std::make_unique<btPoint2PointConstraint>(ra, *b->rigid, pa,
                                                        b->rigid->getWorldTransform().inverse() * p)
            : std::make_unique<btPoint2PointConstraint>(ra, pa);
      break;
    case JointKind::kHinge: {
      btVector3 axA = ra.getWorldTransform().getBasis().transpose() * ax;
      if (b) {
        btVector3 axB = b->rigid->getWorldTransform().getBasis().transpose() * ax;
        c = std::make_unique<btHingeConstraint>(
            ra, *b->rigid, pa, b->rigid->getWorldTransform().inverse() * p, axA, axB);
      } else {
        c = std::make_unique<btHingeConstraint>(ra, pa, axA);
      }
      break;
    }
    case JointKind::kSlider:
      c = b ? std::make_unique<btSliderConstraint>(ra, *b->rigid, frameAt(ra), frameAt(*b->rigid),
                                                   true)
            : std::make_unique<btSliderConstraint>(ra, frameAt(ra), true);
      break;
    case JointKind::kUniversal:
    case JointKind::kUp:
      c = b ? std::make_unique<btGeneric6DofConstraint>(ra, *b->rigid, frameAt(ra),
                                                        frameAt(*b->rigid), true)
            : std::make_unique<btGeneric6DofConstraint>(ra, frameAt(ra), true);
      break;
  }
  // False leaves the joined bodies colliding with each other until SetJointCollision says
  // otherwise.
  impl_->world.addConstraint(c.get(), false);
  auto j = std::make_unique<Joint>();
  j->constraint = std::move(c);
  j->kind = kind;
  j->upDirection = axis;
  impl_->joints.push_back(std::move(j));
  // The number is the index plus one, so the first joint is 1 and 0 stays free for failure.
  return static_cast<int>(impl_->joints.size());
}

bool PhysicsWorld::DestroyJoint(int joint) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  // Bullet's world must let go of the pointer before the constraint is freed. The emptied Joint
  // keeps its slot, so later joints keep their numbers.
  impl_->world.removeConstraint(j->constraint.get());
  j->constraint.reset();
  j->alive = false;
  return true;
}

bool PhysicsWorld::SetJointBreakage(int joint, float force) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  // Bullet compares an impulse, so the force is multiplied by the step's length: 600 at a step of
  // 1/60 gives 10. Zero or less makes the joint unbreakable.
  j->constraint->setBreakingImpulseThreshold(force > 0 ? force * impl_->lastStep : SIMD_INFINITY);
  return true;
}

bool PhysicsWorld::IsJointBroken(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  // Bullet disables a constraint that exceeds its threshold; a destroyed joint reports false here.
  return j && !j->constraint->isEnabled();
}

float PhysicsWorld::HingeAngle(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  // The kind has to be checked before the cast, which does no checking itself.
  if (!j || j->kind != JointKind::kHinge) return 0;
  return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle();
}

float PhysicsWorld::SliderPosition(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kSlider) return 0;
  return static_cast<btSliderConstraint*>(j->constraint.get())->getLinearPos();
}

bool PhysicsWorld::SetHingeLimits(int joint, float low, float high) {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kHinge) return false;
  static_cast<btHingeConstraint*>(j->constraint.get())->setLimit(low, high);
  return true;
}

bool PhysicsWorld::SetSliderLimits(int joint, float low, float high) {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kSlider) return false;
  auto* s = static_cast<btSliderConstraint*>(j->constraint.get());
  s->setLowerLinLimit(low);
  s->setUpperLinLimit(high);
  return true;
}

bool PhysicsWorld::SetJointCollision(int joint, bool collide) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  // Bullet takes the collision flag only when a constraint is added, so the joint is taken out and
  // put back.
  impl_->world.removeConstraint(j->constraint.get());
  impl_->world.addConstraint(j->constraint.get(), !collide);
  return true;
}

}  // namespace platform::gfx
