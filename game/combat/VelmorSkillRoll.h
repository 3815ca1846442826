#pragma once
// The percentile deck: the numbers 1 to 100, shuffled once from the game's seeded generator and
// dealt in a cycle, so that over every 100 tests each value comes up exactly once. It decides
// whether an enemy in passive attack mode reacts to what it sees. Never instantiated.

#include <vector>

class VelmorSkillRoll {
 public:
  VelmorSkillRoll() = delete;

  // Builds and shuffles the deck (5001 swaps of two drawn entries); the position runs on.
  static int Init();
  // The next entry plus 1 (1..100).
  static int Roll();
  // Deals the next entry: 1 when value <= entry + 1.
  static int Test(int value);

  static std::vector<int>& Deck();
  static int& DeckPosition();
};
