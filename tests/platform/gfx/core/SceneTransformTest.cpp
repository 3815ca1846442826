#include "platform/gfx/core/SceneTransform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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
  nodes.Find(parent)->transform.SetPosition({10, 0, 0});
  nodes.Find(parent)->transform.SetRotation(QuatFromAxisAngle({0, 1, 0}, DegToRad(90)));
  nodes.Find(parent)->transform.SetScale({2, 2, 2});

  SceneTransform child;
  child.SetPosition({0, 0, 1});
  child.SetParent({ObjectKind::Node, parent, -1});
  // (0, 0, 1) scaled by 2, turned a quarter about y (+z goes to +x), moved by 10.
  ExpectNear(WorldMatrix(child).Translation(), {12, 0, 0});

  int rig = rigs.Emplace();
  rigs.Find(rig)->transform.SetPosition({0, 5, 0});
  child.SetParent({ObjectKind::Actor, rig, 2});
  ExpectNear(WorldMatrix(child).Translation(), {0, 7, 1});
  child.SetParent({ObjectKind::Actor, rig, 9});  // no such point: the rig itself
  ExpectNear(WorldMatrix(child).Translation(), {0, 5, 1});

  // A parent that went away counts as none.
  rigs.Destroy(rig);
  ExpectNear(WorldMatrix(child).Translation(), {0, 0, 1});
  EXPECT_EQ(ParentKindFromCode(1), ObjectKind::Mesh);
  EXPECT_EQ(ParentKindFromCode(2), ObjectKind::Actor);
  EXPECT_EQ(ParentKindFromCode(0), ObjectKind::None);
}

// What caches over a table rely on: every kind of write notes the object once until the list is
// taken, nothing is noted before anyone watches, and a copy belongs to no object.
TEST(SceneTransform, MovesAreNotedInTheOwningTableOncePerObject) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  const int a = nodes.Emplace(), b = nodes.Emplace();
  nodes.Find(a)->transform.SetPosition({1, 0, 0});
  std::vector<int> moved;
  EXPECT_TRUE(nodes.TakeMoved(moved).empty());  // not watched yet

  nodes.WatchMoves();
  SceneTransform& t = nodes.Find(a)->transform;
  const std::vector<std::function<void()>> writes{
      [&] {
        t.SetPosition({2, 0, 0});
      },
      [&] {
        t.SetRotation(QuatFromAxisAngle({0, 1, 0}, 1));
      },
      [&] {
        t.SetScale({2, 2, 2});
      },
      [&] {
        t.SetParent({ObjectKind::Node, b, -1});
      },
      [&] { t.SetLocal(Mat4::Identity()); },
      [&] { t.Touch(); },
      [&] { t = nodes.Find(b)->transform; },
      [&] {
        t.Values().SetPosition({5, 0, 0});
      },
      [&] {
        const Vec3 p{6, 0, 0};
        t.Values().SetParts(&p, nullptr, nullptr);
      },
  };
  for (std::size_t k = 0; k < writes.size(); ++k) {
    SCOPED_TRACE(k);
    writes[k]();
    writes[k]();  // twice: still noted once
    EXPECT_EQ(nodes.TakeMoved(moved), std::vector<int>{a});
    EXPECT_TRUE(nodes.TakeMoved(moved).empty());
  }

  // A copy is nobody's: its writes note nothing, and its table notes it under its own identity.
  SceneTransform loose = t;
  loose.SetPosition({9, 9, 9});
  EXPECT_TRUE(nodes.TakeMoved(moved).empty());
  auto copy = std::make_unique<Holder>(*nodes.Find(a));
  const int c = nodes.Add(std::move(copy));
  nodes.Find(c)->transform.SetPosition({3, 0, 0});
  nodes.Find(b)->transform.SetPosition({3, 0, 0});
  // Destroyed after it moved: left out.
  nodes.Find(a)->transform.SetPosition({4, 0, 0});
  nodes.Destroy(a);
  EXPECT_EQ(nodes.TakeMoved(moved), (std::vector<int>{c, b}));
}

// Several parts written at once (the entity walks' restore and tween) are one change: the parts
// given and no other, one step of the change count, and the transform's last change that step.
TEST(SceneTransform, PartsWrittenAtOnceAreOneChangeOfJustThoseParts) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  SceneTransform& t = nodes.Find(nodes.Emplace())->transform;
  t.SetPosition({1, 2, 3});
  t.SetScale({2, 2, 2});
  const Vec3 position{4, 5, 6}, scale{3, 3, 3};
  const Quat rotation = QuatFromAxisAngle({0, 1, 0}, 1);
  struct Case {
    const Vec3* position;
    const Quat* rotation;
    const Vec3* scale;
  };
  for (const Case& c : {Case{&position, nullptr, nullptr}, Case{nullptr, &rotation, &scale},
                        Case{&position, &rotation, &scale}}) {
    const Vec3 positionBefore = t.Position(), scaleBefore = t.Scale();
    const Quat rotationBefore = t.Rotation();
    const std::uint64_t before = SceneTransform::ChangeCount();
    t.Values().SetParts(c.position, c.rotation, c.scale);
    ExpectNear(t.Position(), c.position ? position : positionBefore);
    ExpectNear(t.Scale(), c.scale ? scale : scaleBefore);
    const Quat expected = c.rotation ? rotation : rotationBefore;
    EXPECT_EQ(t.Rotation().x, expected.x);
    EXPECT_EQ(t.Rotation().y, expected.y);
    EXPECT_EQ(t.Rotation().w, expected.w);
    EXPECT_EQ(SceneTransform::ChangeCount(), before + 1);
    EXPECT_EQ(t.LastChange(), before + 1);
  }
}

// The values live apart from their transform, in places that are handed out again once their
// transform goes: nothing of a gone transform may show through a new one, nor a copy share its
// original's values, and a table's cache of where values live must hear of every adoption and end.
TEST(SceneTransform, ValuesArePrivateToTheirTransformAndComeBackFresh) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  nodes.WatchMoves();
  const int a = nodes.Emplace();
  SceneTransform& t = nodes.Find(a)->transform;
  t.SetPosition({1, 2, 3});
  t.SetRotation(QuatFromAxisAngle({0, 1, 0}, 1));
  t.SetScale({2, 2, 2});
  EXPECT_EQ(&t.Values(), &nodes.Find(a)->transform.Values());  // its place holds while it lives
  EXPECT_EQ(*t.Values().LastChangePlace(), t.LastChange());

  SceneTransform copy = t;
  EXPECT_NE(&copy.Values(), &t.Values());
  copy.SetPosition({7, 7, 7});
  ExpectNear(t.Position(), {1, 2, 3});
  ExpectNear(copy.Scale(), {2, 2, 2});

  const TransformValues* place = &t.Values();
  const std::uint64_t lives = SceneTransform::LifeCount();
  nodes.Destroy(a);
  EXPECT_NE(SceneTransform::LifeCount(), lives);
  std::vector<int> moved;
  nodes.TakeMoved(moved);

  // The next transform made takes the place the destroyed one left (else this proves nothing).
  Holder fresh;
  ASSERT_EQ(&fresh.transform.Values(), place);
  ExpectNear(fresh.transform.Position(), {0, 0, 0});
  ExpectNear(fresh.transform.Scale(), {1, 1, 1});
  EXPECT_EQ(fresh.transform.Rotation().w, 1.0f);
  EXPECT_EQ(fresh.transform.LastChange(), 0u);
  // It belongs to nobody: the destroyed object's table hears nothing of its moves.
  fresh.transform.SetPosition({1, 0, 0});
  EXPECT_TRUE(nodes.TakeMoved(moved).empty());

  const std::uint64_t before = SceneTransform::LifeCount();
  nodes.Emplace();
  EXPECT_NE(SceneTransform::LifeCount(), before);
}

TEST(SceneTransform, ParentCyclesAreCut) {
  ObjectTable<Holder> nodes(ObjectKind::Node);
  int a = nodes.Emplace(), b = nodes.Emplace();
  nodes.Find(a)->transform.SetPosition({1, 0, 0});
  nodes.Find(b)->transform.SetPosition({1, 0, 0});
  nodes.Find(a)->transform.SetParent({ObjectKind::Node, b, -1});
  nodes.Find(b)->transform.SetParent({ObjectKind::Node, a, -1});
  Mat4 m;
  EXPECT_TRUE(WorldMatrixOf(ObjectKind::Node, a, -1, m));
  EXPECT_TRUE(std::isfinite(m.m[3][0]));
}

}  // namespace
}  // namespace platform::gfx
