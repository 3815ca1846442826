// Level grid files (weights, heights): exact-size little-endian arrays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/DataFiles.h"
#include "engine/files/Grid2D.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = velmor::fuzz::WriteScratchFile("fuzz.dat", data, size);
  // Sixteen four-byte cells take 64 bytes, while the 2 by 3 floats below take 24, so one input
  // cannot be the exact size for both.
  velmor::Grid2D<std::int32_t> ints(4, 4);
  (void)velmor::datafiles::LoadGrid(ints, path);
  velmor::Grid2D<float> floats(2, 3);
  (void)velmor::datafiles::LoadGrid(floats, path);
  return 0;
}
