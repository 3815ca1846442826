/*
 * Moves the sixteen colours between a bank and a 64-byte file. Loading and saving share one table
 * of field pointers, so the order in that table is the order in the file, and shifts build the
 * bytes so that the layout does not depend on the machine.
 */
#include "foundation/win32/ColorBank.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/os/FileReplace.h"

namespace {

constexpr std::size_t kColors = 16;
constexpr std::size_t kBytes = kColors * 4;

std::array<int*, kColors> Slots(QN_CUSTOMCOLORBANK& b) {
  return {&b.Col1, &b.Col2,  &b.Col3,  &b.Col4,  &b.Col5,  &b.Col6,  &b.Col7,  &b.Col8,
          &b.Col9, &b.Col10, &b.Col11, &b.Col12, &b.Col13, &b.Col14, &b.Col15, &b.Col16};
}

}  // namespace

int LoadColorBank(QN_CUSTOMCOLORBANK& bank, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  unsigned char bytes[kBytes];
  std::size_t got = std::fread(bytes, 1, kBytes, f);
  std::fclose(f);
  // The bank is written only once all 64 bytes are in; bytes beyond them are ignored.
  if (got != kBytes) return 0;
  auto slots = Slots(bank);
  for (std::size_t i = 0; i < kColors; ++i) {
    const unsigned char* p = bytes + 4 * i;
    // Widening p[3] first keeps its top bit out of a signed shift. Bytes 01 02 03 00 give
    // 0x00030201.
    std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
    *slots[i] = static_cast<int>(v);
  }
  return 1;
}

int SaveColorBank(const QN_CUSTOMCOLORBANK& bank, const std::string& path) {
  QN_CUSTOMCOLORBANK copy = bank;
  auto slots = Slots(copy);
  unsigned char bytes[kBytes];
  for (std::size_t i = 0; i < kColors; ++i) {
    auto v = static_cast<std::uint32_t>(*slots[i]);
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  const std::string_view data(reinterpret_cast<const char*>(bytes), kBytes);
  if (!platform::os::ReplaceFile(path, data)) return 0;
  return 1;
}
