#pragma once
// Text drawing of the engine with typeface fonts (NormalFont...) and bitmap texture fonts
// (TextureFont...). Fonts are Int indices (0: none). A bitmap font keeps its glyph table, so text
// is measured from the real glyph widths. Drawing calls are recorded in the frame's draw log of the
// stand-in.

#include <memory>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVScreen2DText : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVScreen2DText"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVScreen2DText> create();
  int NormalFont_Create(const std::string& typeface, const std::string& name, int size,
                        int bold = 0, int underline = 0, int italic = 0);
  int NormalFont_DrawText(const std::string& text, float x, float y, int color, int font);
  int TextureFont_Create(const std::string& typeface, const std::string& name, int size,
                         int bold = 0, int underline = 0, int italic = 0, int antialias = 0);
  // Width of the widest line and height of all lines, in pixels at scale 1.
  int TextureFont_GetTextSize(const std::string& text, int font, float& width, float& height);
  int TextureFont_DrawBillboardText(const std::string& text, float x, float y, float z, int color,
                                    int font, float scale = 1.0f);
  int TextureFont_DrawText(const std::string& text, float x, float y, int color, int font);
  int TextureFont_DrawTextEx(const std::string& text, const cTV_3DMATRIX& matrix, int color,
                             int font);
  int TextureFont_DrawTextScaled(const std::string& text, float x, float y, int color, float scaleX,
                                 float scaleY, int font);
  int TextureFont_GetTexture(int font);
  // `records` holds `count` packed 20-byte glyphs (code, x1, y1, x2, y2 in pixels of the texture;
  // the layout is platform::gfx::FontStore::CreateCustom's); at most 256 are read.
  int TextureFont_CreateCustom(const std::string& name, int texture, int count,
                               const void* records);
  int Font_DeleteAll();
  int Font_Delete(int font);
  int Action_BeginText(int flags = 0);
  int Action_EndText();
  int NormalFont_GetFontByName(const std::string& name);
  int TextureFont_GetFontByName(const std::string& name);
  // The font's glyphs in code order; `count` is their number (at most 256).
  int TextureFont_GetFontData(int font, int& count, std::vector<cTV_TEXTUREFONT_CHAR>& glyphs);
  int NormalFont_GetTextSize(const std::string& text, int font, float& width, float& height);
};
