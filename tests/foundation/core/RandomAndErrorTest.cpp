/*
 * Checks that seeded generators repeat their sequence and keep to their ranges, and that
 * CheckNotNull throws on null and otherwise hands back its argument.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/core/Error.h"
#include "foundation/core/Random.h"

using namespace velmor;

TEST(Random, SameSeedGivesSameSequence) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Int(0, 100);
    EXPECT_EQ(x, b.Int(0, 100));
    // Gathered over all draws, since two different seeds may well agree on a single one.
    differs |= x != c.Int(0, 100);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, KnownFirstValuesStayTheSame) {
  // Replays depend on these staying put across builds and library versions.
  RandomGenerator g(1);
  EXPECT_EQ(g.NextU32(), 1791095845u);  // mt19937's published first output for seed 1
}

TEST(Random, RangesAreInclusiveAndCovered) {
  RandomGenerator g(7);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) {
    int v = g.Int(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 6u);
  // 6000 draws over six values average 1000 each; 150 is about five standard deviations, and the
  // fixed seed makes the counts repeatable.
  for (auto& [v, n] : seen) EXPECT_NEAR(n, 1000, 150) << v;
  EXPECT_EQ(g.Int(5, 5), 5);
  // With the bounds reversed, the first argument comes back.
  EXPECT_EQ(g.Int(5, 1), 5);
  EXPECT_GE(g.Int(INT32_MIN, INT32_MAX), INT32_MIN);  // full span does not overflow
  for (int i = 0; i < 1000; ++i) {
    double d = g.Double(0, 100);
    ASSERT_GE(d, 0.0);
    // Unlike Int, Double leaves out its upper bound.
    ASSERT_LT(d, 100.0);
  }
}

TEST(Random, SharedGeneratorCanBeSeeded) {
  Random::Seed(99);
  int first = Random::Int(0, 1000);
  Random::Seed(99);
  EXPECT_EQ(Random::Int(0, 1000), first);
}

TEST(Error, CheckNotNullThrowsTheRuntimeErrorWithAMessage) {
  std::shared_ptr<int> none;
  try {
    CheckNotNull(none, "mesh");
    FAIL() << "no throw";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Null object: mesh");
  }
  auto p = std::make_shared<int>(3);
  // The pointer is returned, so a check can sit inside an expression, for shared and raw pointers
  // alike.
  EXPECT_EQ(*CheckNotNull(p, "value"), 3);
  int x = 4;
  EXPECT_EQ(CheckNotNull(&x, "x"), &x);
}
