/*
 * Converts text between UTF-8 and the engine's one-byte characters. Codes up to 255 survive the
 * round trip; higher ones lose their upper bits.
 */
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"

#include <cstdint>

namespace tvsurf {

std::string ToEngineText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // ASCII, stray continuation bytes and a sequence cut off by the end of the text go through
    // singly.
    if (extra == 0 || i + size_t(extra) >= text.size()) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    // The mask keeps the lead byte's 5, 4 or 3 payload bits. C3 A9 gives 3, then 3 * 64 + 0x29 =
    // E9.
    uint32_t code = c & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    out.push_back(char(code & 0xFF));
    i += size_t(extra) + 1;
  }
  return out;
}

std::string FromEngineText(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace tvsurf
