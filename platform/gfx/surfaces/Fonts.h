#pragma once
// Fonts of the stand-in. A bitmap (texture) font keeps its glyph table: for each character code,
// the glyph's rectangle in pixels of the font texture. Text is measured from that table, so
// layout and wrapping see real widths. Fonts made from an installed typeface get a synthetic
// table of printable ASCII whose cells follow the requested size, unless a typeface rasteriser is
// installed (a real renderer installs one): then the glyphs are drawn from the face into an atlas
// texture and the table holds their real advances.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gfx/core/IndexedStore.h"

namespace platform::gfx {

struct Glyph {
  bool present = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Font {
  enum Kind { Normal, Texture } kind = Texture;
  std::string name;
  std::string face;
  int texture = 0;
  int size = 0;
  int flags = 0;
  std::array<Glyph, 256> glyphs{};
  int glyphCount = 0;
  float lineHeight = 0;
};

// Fills a typeface font's glyph table, line height and atlas texture from the installed face
// named by font.face (size, flags already set); false leaves the synthetic cells.
using TypefaceRasterizer = std::function<bool(Font& font)>;

class FontStore {
 public:
  static FontStore& Instance();
  void Reset() { fonts_.Reset(); }

  // Null goes back to synthetic cells.
  void SetTypefaceRasterizer(TypefaceRasterizer rasterizer) { rasterizer_ = std::move(rasterizer); }

  // A font from a typeface: synthetic cells of 0.6 x size by size pixels for codes 32 to 126.
  int CreateFromTypeface(Font::Kind kind, const std::string& face, const std::string& name,
                         int size, int flags);
  // A bitmap font from `count` packed 20-byte glyph records, at most 256 read. Each record is,
  // little-endian and without padding:
  //   bytes 0-3    int32    the character code (0-255; other codes are skipped)
  //   bytes 4-7    float32  x1 \  the glyph's cell in pixels of the font texture, (x1, y1) its
  //   bytes 8-11   float32  y1  | top-left corner and (x2, y2) the corner after its bottom-right
  //   bytes 12-15  float32  x2  | pixel; the cell is the advance wide and the line high, so text
  //   bytes 16-19  float32  y2 /  is laid out cell after cell and measured the same way
  // A later record for a code replaces an earlier one; a record with a coordinate that is not a
  // finite number within +-65536 is skipped. The line height is the tallest cell.
  int CreateCustom(const std::string& name, int texture, int count, const void* records);
  Font* Get(int font) { return fonts_.Get(font); }
  int FindByName(Font::Kind kind, const std::string& name) const;
  void Delete(int font) { fonts_.Remove(font); }
  void DeleteAll() { fonts_.Clear(); }

  // Width of the widest line and the height of all lines ("\n" starts a new line), in pixels.
  // An unknown font measures 0 x 0; characters without a glyph take no room.
  static void Measure(const Font& font, std::string_view text, float& width, float& height);

 private:
  IndexedStore<Font> fonts_;
  TypefaceRasterizer rasterizer_;
};

}  // namespace platform::gfx
