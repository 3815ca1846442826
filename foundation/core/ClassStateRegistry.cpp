#include "foundation/core/ClassStateRegistry.h"

#include <map>
#include <string>
#include <utility>

namespace velmor {
namespace {

// Keyed by layer, highest first, then by name.
using Key = std::pair<StateLayer, std::string>;
struct HighestLayerFirst {
  bool operator()(const Key& a, const Key& b) const {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  }
};

// Filled while static objects are constructed, before anything can ask for a reset.
std::multimap<Key, void (*)(), HighestLayerFirst>& Resets() {
  static std::multimap<Key, void (*)(), HighestLayerFirst> resets;
  return resets;
}

}  // namespace

ClassStateReset::ClassStateReset(const char* name, StateLayer layer, void (*reset)()) {
  Resets().emplace(Key{layer, name}, reset);
}

void ResetClassWideState() {
  for (const auto& [key, reset] : Resets()) reset();
  platform::os::ResetPlatformState();
}

}  // namespace velmor
