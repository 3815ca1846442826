// The one reset: every registered owner runs, higher layers before the ones they stand on, by name
// within a layer, and the stand-ins' own list last.

#include "foundation/core/ClassStateRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/PlatformState.h"

namespace {

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

// Registered out of order on purpose: the order of definition must not matter.
const velmor::ClassStateReset kEngineB("test engine b", velmor::StateLayer::Engine,
                                       [] { Ran().push_back("engine b"); });
const velmor::ClassStateReset kFoundation("test foundation", velmor::StateLayer::Foundation,
                                          [] { Ran().push_back("foundation"); });
const platform::os::PlatformStateReset kPlatform("test platform",
                                                 [] { Ran().push_back("platform"); });
const velmor::ClassStateReset kGui("test gui", velmor::StateLayer::Gui,
                                   [] { Ran().push_back("gui"); });
const velmor::ClassStateReset kEngineA("test engine a", velmor::StateLayer::Engine,
                                       [] { Ran().push_back("engine a"); });
const velmor::ClassStateReset kGame("test game", velmor::StateLayer::Game,
                                    [] { Ran().push_back("game"); });

TEST(ClassStateRegistryTest, ResetsRunFromTheHighestLayerDownAndThePlatformLast) {
  Ran().clear();
  velmor::ResetClassWideState();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"gui", "game", "engine a", "engine b", "foundation",
                                             "platform"}));
  // A second reset runs every owner again: a test may reset as often as it likes.
  Ran().clear();
  velmor::ResetClassWideState();
  EXPECT_EQ(Ran().size(), 6u);
}

}  // namespace
