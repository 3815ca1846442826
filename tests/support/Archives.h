#pragma once
// Archives made for tests: .pak files of (entry name, content) pairs written through the archive
// writer, and ZIP files built byte by byte (stored entries) for archives the writer would never
// make: data descriptors, wrong CRCs, unsafe names.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/zipengine/ZipEngine.h"

namespace velmor::test {

using PakEntries = std::vector<std::pair<std::string, std::string>>;

// Writes the entries, in order, into a new archive at `path`, making its folders; every step is
// checked.
inline void WritePak(const std::string& path, const PakEntries& entries,
                     const std::string& password = "", const std::string& comment = "") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ZipWriter writer;
  EXPECT_EQ(writer.OpenZip(path, 0), 1) << path;
  for (const auto& [name, content] : entries) {
    ZipRamStream stream(std::vector<std::uint8_t>(content.begin(), content.end()));
    EXPECT_EQ(writer.AddStream(&stream, name, password), 1) << name;
  }
  EXPECT_EQ(writer.CloseZip(comment), 1) << path;
}

struct RawZipEntry {
  std::string name;
  std::string data;
  bool descriptor = false;  // sizes and CRC after the data (general-purpose flag bit 3)
  bool wrongCrc = false;    // a CRC that does not match the data, in both headers
};

inline void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

inline std::string BuildStoredZip(const std::vector<RawZipEntry>& entries) {
  std::string out, central;
  for (const RawZipEntry& e : entries) {
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    if (e.wrongCrc) crc ^= 0x5A5A5A5Au;
    const std::uint32_t size = static_cast<std::uint32_t>(e.data.size());
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t flag = e.descriptor ? 8 : 0;
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, flag);
    Put16(out, 0);  // stored
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, e.descriptor ? 0 : crc);
    Put32(out, e.descriptor ? 0 : size);
    Put32(out, e.descriptor ? 0 : size);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += e.data;
    if (e.descriptor) {
      Put32(out, 0x08074b50);
      Put32(out, crc);
      Put32(out, size);
      Put32(out, size);
    }
    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, flag);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, offset);
    central += e.name;
  }
  const std::uint32_t centralAt = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);
  return out;
}

}  // namespace velmor::test
