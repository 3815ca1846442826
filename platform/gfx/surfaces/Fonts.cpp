/*
 * Builds fonts as tables of glyph boxes, looked up by character byte, and measures text from them.
 * A typeface font goes first to the rasterizer, if one is set, and otherwise gets a plain grid of
 * equal cells; a custom font takes its boxes from packed records. Both kinds end up in one shared
 * store, and its index is returned.
 */
#include "platform/gfx/surfaces/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace platform::gfx {

namespace {
constexpr float kMaxGlyphCoordinate = 65536.0f;
}  // namespace

FontStore& FontStore::Instance() {
  static FontStore store;
  return store;
}

int FontStore::CreateFromTypeface(Font::Kind kind, const std::string& face, const std::string& name,
                                  int size, int flags) {
  Font f;
  f.kind = kind;
  f.face = face;
  f.name = name;
  f.size = size > 0 ? size : 12;
  f.flags = flags;
  if (rasterizer_) {
    // The rasterizer works on a copy, so a failed attempt leaves f untouched for the grid below.
    Font real = f;
    if (rasterizer_(real)) return fonts_.Add(std::move(real));
  }
  const float cellW = std::round(float(f.size) * 0.6f), cellH = float(f.size);
  const int perRow = 16;
  for (int code = 32; code <= 126; ++code) {
    // At size 20 the cells are 12 by 20; code 65 is cell 33, column 1 of row 2, so its box starts
    // at (12, 40).
    int cell = code - 32;
    Glyph& g = f.glyphs[size_t(code)];
    g.present = true;
    g.x1 = float(cell % perRow) * cellW;
    g.y1 = float(cell / perRow) * cellH;
    g.x2 = g.x1 + cellW;
    g.y2 = g.y1 + cellH;
    ++f.glyphCount;
  }
  f.lineHeight = cellH;
  return fonts_.Add(std::move(f));
}

int FontStore::CreateCustom(const std::string& name, int texture, int count, const void* records) {
  Font f;
  f.kind = Font::Texture;
  f.name = name;
  f.texture = texture;
  count = std::clamp(count, 0, 256);
  const auto* bytes = static_cast<const unsigned char*>(records);
  for (int k = 0; k < count && bytes; ++k) {
    int32_t code;
    float box[4];
    // A record is 20 bytes, a 32-bit code and then x1, y1, x2, y2; memcpy lets the buffer have any
    // alignment.
    std::memcpy(&code, bytes + k * 20, 4);
    std::memcpy(box, bytes + k * 20 + 4, 16);
    if (code < 0 || code > 255) continue;
    // Glyph files come from outside: a cell that is no pixel rectangle of any texture is skipped,
    // so sizes and layout stay finite numbers.
    if (!std::all_of(std::begin(box), std::end(box), [](float v) {
          return std::isfinite(v) && std::fabs(v) <= kMaxGlyphCoordinate;
        })) {
      continue;
    }
    Glyph& g = f.glyphs[size_t(code)];
    // A repeated code replaces the earlier box but counts once.
    if (!g.present) ++f.glyphCount;
    g = Glyph{true, box[0], box[1], box[2], box[3]};
    f.lineHeight = std::max(f.lineHeight, box[3] - box[1]);
  }
  f.size = int(f.lineHeight);
  return fonts_.Add(std::move(f));
}

int FontStore::FindByName(Font::Kind kind, const std::string& name) const {
  for (const auto& [index, f] : fonts_.Items())
    if (f.kind == kind && f.name == name) return index;
  return 0;
}

void FontStore::Measure(const Font& font, std::string_view text, float& width, float& height) {
  width = 0;
  height = 0;
  if (text.empty()) return;
  float line = 0;
  int lines = 1;
  for (unsigned char c : text) {
    if (c == '\n') {
      width = std::max(width, line);
      line = 0;
      ++lines;
      continue;
    }
    const Glyph& g = font.glyphs[c];
    if (g.present) line += g.x2 - g.x1;
  }
  // No newline closes the last line, so its width is taken here. With 12 by 20 cells, "AB\nC"
  // measures 24 by 40.
  width = std::max(width, line);
  height = font.lineHeight * float(lines);
}

}  // namespace platform::gfx
