/*
 * Converts between PNG or DDS bytes and packed-colour images, and derives normal maps and scaled
 * copies from images already in memory. A named source enters through DecodeImageFile, which holds
 * the extension against the content, then DecodeImage, which picks the codec by the leading bytes;
 * each codec checks its own signature again, so it can also be called directly. The decoders clear
 * the output first and move the finished picture into it last, so a failure part-way leaves it
 * empty. Nothing is kept between calls: the state of a PNG read sits in a PngRead owned by
 * DecodePng, which the libpng callbacks reach through their user pointers.
 */
#include "platform/gfx/surfaces/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/core/MemorySources.h"

namespace platform::gfx {

namespace {

// Larger images are refused rather than allocated: no texture of the game comes near this, and a
// corrupt header must not ask for gigabytes.
constexpr int kMaxDimension = 16384;

// Little-endian, with no bounds check: the caller must know that at + 3 is inside b. The uint8_t
// casts stop a signed char of 0x80 or more from spreading its sign bit over the higher bytes.
uint32_t ReadU32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
         (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}
uint16_t ReadU16(std::string_view b, size_t at) {
  return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
// Low byte first, the inverse of ReadU32: 124 goes out as 7C 00 00 00.
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// The first letter lands in the lowest byte, so the result compares equal to ReadU32 over the same
// four letters in a file.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}

// Extracts the channel under `mask` and widens it to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
  // An absent channel reads 0. The test must come first, as the loop below would never find a set
  // bit in a zero mask.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  uint32_t m = mask >> shift;
  uint32_t v = (value >> shift) & m;
  if (m == 0xFF) return v;
  // Rounds to the nearest of 255 steps: in a 5-bit channel (m = 31) the value 16 gives (4080 + 15)
  // / 31 = 132, and 31 gives 255. The product is 64-bit because a wide mask times 255 overflows 32
  // bits.
  return uint32_t((uint64_t(v) * 255 + m / 2) / m);
}

// Scales with rounding rather than shifting, so full 31 and 63 both reach 255; red 16 becomes 132
// and green 32 becomes 130.
uint32_t Expand565(uint16_t c) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return PackArgb(255, (r * 255 + 15) / 31, (g * 255 + 31) / 63, (b * 255 + 15) / 31);
}

// Weighted average per channel, truncated; wa + wb must equal div to stay within 8 bits. Channels
// 255 and 0 give 170 at 2:1 over 3, and 127 at 1:1 over 2. The result is opaque.
uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb, int div) {
  auto ch = [&](uint32_t x, uint32_t y) { return (x * wa + y * wb) / div; };
  return PackArgb(255, ch(RedOf(a), RedOf(b)), ch(GreenOf(a), GreenOf(b)),
                  ch(BlueOf(a), BlueOf(b)));
}

// One 4x4 colour block (8 bytes). DXT1 blocks with c0 <= c1 have a transparent fourth colour.
void DecodeColorBlock(std::string_view b, size_t at, bool dxt1, uint32_t out[16]) {
  uint16_t c0 = ReadU16(b, at), c1 = ReadU16(b, at + 2);
  uint32_t bits = ReadU32(b, at + 4);
  uint32_t pal[4];
  pal[0] = Expand565(c0);
  pal[1] = Expand565(c1);
  // Only DXT1 gives the order of the end colours a meaning. The other formats carry alpha in a
  // block of their own, so they use four opaque colours whatever the order.
  if (!dxt1 || c0 > c1) {
    pal[2] = Mix(pal[0], pal[1], 2, 1, 3);
    pal[3] = Mix(pal[0], pal[1], 1, 2, 3);
  } else {
    pal[2] = Mix(pal[0], pal[1], 1, 1, 2);
    pal[3] = 0;  // transparent black
  }
  // Two bits per pixel, the lowest pair for the top-left one, then row by row: a low byte of 0xE4
  // (11 10 01 00) gives the first row palette entries 0, 1, 2, 3.
  for (int i = 0; i < 16; ++i) out[i] = pal[(bits >> (2 * i)) & 3];
}

// Four bits of alpha per pixel, low nibble first. Only the top byte of px is replaced, so the
// colours must be decoded before this runs. Multiplying by 17 spreads 0-15 over 0-255: 8 becomes
// 136 and 15 becomes 255.
void DecodeExplicitAlpha(std::string_view b, size_t at, uint32_t px[16]) {
  for (int i = 0; i < 16; ++i) {
    uint32_t nibble = (uint8_t(b[at + i / 2]) >> ((i & 1) * 4)) & 0xF;
    px[i] = (px[i] & 0x00FFFFFFu) | ((nibble * 17) << 24);
  }
}

void DecodeInterpolatedAlpha(std::string_view b, size_t at, uint32_t px[16]) {
  uint32_t a0 = uint8_t(b[at]), a1 = uint8_t(b[at + 1]);
  uint32_t pal[8] = {a0, a1};
  // The order of the two end values selects the palette. With a0 = 255 and a1 = 0 there are six
  // steps between them, from 218 down to 36. With a0 = 50 and a1 = 100 there are four, 60 to 90,
  // and the last two entries are fixed at 0 and 255.
  if (a0 > a1) {
    for (int i = 1; i <= 6; ++i) pal[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (int i = 1; i <= 4; ++i) pal[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    pal[6] = 0;
    pal[7] = 255;
  }
  // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
  // into one integer before they are picked apart.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(uint8_t(b[at + 2 + i])) << (8 * i);
  for (int i = 0; i < 16; ++i) {
    uint32_t a = pal[(bits >> (3 * i)) & 7];
    px[i] = (px[i] & 0x00FFFFFFu) | (a << 24);
  }
}

// The decoder's working state lives outside the function that calls setjmp: a longjmp out of
// libpng skips destructors and leaves locals changed after setjmp indeterminate.
struct PngRead {
  // A view, not a copy: the caller's bytes must outlive the read.
  std::string_view bytes;
  size_t at = 0;
  std::vector<uint8_t> rgba;
  // Pointers into rgba, one per row; resizing rgba after they are set would leave them dangling.
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  std::string error;
};

// libpng calls this for every piece of input. The position never passes the end, so the
// subtraction cannot wrap, and png_error does not return, so the copy runs only when enough bytes
// are left.
void PngReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > r->bytes.size() - r->at) png_error(png, "unexpected end of data");
  std::memcpy(data, r->bytes.data() + r->at, length);
  r->at += length;
}

// libpng requires that an error handler does not return. The message is stored first, then the
// jump lands at the setjmp in ReadPngRgba.
void PngError(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  r->error = message;
  png_longjmp(png, 1);
}

// Warnings are dropped; without a handler libpng would print them to stderr.
void PngWarning(png_structp, png_const_charp) {}

// A deflate stream expands at most about 1032 times; a header that asks for more pixel data than
// the file could hold is refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Reads the whole image as 8-bit RGBA with explicit transforms only: no gamma is guessed, 16-bit
// samples are scaled (0x8000 reads 128) and interlaced images are put together by libpng.
bool ReadPngRgba(png_structp png, png_infop info, PngRead& r) {
  // Any libpng error below comes back here and becomes a plain false. The buffers being filled
  // belong to the caller's PngRead, so they are still destroyed normally.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &r, PngReadBytes);
  png_set_user_limits(png, kMaxDimension, kMaxDimension);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
    r.error = "PNG size out of range";
    return false;
  }
  // Bits rounded up to whole bytes, before any transform: 10 pixels of 1-bit grey take 2 bytes.
  // The extra byte per row in the test below is PNG's filter byte. At 16384 x 16384 in 8-bit RGBA
  // the file must have at least 1,040,464 bytes to pass.
  const uint64_t rowBytes =
      (uint64_t(width) * uint64_t(png_get_channels(png, info)) * uint64_t(depth) + 7) / 8;
  if (uint64_t(height) * (rowBytes + 1) > uint64_t(r.bytes.size()) * kMaxDeflateRatio) {
    r.error = "PNG data too short for its size";
    return false;
  }
  // From here the transforms bring every colour type to four 8-bit channels: palette and low-depth
  // grey are widened, tRNS transparency becomes real alpha, 16-bit samples shrink, grey is tripled
  // and a missing alpha is filled with 255.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect where alpha is present
  png_set_interlace_handling(png);
  // Applies the requested transforms to info, so the row size checked next is that of the output,
  // not of the file.
  png_read_update_info(png, info);
  // The rows are laid out width * 4 bytes apart; any other row size would make libpng write across
  // their borders.
  if (png_get_rowbytes(png, info) != size_t(width) * 4) {
    r.error = "PNG pixel format not supported";
    return false;
  }
  r.rgba.resize(size_t(width) * size_t(height) * 4);
  r.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) r.rows[y] = &r.rgba[size_t(y) * size_t(width) * 4];
  png_read_image(png, r.rows.data());
  // Reads on to the end chunk, so a file cut off after its pixel data is refused too.
  png_read_end(png, nullptr);
  r.width = width;
  r.height = height;
  return true;
}

}  // namespace

// Judges the signature only; a recognised format does not mean that the rest decodes. The length
// is tested before the comparison, so short or empty input is Unknown.
ImageFormat DetectImageFormat(std::string_view bytes) {
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return ImageFormat::Png;
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "DDS ") return ImageFormat::Dds;
  return ImageFormat::Unknown;
}

bool ReadImageSize(std::string_view bytes, int& width, int& height) {
  // PNG stores its numbers high byte first, unlike DDS, which ReadU32 covers.
  auto big = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  uint32_t w = 0, h = 0;
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
      // The first chunk is the header: its length, "IHDR", then width and height.
      if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return false;
      w = big(16);
      h = big(20);
      break;
    case ImageFormat::Dds:
      if (bytes.size() < 20) return false;
      h = ReadU32(bytes, 12);
      w = ReadU32(bytes, 16);
      break;
    default:
      return false;
  }
  // A claimed size above the int range is capped instead of turning negative: 0xFFFFFFFF reads as
  // 2147483647.
  constexpr uint32_t kLargest = 0x7FFFFFFF;
  width = int(std::min(w, kLargest));
  height = int(std::min(h, kLargest));
  return true;
}

bool DecodePng(std::string_view bytes, Image& out, std::string& error) {
  out = Image();
  if (DetectImageFormat(bytes) != ImageFormat::Png) {
    error = "unreadable PNG: not a PNG signature";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "PNG decoder could not start";
    return false;
  }
  PngRead r;
  r.bytes = bytes;
  // Gives the error handler its PngRead before any input is parsed, so that PngError has somewhere
  // to put the message.
  png_set_error_fn(png, &r, PngError, PngWarning);
  const bool ok = ReadPngRgba(png, info, r);
  // Reached on both outcomes, because the error jump ends inside ReadPngRgba, which then returns
  // normally.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    error = "unreadable PNG: " + (r.error.empty() ? std::string("damaged data") : r.error);
    return false;
  }
  Image result(int(r.width), int(r.height));
  for (size_t i = 0; i < result.pixels.size(); ++i) {
    const uint8_t* p = &r.rgba[i * 4];
    result.pixels[i] = PackArgb(p[3], p[0], p[1], p[2]);
  }
  out = std::move(result);
  return true;
}

bool EncodePng(const Image& image, std::string& out, std::string& error) {
  out.clear();
  // The buffer below is sized by the pixel count, while libpng reads width x height pixels from
  // it, so the two must agree.
  if (image.Empty() || image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    error = "empty image";
    return false;
  }
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    uint32_t c = image.pixels[i];
    rgba[i * 4 + 0] = uint8_t(RedOf(c));
    rgba[i * 4 + 1] = uint8_t(GreenOf(c));
    rgba[i * 4 + 2] = uint8_t(BlueOf(c));
    rgba[i * 4 + 3] = uint8_t(AlphaOf(c));
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(image.width);
  img.height = png_uint_32(image.height);
  img.format = PNG_FORMAT_RGBA;
  // Written once into room for the largest stream the image can give: asked for its size first,
  // the library would compress the whole image twice (half a bake's writing of its lightmap).
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
  out.resize(size);
  // size goes in as the room available and comes back as the bytes used, to which out is then cut.
  // A row stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    error = std::string("PNG encoding failed: ") + img.message;
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

bool DecodeDds(std::string_view b, Image& out, std::string& error) {
  out = Image();
  // The 4-byte tag and the 124-byte header make 128 bytes. Once this passes, the fixed-offset
  // reads below stay inside b, and b.size() - data cannot wrap.
  if (b.size() < 128 || b.substr(0, 4) != "DDS " || ReadU32(b, 4) != 124) {
    error = "not a DDS file (bad header)";
    return false;
  }
  const int height = int(ReadU32(b, 12));
  const int width = int(ReadU32(b, 16));
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
    error = "DDS size out of range";
    return false;
  }
  const uint32_t pfFlags = ReadU32(b, 80);
  const uint32_t fourcc = ReadU32(b, 84);
  const uint32_t bitCount = ReadU32(b, 88);
  const uint32_t rMask = ReadU32(b, 92), gMask = ReadU32(b, 96), bMask = ReadU32(b, 100),
                 aMask = ReadU32(b, 104);
  constexpr uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCC = 0x4, kRgb = 0x40,
                     kLuminance = 0x20000;
  const size_t data = 128;
  // Every branch checks that the pixel data is there before the image is allocated: a bare
  // header claiming 16384 x 16384 must not cost a gigabyte.

  if (pfFlags & kFourCC) {
    int kind = 0;
    // DXT2 and DXT4 share the block layout of DXT3 and DXT5 but hold colours premultiplied by
    // alpha; those colours are kept as stored.
    if (fourcc == FourCC('D', 'X', 'T', '1'))
      kind = 1;
    else if (fourcc == FourCC('D', 'X', 'T', '2') || fourcc == FourCC('D', 'X', 'T', '3'))
      kind = 3;
    else if (fourcc == FourCC('D', 'X', 'T', '4') || fourcc == FourCC('D', 'X', 'T', '5'))
      kind = 5;
    if (kind == 0) {
      error = "unsupported DDS compression";
      return false;
    }
    // Blocks are 4 x 4 and partial ones are stored whole: a 5 x 5 image has 2 x 2 blocks, 32 bytes
    // in DXT1. Data after this first level, such as smaller mip maps, is not read.
    const size_t bw = size_t(width + 3) / 4, bh = size_t(height + 3) / 4;
    const size_t blockBytes = kind == 1 ? 8 : 16;
    if (b.size() - data < bw * bh * blockBytes) {
      error = "DDS data truncated";
      return false;
    }
    Image img(width, height);
    uint32_t px[16];
    for (size_t by = 0; by < bh; ++by) {
      for (size_t bx = 0; bx < bw; ++bx) {
        size_t at = data + (by * bw + bx) * blockBytes;
        if (kind == 1) {
          DecodeColorBlock(b, at, true, px);
        } else {
          // The 16-byte block holds alpha in its first half and colour in its second. Colour is
          // decoded first because it writes whole pixels, and the alpha decoders then replace the
          // top byte.
          DecodeColorBlock(b, at + 8, false, px);
          if (kind == 3)
            DecodeExplicitAlpha(b, at, px);
          else
            DecodeInterpolatedAlpha(b, at, px);
        }
        // Drops the padding beyond the right and bottom edges: at width 5 the second block gives
        // only its first column.
        for (int i = 0; i < 16; ++i) {
          int x = int(bx * 4) + i % 4, y = int(by * 4) + i / 4;
          if (x < width && y < height) img.At(x, y) = px[i];
        }
      }
    }
    out = std::move(img);
    return true;
  }

  if (!(pfFlags & (kRgb | kLuminance | kAlphaOnly)) ||
      (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
    error = "unsupported DDS pixel format";
    return false;
  }
  const size_t bpp = bitCount / 8;
  const size_t pitch = size_t(width) * bpp;
  if (b.size() - data < pitch * size_t(height)) {
    error = "DDS data truncated";
    return false;
  }
  Image img(width, height);
  // Alpha counts only with both a mask and a flag; otherwise the pixel is opaque, so an unused
  // fourth byte of zeros does not make the picture invisible.
  const bool hasAlpha = aMask != 0 && (pfFlags & (kAlphaPixels | kAlphaOnly));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t at = data + size_t(y) * pitch + size_t(x) * bpp;
      uint32_t v = 0;
      // Joins the bytes low first to match the masks: 33 22 11 FF becomes 0xFF112233, from which a
      // red mask of 0x00FF0000 takes 0x11.
      for (size_t k = 0; k < bpp; ++k) v |= uint32_t(uint8_t(b[at + k])) << (8 * k);
      uint32_t a = hasAlpha ? Channel(v, aMask) : 255;
      uint32_t r, g, bl;
      // Luminance sits under the red mask and is copied to all three channels. An alpha-only file
      // ends in the last branch, black with its alpha.
      if (pfFlags & kLuminance) {
        r = g = bl = Channel(v, rMask);
      } else if (pfFlags & kRgb) {
        r = Channel(v, rMask);
        g = Channel(v, gMask);
        bl = Channel(v, bMask);
      } else {
        r = g = bl = 0;
      }
      img.At(x, y) = PackArgb(a, r, g, bl);
    }
  }
  out = std::move(img);
  return true;
}

bool DecodeImage(std::string_view bytes, Image& out, std::string& error) {
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
      return DecodePng(bytes, out, error);
    case ImageFormat::Dds:
      return DecodeDds(bytes, out, error);
    case ImageFormat::Unknown:
      break;
  }
  out = Image();
  error = bytes.empty() ? "empty image data" : "unknown image format";
  return false;
}

bool DecodeImageFile(std::string_view name, std::string_view bytes, Image& out,
                     std::string& error) {
  const std::string ext = FileExtension(name);
  if (ext.empty()) return DecodeImage(bytes, out, error);
  ImageFormat expected = ext == "png"   ? ImageFormat::Png
                         : ext == "dds" ? ImageFormat::Dds
                                        : ImageFormat::Unknown;
  out = Image();
  if (expected == ImageFormat::Unknown) {
    error = "unsupported image format \"." + ext + "\"";
    return false;
  }
  // Bytes without a known signature are no mismatch; they go on to DecodeImage, which reports them
  // as empty or unknown.
  ImageFormat found = DetectImageFormat(bytes);
  if (found != ImageFormat::Unknown && found != expected) {
    error = std::string("content does not match its extension: ") +
            (found == ImageFormat::Png ? "PNG" : "DDS") + " data in a \"." + ext + "\" file";
    return false;
  }
  return DecodeImage(bytes, out, error);
}

std::string EncodeDdsArgb(const Image& image) {
  std::string s = "DDS ";
  PutU32(s, 124);
  PutU32(s, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  PutU32(s, uint32_t(image.height));
  PutU32(s, uint32_t(image.width));
  PutU32(s, uint32_t(image.width) * 4);
  PutU32(s, 0);  // depth
  PutU32(s, 0);  // mip maps
  // Eleven reserved words bring the pixel format to offset 76, and so its flags to 80, where
  // DecodeDds reads them. The order of these writes is the file layout.
  for (int i = 0; i < 11; ++i) PutU32(s, 0);
  PutU32(s, 32);
  PutU32(s, 0x40 | 0x1);  // RGB with alpha
  PutU32(s, 0);
  PutU32(s, 32);
  PutU32(s, 0x00FF0000);
  PutU32(s, 0x0000FF00);
  PutU32(s, 0x000000FF);
  PutU32(s, 0xFF000000);
  PutU32(s, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) PutU32(s, 0);
  // Packed colours match the masks above, so they go out unchanged and DecodeDds reads back the
  // same values.
  for (uint32_t c : image.pixels) PutU32(s, c);
  return s;
}

Image NormalMapFromHeight(const Image& src, float amplitude) {
  Image out(src.width, src.height);
  auto h = [&](int x, int y) {
    // Wraps at the edges so that a tiling texture gets a seamless map: at width 4, x = -1 reads
    // column 3 and x = 4 reads column 0.
    x = (x + src.width) % src.width;
    y = (y + src.height) % src.height;
    uint32_t c = src.At(x, y);
    return float(RedOf(c) + GreenOf(c) + BlueOf(c)) / (3.0f * 255.0f);
  };
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      float dx = (h(x + 1, y) - h(x - 1, y)) * amplitude * 0.5f;
      float dy = (h(x, y + 1) - h(x, y - 1)) * amplitude * 0.5f;
      float len = std::sqrt(dx * dx + dy * dy + 1.0f);
      // Maps -1..1 to 0..255. Flat ground has the normal (0, 0, 1), which is stored as 128, 128,
      // 255.
      auto enc = [](float v) { return uint32_t(std::lround((v * 0.5f + 0.5f) * 255.0f)); };
      out.At(x, y) = PackArgb(uint32_t(std::lround(h(x, y) * 255.0f)), enc(-dx / len),
                              enc(-dy / len), enc(1.0f / len));
    }
  }
  return out;
}

void BlitScaled(const Image& src, Image& dst, int dx, int dy, int dw, int dh) {
  if (src.Empty() || dst.Empty() || dw <= 0 || dh <= 0) return;
  int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
  int x1 = std::min(dx + dw, dst.width), y1 = std::min(dy + dh, dst.height);
  for (int y = y0; y < y1; ++y) {
    // Measured from the unclipped corner, so clipping cuts the picture without shifting it: 4
    // source pixels over dw = 8 at dx = -2 start with source column 2 * 4 / 8 = 1. The product is
    // 64-bit to avoid overflow. Pixels are replaced, alpha included, not blended.
    int sy = int((int64_t(y - dy) * src.height) / dh);
    for (int x = x0; x < x1; ++x) {
      int sx = int((int64_t(x - dx) * src.width) / dw);
      dst.At(x, y) = src.At(sx, sy);
    }
  }
}

}  // namespace platform::gfx
