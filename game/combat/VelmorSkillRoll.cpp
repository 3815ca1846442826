// The percentile deck of reaction tests.

#include "game/combat/VelmorSkillRoll.h"

#include <algorithm>
#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Random.h"

namespace {

struct DeckState {
  std::vector<int> deck;
  int position = 0;
};

DeckState& TheDeck() {
  static DeckState state;
  return state;
}

velmor::ClassStateReset g_reset("VelmorSkillRoll", velmor::StateLayer::Game,
                                [] { TheDeck() = DeckState{}; });

// Deals the next entry; a deck never built deals 0 (the game builds it at start-up).
int Deal() {
  DeckState& s = TheDeck();
  if (s.deck.empty()) return 0;
  // The position moves before the read, so from a fresh state index 1 is dealt first; at 99 it
  // steps to 100, wraps to 0 and deals deck[0].
  ++s.position;
  if (s.position > 99) s.position = 0;
  return s.deck[static_cast<std::size_t>(s.position)];
}

}  // namespace

std::vector<int>& VelmorSkillRoll::Deck() {
  return TheDeck().deck;
}

int& VelmorSkillRoll::DeckPosition() {
  return TheDeck().position;
}

int VelmorSkillRoll::Init() {
  std::vector<int>& deck = Deck();
  deck.assign(100, 0);
  // Each of 0 to 99 goes in once and the swaps below only reorder them, so no value can be lost or
  // doubled.
  for (int i = 0; i < 100; ++i) deck[static_cast<std::size_t>(i)] = i;
  for (int i = 0; i < 5001; ++i) {
    const int a = std::min(velmor::Random::Int(0, 99), 99);
    const int b = std::min(velmor::Random::Int(0, 99), 99);
    std::swap(deck[static_cast<std::size_t>(a)], deck[static_cast<std::size_t>(b)]);
  }
  return 0;
}

int VelmorSkillRoll::Roll() {
  return Deal() + 1;
}

int VelmorSkillRoll::Test(int value) {
  // An entry of 39 counts as 40: value 40 gives 1 and value 41 gives 0. Roll and Test advance the
  // same position.
  return value <= Deal() + 1 ? 1 : 0;
}
