// Tracker music (MOD, XM, S3M, IT ...) from a mod's folder: open it from memory as a music stream
// would and render a bounded stretch, since a damaged pattern list may claim hours of music.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::audio::detail::Decoder;
  int error = 0;
  auto decoder =
      Decoder::OpenTracker(platform::audio::detail::OpenMemorySource(data, size), &error);
  if (!decoder) return 0;
  (void)decoder->Comments();
  (void)decoder->Frames();
  std::vector<float> frames(static_cast<std::size_t>(decoder->Channels()) * 1024);
  for (int blocks = 0; blocks < 16 && decoder->ReadFloat(frames.data(), 1024) > 0; ++blocks) {
  }
  (void)decoder->SeekFrame(44100);
  (void)decoder->ReadFloat(frames.data(), 1024);
  (void)decoder->SeekFrame(0);
  return 0;
}
