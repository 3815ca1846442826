// Sounds and music: decode from memory as a loaded sample would, reading every frame and tag.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::audio::detail::Decoder;
  int error = 0;
  auto decoder = Decoder::Open(platform::audio::detail::OpenMemorySource(data, size), &error);
  if (!decoder) return 0;
  (void)decoder->Comments();
  const int channels = decoder->Channels();
  if (channels <= 0 || channels > 64) return 0;
  std::vector<float> frames(static_cast<std::size_t>(channels) * 1024);
  // A header may claim any length: stop after a bounded amount, as nothing real is that long here.
  for (int blocks = 0; blocks < 256 && decoder->ReadFloat(frames.data(), 1024) > 0; ++blocks) {
  }
  (void)decoder->SeekFrame(0);
  return 0;
}
