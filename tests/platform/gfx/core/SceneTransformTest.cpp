#include "platform/gfx/core/SceneTransform.h"

#include <gtest/gtest.h>

#include "platform/gfx/core/ObjectTable.h"

namespace platform::gfx {
namespace {

struct Holder {
  SceneTransform transform;
};

// An object with attachment points: point `sub` sits `sub` units above the object.
struct Rig {
  SceneTransform transform;
  bool AttachmentMatrix(int sub, Mat4& out) const {
    if (sub > 3) return false;
    out = Translation({0, static_cast<float>(sub), 0}) * WorldMatrix(transform);
    return true;
  }
};

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SceneTransform, ChildrenFollowParentsAndAttachmentPoints) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  ObjectTable<Rig> rigs(ObjectKind::Actor);
  int parent = nodes.Emplace();
  nodes.Find(parent)->transform.position = {10, 0, 0};
  nodes.Find(parent)->transform.rotation = QuatFromAxisAngle({0, 1, 0}, DegToRad(90));
  nodes.Find(parent)->transform.scale = {2, 2, 2};

  SceneTransform child;
  child.position = {0, 0, 1};
  child.parent = {ObjectKind::Node, parent, -1};
  // (0, 0, 1) scaled by 2, turned a quarter about y (+z goes to +x), moved by 10.
  ExpectNear(WorldMatrix(child).Translation(), {12, 0, 0});

  int rig = rigs.Emplace();
  rigs.Find(rig)->transform.position = {0, 5, 0};
  child.parent = {ObjectKind::Actor, rig, 2};
  ExpectNear(WorldMatrix(child).Translation(), {0, 7, 1});
  child.parent.sub = 9;  // no such point: the rig itself
  ExpectNear(WorldMatrix(child).Translation(), {0, 5, 1});

  // A parent that went away counts as none.
  rigs.Destroy(rig);
  ExpectNear(WorldMatrix(child).Translation(), {0, 0, 1});
  EXPECT_EQ(ParentKindFromCode(1), ObjectKind::Mesh);
  EXPECT_EQ(ParentKindFromCode(2), ObjectKind::Actor);
  EXPECT_EQ(ParentKindFromCode(0), ObjectKind::None);
}

TEST(SceneTransform, ParentCyclesAreCut) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  int a = nodes.Emplace(), b = nodes.Emplace();
  nodes.Find(a)->transform.position = {1, 0, 0};
  nodes.Find(b)->transform.position = {1, 0, 0};
  nodes.Find(a)->transform.parent = {ObjectKind::Node, b, -1};
  nodes.Find(b)->transform.parent = {ObjectKind::Node, a, -1};
  Mat4 m;
  EXPECT_TRUE(WorldMatrixOf(ObjectKind::Node, a, -1, m));
  EXPECT_TRUE(std::isfinite(m.m[3][0]));
}

}  // namespace
}  // namespace platform::gfx
