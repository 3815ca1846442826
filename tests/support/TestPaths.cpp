/*
 * Returns the macros of ClonePaths.h through plain functions, so callers need not include that
 * header.
 */
#include "tests/support/TestPaths.h"

#include "ClonePaths.h"

namespace velmor::test {

const char* FixtureDir() {
  return VELMOR_CLONE_FIXTURE_DIR;
}
const char* CompileLevelProgram() {
  return VELMOR_CLONE_COMPILE_LEVEL;
}
const char* GameProgram() {
  return VELMOR_CLONE_GAME_PROGRAM;
}

}  // namespace velmor::test
