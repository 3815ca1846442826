// Textures: PNG and DDS by extension, and memory sources judged by their content. The first byte
// picks which of the three ways the rest is read. The size a header claims, read before a preview
// or an interface picture is loaded, is read from every input as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/gfx/surfaces/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr std::string_view kNames[] = {"fuzz.png", "fuzz.dds", "memory"};
  const std::string_view name = kNames[data[0] % 3];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::gfx::Image image;
  std::string error;
  (void)platform::gfx::DecodeImageFile(name, bytes, image, error);
  int width = 0, height = 0;
  (void)platform::gfx::ReadImageSize(bytes, width, height);
  return 0;
}
