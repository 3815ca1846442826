// Mesh and actor files (".tvm", ".tva": glTF binary) on their own, so that every input reaches
// the glTF reader. A model that reads must also survive a save and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/geometry/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::gfx::ModelData model;
  std::string error;
  if (!platform::gfx::ReadModel(bytes, platform::gfx::ModelFormat::kGlb, model, error)) return 0;
  std::string saved;
  platform::gfx::ModelData back;
  if (!platform::gfx::WriteModel(model, saved, error) ||
      !platform::gfx::ReadModel(saved, platform::gfx::ModelFormat::kGlb, back, error) ||
      back.bones.size() != model.bones.size() ||
      back.geometry.TriangleCount() != model.geometry.TriangleCount())
    std::abort();
  return 0;
}
