/*
 * Drives ObjectTable through its identities, names, walks and per-kind registration, and checks
 * colour packing and named byte sources beside it. A table owns the objects it is given and hands
 * back an integer identity, which lookups, name calls and Destroy then take. Counted keeps one
 * static tally across the tests, so an object that outlived one test would show in another. Tables
 * answer for their kind in TableOf only while they live, hence the inner scopes, and named sources
 * are unregistered again because they are reached through static calls.
 */
#include "platform/gfx/core/ObjectTable.h"

#include <gtest/gtest.h>

#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/math/ColorPacking.h"

namespace platform::gfx {
namespace {

// Only the int constructor raises the tally while every destruction lowers it, so objects are
// built in place or behind a pointer, never copied.
struct Counted {
  static inline int alive = 0;
  int value = 0;
  explicit Counted(int v = 0) : value(v) { ++alive; }
  ~Counted() { --alive; }
};

TEST(ObjectTable, IdentitiesStartAtOneAndAreNeverReused) {
  ObjectTable<Counted> table(ObjectKind::None);
  int a = table.Add(std::make_unique<Counted>(1), "a");
  int b = table.Emplace(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(table.Destroy(a));
  EXPECT_FALSE(table.Destroy(a));
  EXPECT_EQ(table.Find(a), nullptr);
  // One object is left, with identity 2, yet the next gets 3: a number freed by Destroy is not
  // handed out again.
  int c = table.Emplace(3);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(-5), nullptr);
  EXPECT_EQ(table.Find(99), nullptr);
  EXPECT_EQ(table.LastId(), 3);
  EXPECT_EQ(table.Ids(), (std::vector<int>{2, 3}));
}

TEST(ObjectTable, NamesFindTheLowestLivingIdentity) {
  ObjectTable<Counted> table(ObjectKind::None);
  int a = table.Add(std::make_unique<Counted>(), "Crate");
  int b = table.Add(std::make_unique<Counted>(), "Crate");
  EXPECT_EQ(table.FindByName("Crate"), a);
  EXPECT_EQ(table.FindByName("crate"), 0);
  table.Destroy(a);
  EXPECT_EQ(table.FindByName("Crate"), b);
  EXPECT_EQ(table.Name(a), "");
  EXPECT_FALSE(table.SetName(a, "x"));
}

TEST(ObjectTable, WalkSurvivesDestructionAndOwnsItsObjects) {
  {
    ObjectTable<Counted> table(ObjectKind::None);
    for (int i = 0; i < 5; ++i) table.Emplace(i);
    std::vector<int> seen;
    // Identities 1 to 5 hold values 0 to 4. Destroying 3 keeps value 2 out of the list, 4 is
    // recorded before it goes, and 99 arrives as a sixth object.
    table.ForEach([&](int id, Counted& c) {
      seen.push_back(c.value);
      if (id == 2) table.Destroy(3);   // a later object goes: skipped
      if (id == 4) table.Destroy(4);   // the visited object goes
      if (id == 1) table.Emplace(99);  // added during the walk: not visited
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4}));
    // Five built, one added and two destroyed leave four.
    EXPECT_EQ(Counted::alive, 4);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(ObjectTable, RegistersUnderItsKindWhileItLives) {
  EXPECT_EQ(TableOf(ObjectKind::Octree), nullptr);
  {
    ObjectTable<Counted> table(ObjectKind::Octree);
    EXPECT_EQ(TableOf(ObjectKind::Octree), &table);
    int id = table.Add(std::make_unique<Counted>(), "n");
    EXPECT_TRUE(TableOf(ObjectKind::Octree)->Contains(id));
    EXPECT_EQ(TableOf(ObjectKind::Octree)->TransformOf(id), nullptr);
  }
  EXPECT_EQ(TableOf(ObjectKind::Octree), nullptr);
}

TEST(ColorPacking, OnePackingForEveryColourFunction) {
  EXPECT_EQ(PackRGBA(1, 1, 1, 1), -1);
  EXPECT_EQ(PackRGBA(0, 0, 0, 0), 0);
  EXPECT_EQ(static_cast<unsigned>(PackRGBA(1, 0, 0, 1)), 0xFFFF0000u);
  // Alpha fills the top byte and blue the lowest; 0.5 * 255 = 127.5 rounds up to 0x80.
  EXPECT_EQ(static_cast<unsigned>(PackRGBA(0, 0, 1, 0.5f)), 0x800000FFu);
  EXPECT_EQ(PackRGBA(2, -1, 0, 0), PackRGBA(1, 0, 0, 0));  // clamped
  UnpackedColor c = UnpackRGBA(PackRGBA(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_NEAR(c.r, 0.2f, 1.0f / 255);
  EXPECT_NEAR(c.g, 0.4f, 1.0f / 255);
  EXPECT_NEAR(c.b, 0.6f, 1.0f / 255);
  EXPECT_NEAR(c.a, 0.8f, 1.0f / 255);
}

TEST(MemorySources, NamesStandInForPaths) {
  std::string name = MemorySources::RegisterNew({1, 2, 3});
  ByteBuffer out;
  ASSERT_TRUE(ReadSource(name, out));
  EXPECT_EQ(out, (ByteBuffer{1, 2, 3}));
  MemorySources::Register("Textures\\a.png", {9});
  ASSERT_NE(MemorySources::Find("Textures\\a.png"), nullptr);
  EXPECT_TRUE(MemorySources::Unregister(name));
  EXPECT_FALSE(MemorySources::Unregister(name));
  EXPECT_FALSE(ReadSource(name, out));
  EXPECT_NE(MemorySources::RegisterNew({}), name);  // never the same name twice
  MemorySources::Unregister("Textures\\a.png");
}

}  // namespace
}  // namespace platform::gfx

namespace platform::gfx {
namespace {

TEST(ObjectTable, AShadowingTableGivesTheKindBackWhenItGoes) {
  ObjectTable<int> outer(ObjectKind::BitmapParts);
  {
    ObjectTable<int> inner(ObjectKind::BitmapParts);
    EXPECT_EQ(TableOf(ObjectKind::BitmapParts), &inner);
  }
  EXPECT_EQ(TableOf(ObjectKind::BitmapParts), &outer);
}

}  // namespace
}  // namespace platform::gfx
