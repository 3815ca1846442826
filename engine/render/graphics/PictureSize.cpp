/*
 * Reads at most the first 32 bytes of a picture and lets the image library find the size in them;
 * a shorter file passes on just what was read.
 */
#include "engine/render/graphics/PictureSize.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/files/DataFiles.h"
#include "platform/gfx/surfaces/Image.h"

namespace velmor::pictures {

bool ReadPictureSize(const std::string& path, int& width, int& height) {
  const std::unique_ptr<DataStream> stream = datafiles::Open(path);
  if (!stream) return false;
  char head[32];
  const std::size_t got = stream->Read(head, sizeof head);
  return platform::gfx::ReadImageSize(std::string_view(head, got), width, height);
}

}  // namespace velmor::pictures
