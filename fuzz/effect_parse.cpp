// Shader effect files: techniques, passes and parameters with their initial values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/surfaces/Shaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  platform::gfx::Effect effect;
  (void)platform::gfx::ParseEffect(source, effect);
  return 0;
}
