#pragma once
// Pixel buffers and the image codecs of the stand-in: PNG (read and write, through libpng) and
// DDS (read: uncompressed 32/24/16-bit, 8-bit luminance/alpha, DXT1/DXT3/DXT5).
//
// Pixels are packed colours 0xAARRGGBB, the engine's colour packing, stored row by row from the
// top-left corner (pixel (x, y) at y * width + x).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image() = default;
  Image(int w, int h, uint32_t fill = 0)
      : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline constexpr uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
inline constexpr uint32_t AlphaOf(uint32_t c) {
  return c >> 24;
}
inline constexpr uint32_t RedOf(uint32_t c) {
  return (c >> 16) & 0xFF;
}
inline constexpr uint32_t GreenOf(uint32_t c) {
  return (c >> 8) & 0xFF;
}
inline constexpr uint32_t BlueOf(uint32_t c) {
  return c & 0xFF;
}

// Which codec a byte string looks like, judged by its leading bytes.
enum class ImageFormat { Unknown, Png, Dds };
ImageFormat DetectImageFormat(std::string_view bytes);

// Each decoder fills `out` and returns true, or leaves `out` empty, sets `error` to a one-line
// reason and returns false. None throws on malformed input.
bool DecodePng(std::string_view bytes, Image& out, std::string& error);
bool DecodeDds(std::string_view bytes, Image& out, std::string& error);
// The size the header of a PNG or DDS claims, read from the leading bytes alone (the first 32
// suffice), so that a picture can be judged before it is decoded. False when the bytes are neither
// or too short to tell; the size is not checked against the decoders' limits.
bool ReadImageSize(std::string_view bytes, int& width, int& height);

// By the detected format.
bool DecodeImage(std::string_view bytes, Image& out, std::string& error);
// The bytes of the file or source `name`, in the format its extension names (".png", ".dds", any
// case). Content of the other format is refused as not matching its extension, and another
// extension as a format the stand-in does not read. Only a name without an extension (a memory
// source made from an archive) is judged by its content, as DecodeImage.
bool DecodeImageFile(std::string_view name, std::string_view bytes, Image& out, std::string& error);

// 8-bit RGBA PNG of the image. False (with `error`) for an empty image.
bool EncodePng(const Image& image, std::string& out, std::string& error);

// Test and tool helper: an uncompressed 32-bit DDS of the image (A8R8G8B8).
std::string EncodeDdsArgb(const Image& image);

// A tangent-space normal map from the image's brightness taken as height; `amplitude` scales the
// slopes. Alpha keeps the height.
Image NormalMapFromHeight(const Image& height, float amplitude);

// Nearest-neighbour copy of `src` into the rectangle (dx, dy, dw, dh) of `dst`, clipped to `dst`.
void BlitScaled(const Image& src, Image& dst, int dx, int dy, int dw, int dh);

}  // namespace platform::gfx
