#pragma once
// Typeface fonts drawn with FreeType from the installed faces into glyph atlases.

#include <string>

#include "platform/gfx/surfaces/Fonts.h"

namespace platform::gfx {

// The font file for a face name ("DejaVu Sans", "Arial", ...) and the bold / italic flags: an
// installed file whose name matches the face, else the default face (DejaVu Sans). Empty when no
// face is installed at all.
std::string FindTypefaceFile(const std::string& face, bool bold, bool italic);

// Rasterises codes 32 to 255 of the face at font.size pixels into a new atlas texture (white, the
// coverage in alpha). Each glyph's cell is its advance wide and the line high, the ink placed at
// its bearing on a common baseline, so measuring and drawing a text line up with the ink.
bool RasterizeTypeface(Font& font);

}  // namespace platform::gfx
