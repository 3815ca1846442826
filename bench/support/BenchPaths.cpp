/*
 * Supplies the data folder path, as a C string, for benchmark code.
 */
#include "bench/BenchPaths.h"

#include "BenchClonePaths.h"

namespace velmor::bench {

const char* DataDir() {
  return VELMOR_CLONE_DATA_DIR;
}

}  // namespace velmor::bench
