#pragma once
// A PNG that claims a huge picture but is small to make and to store: one-bit grey pixels, all
// black, so a 16384 x 16384 one is 33 MB of rows before compression and a few tens of KB on disk,
// while a reader that decodes it whole takes a gigabyte of pixels.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::test {

inline std::string UniformPng(int width, int height) {
  auto put32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
  };
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto chunk = [&](std::string_view type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    png += body;
    put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  };
  std::string header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header +=
      std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  chunk("IHDR", header);
  // Each row: the filter byte, then the packed bits; all zero.
  const std::vector<Bytef> rows(static_cast<std::size_t>(height) *
                                (1 + (static_cast<std::size_t>(width) + 7) / 8));
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, rows.data(), rows.size(), 9);
  packed.resize(size);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return png;
}

}  // namespace velmor::test
