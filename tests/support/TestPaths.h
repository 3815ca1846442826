#pragma once
// Where this clone's test fixtures and this build's level compiler are. The paths are compiled into
// one file of the test support (TestPaths.cpp, from a header the build writes) rather than into
// every test that uses them: the compiler cache hashes what each compile reads, and the clone's
// own path in those tests would make each of them a miss in another clone of the tree (CI's).

namespace velmor::test {

// The tree's tests/fixtures folder.
const char* FixtureDir();
// The build's level compiler (tools/velmor_compile_level); the programs that run it build it first.
const char* CompileLevelProgram();
// The build's game program (velmor_app); the programs that run it build it first.
const char* GameProgram();

}  // namespace velmor::test

#define VELMOR_FIXTURE_DIR (::velmor::test::FixtureDir())
#define VELMOR_COMPILE_LEVEL (::velmor::test::CompileLevelProgram())
#define VELMOR_GAME_PROGRAM (::velmor::test::GameProgram())
