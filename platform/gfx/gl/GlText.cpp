/*
 * Turns a font description into a texture atlas of white glyphs plus the rectangle of each glyph
 * in it. The requested face name and style are matched against font files installed on the system,
 * and FreeType renders the file that is found. Character codes 32 to 255 are walked twice, first
 * to measure and size the grid, then to draw. The finished atlas goes into the shared texture
 * store, and the font keeps its handle.
 */
#include "platform/gfx/gl/GlText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"

namespace platform::gfx {

namespace {

constexpr int kFirstCode = 32, kLastCode = 255, kPerRow = 16;

// Reduces names to lower-case letters and digits so spelling differences vanish: "DejaVu Sans" and
// the file stem "DejaVuSans" both become "dejavusans". The unsigned char matters, as std::isalnum
// is undefined for negative values.
std::string Squashed(const std::string& s) {
  std::string out;
  for (unsigned char c : s)
    if (std::isalnum(c)) out += char(std::tolower(c));
  return out;
}

const char* const kFontFolders[] = {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype",
                                    "/usr/share/fonts", "/usr/local/share/fonts"};

// The style suffix the installed files use: "", "bold", "oblique", "boldoblique".
std::string StyleSuffix(bool bold, bool italic) {
  return std::string(bold ? "bold" : "") + (italic ? "oblique" : "");
}

// Returns the first match in folder order, or an empty string. The error_code overloads keep an
// unreadable folder from throwing; an error just ends the walk of that folder.
std::string FindInFolders(const std::string& wanted) {
  std::error_code ec;
  for (const char* folder : kFontFolders) {
    if (!std::filesystem::is_directory(folder, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      std::string ext = Squashed(p.extension().string());
      if (ext != "ttf" && ext != "otf") continue;
      std::string stem = Squashed(p.stem().string());
      if (stem == wanted || stem == wanted + "italic") return p.string();
    }
  }
  return {};
}

struct FreeTypeLibrary {
  FT_Library lib = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~FreeTypeLibrary() {
    if (lib) FT_Done_FreeType(lib);
  }
  // A copy would release the same library handle twice.
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

FT_Library Library() {
  static FreeTypeLibrary library;  // one for the process
  return library.lib;
}

}  // namespace

// Falls back in steps: face with style, face alone, then DejaVu Sans with and without the style.
// The result is empty only when all of these miss.
std::string FindTypefaceFile(const std::string& face, bool bold, bool italic) {
  std::string style = StyleSuffix(bold, italic);
  std::string wanted = Squashed(face);
  if (!wanted.empty()) {
    if (std::string f = FindInFolders(wanted + style); !f.empty()) return f;
    if (std::string f = FindInFolders(wanted); !f.empty()) return f;
  }
  if (std::string f = FindInFolders("dejavusans" + style); !f.empty()) return f;
  return FindInFolders("dejavusans");
}

bool RasterizeTypeface(Font& font) {
  FT_Library lib = Library();
  if (!lib) return false;
  std::string file = FindTypefaceFile(font.face, (font.flags & 1) != 0, (font.flags & 4) != 0);
  FT_Face face = nullptr;
  if (file.empty() || FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
    LogEngineError("Text: no installed typeface for '" + font.face + "'");
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(font.size, 1)));
  // FreeType metrics are in 1/64 pixel. Rounding outwards keeps whole rows: 950 and -240 give 15
  // and -4, so a line height of 19.
  const int ascender = int(std::ceil(double(face->size->metrics.ascender) / 64.0));
  const int descender = int(std::floor(double(face->size->metrics.descender) / 64.0));
  const int lineHeight = std::max(ascender - descender, 1);

  // Pass 1: advances, to lay out the atlas rows.
  std::vector<int> advance(kLastCode + 1, 0);
  int cellW = 1;
  // Codes the typeface lacks keep an advance of 0.
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
    advance[size_t(code)] = int(std::lround(double(face->glyph->advance.x) / 64.0));
    cellW = std::max(cellW, advance[size_t(code)]);
  }
  // Each glyph gets a cell one pixel wider than the widest advance so neighbours never bleed.
  const int cellStride = cellW + 1, rowStride = lineHeight + 1;
  const int rows = (kLastCode - kFirstCode + 1 + kPerRow - 1) / kPerRow;
  Texture atlas;
  atlas.name = "Font:" + font.name;
  atlas.image = Image(kPerRow * cellStride, rows * rowStride, 0x00FFFFFFu);

  font.glyphCount = 0;
  font.glyphs = {};
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    if (index == 0 && code != ' ') continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
    const int cell = code - kFirstCode;
    // Code 65 is cell 33, which lands in column 1 of row 2.
    const int cx = (cell % kPerRow) * cellStride, cy = (cell / kPerRow) * rowStride;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // bitmap_top counts upwards from the baseline, so subtracting it from the ascender gives the
    // row below the cell's top.
    const int left = face->glyph->bitmap_left, top = ascender - face->glyph->bitmap_top;
    for (int y = 0; y < int(bm.rows); ++y)
      for (int x = 0; x < int(bm.width); ++x) {
        int px = left + x, py = top + y;
        // Ink overhanging the advance or the line is cut off, so it cannot reach another cell.
        if (px < 0 || py < 0 || px >= advance[size_t(code)] || py >= lineHeight) continue;
        uint32_t coverage = bm.buffer[y * bm.pitch + x];
        // Coverage goes into alpha over constant white, so half coverage of 128 becomes
        // 0x80FFFFFF.
        atlas.image.At(cx + px, cy + py) = (coverage << 24) | 0x00FFFFFFu;
      }
    Glyph& g = font.glyphs[size_t(code)];
    g = Glyph{true, float(cx), float(cy), float(cx + advance[size_t(code)]),
              float(cy + lineHeight)};
    ++font.glyphCount;
  }
  FT_Done_Face(face);
  font.lineHeight = float(lineHeight);
  font.texture = TextureStore::Instance().Add(std::move(atlas));
  return font.texture != 0;
}

}  // namespace platform::gfx
