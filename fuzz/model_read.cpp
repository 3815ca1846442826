// Meshes and actors: DirectX text/binary, glTF binary, or judged by content (first byte picks).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/geometry/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr platform::gfx::ModelFormat kFormats[] = {
      platform::gfx::ModelFormat::kX, platform::gfx::ModelFormat::kGlb,
      platform::gfx::ModelFormat::kFromContent};
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::gfx::ModelData model;
  std::string error;
  (void)platform::gfx::ReadModel(bytes, kFormats[data[0] % 3], model, error);
  return 0;
}
