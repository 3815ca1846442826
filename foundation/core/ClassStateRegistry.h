#pragma once
// Class-wide state (statics, singletons, module state) lives as long as the process, so a test
// that runs after another in the same process would see what the other left behind, and the
// process's own exit would destroy it in an order C++ does not define. Each owner registers here,
// beside its state, how to put that state back as the process found it, and one call resets it
// all: tests start from a fresh process without knowing every owner, and the game's shutdown
// takes everything down in a known order before the process ends.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/os/PlatformState.h"

namespace velmor {

// The layers of the resets, named for what they take down; resets run from the highest layer down.
// A reset's layer follows from what its state refers to, not from the library it sits in: each
// layer lets go of its state while the state of the layers below, which it uses or is listed in, is
// still there. After the lowest layer the stand-ins' own state goes
// (platform::os::ResetPlatformState).
enum class StateLayer {
  // The bindings under the engine: the settings files, the debug log (which records the teardown
  // to its end) and the window module.
  Foundation = 1,
  // The engine's own caches, devices and effects, which everything above draws and plays with.
  Engine = 2,
  // The toolkit's gadgets, interfaces, fonts and input: after the game that builds its screens of
  // them, before the engine whose textures they draw.
  Toolkit = 3,
  // The game's libraries, rules, scripts, settings and the game object's own values.
  Game = 4,
  // What refers into the game and the toolkit without being part of either: the game's screens,
  // overlays and messages, and the objects scripts hold by handle.
  Screens = 5,
  // The running game's own teardown, in its order (VelmorGame's list): the world it opened, the
  // developer's tabs and preferences, the loaders and the graphics engine's shutdown. First, while
  // every screen, list and cache those steps touch is still there.
  Session = 6,
};

// Registers `reset` under `name` in `layer` for the rest of the run. Define one at namespace scope
// in the .cpp that holds the state: it is linked in exactly when the state is (a header-only class
// registers from a .cpp of its own whose definitions its users need). Within a layer a reset runs
// after the resets of that layer that `after` names (a name no registration of this program has is
// left out: the program does not link that state), and otherwise in name order.
class ClassStateReset {
 public:
  ClassStateReset(const char* name, StateLayer layer, void (*reset)(),
                  std::initializer_list<const char*> after = {});
  ClassStateReset(const ClassStateReset&) = delete;
  ClassStateReset& operator=(const ClassStateReset&) = delete;
};

// What the order of the resets is worked out from: one registration, without its function.
struct StateResetEntry {
  std::string name;
  StateLayer layer = StateLayer::Foundation;
  std::vector<std::string> after;
};

// The indexes of `entries` in the order they run: the highest layer first; within a layer each
// entry after those it names, otherwise in name order. Throws velmor::RuntimeError when the names
// go round in a circle, or when an entry names one of a lower layer, which always runs later.
std::vector<std::size_t> OrderStateResets(const std::vector<StateResetEntry>& entries);

// The names of the registered resets, in the order ResetClassWideState runs them.
std::vector<std::string> ClassWideResetOrder();

// Every registered reset in that order, then the stand-ins' own.
void ResetClassWideState();

}  // namespace velmor
