#pragma once
// The demo data for tests that run the game from it as a user does (the working folder or the
// engine's folder is the data folder). The game writes beside its data as it runs: every library
// it loads rotates its backups there, and the 3D engine's log lands there when no user folder is
// set. So these tests run from a copy of the source tree's data/, made once per test process and
// removed at its end, and the source tree stays as it is.

#include <string>

namespace velmor::test {

// The copy's folder, ending with "/".
const std::string& DemoDataCopy();

}  // namespace velmor::test
