#pragma once
// Where this clone's demo data is. The path is compiled into one file (support/BenchPaths.cpp,
// from a header the build writes) rather than into every benchmark: the compiler cache hashes what
// each compile reads, and the clone's own path in every benchmark would make each of them a miss in
// another clone of the tree (CI's).

namespace velmor::bench {

// The tree's data folder.
const char* DataDir();

}  // namespace velmor::bench

#define VELMOR_DATA_DIR (::velmor::bench::DataDir())
