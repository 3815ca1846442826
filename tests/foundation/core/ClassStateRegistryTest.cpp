// The one reset: every registered owner runs, higher layers before the ones they stand on, after
// the owners of its layer it names and by name otherwise, and the stand-ins' own list last.

#include "foundation/core/ClassStateRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Error.h"
#include "platform/os/PlatformState.h"

namespace {

using velmor::StateLayer;
using velmor::StateResetEntry;

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

// Registered out of order on purpose: the order of definition must not matter.
const velmor::ClassStateReset kEngineB("test engine b", StateLayer::Engine,
                                       [] { Ran().push_back("engine b"); });
const velmor::ClassStateReset kFoundation("test foundation", StateLayer::Foundation,
                                          [] { Ran().push_back("foundation"); });
const platform::os::PlatformStateReset kPlatform("test platform",
                                                 [] { Ran().push_back("platform"); });
const velmor::ClassStateReset kToolkit("test toolkit", StateLayer::Toolkit,
                                       [] { Ran().push_back("toolkit"); });
const velmor::ClassStateReset kScreens("test screens", StateLayer::Screens,
                                       [] { Ran().push_back("screens"); });
const velmor::ClassStateReset kSession("test session", StateLayer::Session,
                                       [] { Ran().push_back("session"); });
// Declared to follow "test engine b", which its name would put it before.
const velmor::ClassStateReset kEngineA("test engine a", StateLayer::Engine,
                                       [] { Ran().push_back("engine a"); }, {"test engine b"});
const velmor::ClassStateReset kGame("test game", StateLayer::Game, [] { Ran().push_back("game"); });

TEST(ClassStateRegistryTest, ResetsRunFromTheHighestLayerDownAndThePlatformLast) {
  Ran().clear();
  velmor::ResetClassWideState();
  // The running game's own teardown, the screens over the game, the game over the toolkit it
  // builds its screens of, the toolkit over the engine it draws with, the bindings under all.
  EXPECT_EQ(Ran(), (std::vector<std::string>{"session", "screens", "game", "toolkit", "engine b",
                                             "engine a", "foundation", "platform"}));
  // The order the registry reports is the one it runs (the program's own owners left out).
  std::vector<std::string> reported;
  for (const std::string& name : velmor::ClassWideResetOrder()) {
    if (name.rfind("test ", 0) == 0) reported.push_back(name);
  }
  EXPECT_EQ(reported,
            (std::vector<std::string>{"test session", "test screens", "test game", "test toolkit",
                                      "test engine b", "test engine a", "test foundation"}));
  // A second reset runs every owner again: a test may reset as often as it likes.
  Ran().clear();
  velmor::ResetClassWideState();
  EXPECT_EQ(Ran().size(), 8u);
}

// The names of `entries` in the order OrderStateResets gives them.
std::vector<std::string> Ordered(const std::vector<StateResetEntry>& entries) {
  std::vector<std::string> names;
  for (std::size_t i : velmor::OrderStateResets(entries)) names.push_back(entries[i].name);
  return names;
}

struct OrderCase {
  const char* what;
  std::vector<StateResetEntry> entries;
  std::vector<std::string> order;
};

TEST(ClassStateRegistryTest, DeclaredPredecessorsComeFirstAndNamesOrderTheRest) {
  const StateLayer G = StateLayer::Game;
  const StateLayer E = StateLayer::Engine;
  const StateLayer U = StateLayer::Screens;
  const std::vector<OrderCase> cases = {
      {"nothing declared: by layer, then by name",
       {{"b", E, {}}, {"c", G, {}}, {"a", E, {}}, {"d", U, {}}},
       {"d", "c", "a", "b"}},
      {"a predecessor whose name sorts later goes first",
       {{"a", G, {"z"}}, {"m", G, {}}, {"z", G, {}}},
       {"m", "z", "a"}},
      {"a chain is followed link by link",
       {{"a", G, {"b"}}, {"b", G, {"c"}}, {"c", G, {}}, {"d", G, {}}},
       {"c", "b", "a", "d"}},
      {"several predecessors: the last of them decides",
       {{"a", G, {"x", "y"}}, {"x", G, {}}, {"y", G, {}}, {"b", G, {}}},
       {"b", "x", "y", "a"}},
      {"a waiting entry keeps its place among the rest once free",
       {{"a", G, {"b"}}, {"b", G, {}}, {"c", G, {}}},
       {"b", "a", "c"}},
      {"a name no registration has is left out",
       {{"a", G, {"not linked"}}, {"b", G, {}}},
       {"a", "b"}},
      {"a predecessor of a higher layer has run already",
       {{"a", E, {"z"}}, {"z", G, {}}, {"b", E, {}}},
       {"z", "a", "b"}},
      {"the layers stay whole around a declared order",
       {{"a", U, {"z"}}, {"z", U, {}}, {"b", G, {}}},
       {"z", "a", "b"}},
      {"every registration of a repeated name is waited for",
       {{"a", G, {"z"}}, {"z", G, {}}, {"z", G, {}}},
       {"z", "z", "a"}},
  };
  for (const OrderCase& c : cases) EXPECT_EQ(Ordered(c.entries), c.order) << c.what;
}

TEST(ClassStateRegistryTest, ADeclaredOrderThatCannotHoldIsRefusedWithItsNames) {
  const StateLayer G = StateLayer::Game;
  struct Refused {
    const char* what;
    std::vector<StateResetEntry> entries;
    std::vector<std::string> named;
    const char* free = nullptr;  // a name outside the fault, which the message leaves out
  };
  const std::vector<Refused> cases = {
      {"two that wait on each other",
       {{"a", G, {"b"}}, {"b", G, {"a"}}, {"c", G, {}}},
       {"a", "b"},
       "c"},
      {"one that waits on itself", {{"a", G, {"a"}}}, {"a"}},
      {"a circle of three", {{"a", G, {"c"}}, {"b", G, {"a"}}, {"c", G, {"b"}}}, {"a", "b", "c"}},
      {"a predecessor of a lower layer, which runs later",
       {{"a", G, {"e"}}, {"e", StateLayer::Engine, {}}},
       {"a", "e"}},
  };
  for (const Refused& c : cases) {
    try {
      velmor::OrderStateResets(c.entries);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const velmor::RuntimeError& e) {
      const std::string message = e.what();
      for (const std::string& name : c.named) {
        EXPECT_NE(message.find("\"" + name + "\""), std::string::npos) << c.what << ": " << message;
      }
      if (c.free) {
        EXPECT_EQ(message.find("\"" + std::string(c.free) + "\""), std::string::npos)
            << c.what << ": " << message;
      }
    }
  }
}

}  // namespace
