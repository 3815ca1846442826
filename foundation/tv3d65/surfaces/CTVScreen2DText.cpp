/*
 * Manages fonts, measures text and records text drawing. Fonts live in a shared store and are
 * addressed by index, so an index made through one wrapper object also works through another.
 * Strings are converted to the engine's text form before they reach the store, the measuring code
 * or the draw log. Drawing methods only log their call and do not check the font index, whereas
 * measuring and glyph queries look the font up and give empty results when it is missing.
 */
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"

#include <algorithm>

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Fonts.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;
using tvsurf::ToEngineText;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Screen2DText;

gfx::DrawArg A(int v) {
  return gfx::DrawArg::I(v);
}
gfx::DrawArg A(float v) {
  return gfx::DrawArg::F(v);
}
// Converts the text itself, so callers of Log pass the original string; converting it beforehand
// would apply the conversion twice.
gfx::DrawArg A(const std::string& s) {
  return gfx::DrawArg::T(ToEngineText(s));
}

// Takes text, int and float arguments in any mix and logs them in call order.
template <class... Ts>
void Log(const char* call, Ts... args) {
  gfx::DrawLog::Instance().Record(call, {A(args)...});
}

gfx::FontStore& Fonts() {
  return gfx::FontStore::Instance();
}

// Measures only when the font exists and is of the requested kind; otherwise both sizes stay 0.
// The text gets the same conversion as in the log, so the size belongs to the characters that are
// drawn.
int Measure(gfx::Font::Kind kind, const std::string& text, int font, float& width, float& height) {
  width = height = 0;
  const gfx::Font* f = Fonts().Get(font);
  if (f && f->kind == kind) gfx::FontStore::Measure(*f, ToEngineText(text), width, height);
  return 0;
}
}  // namespace

// Leaves the enclosing method when the handle is dead. Methods that must give defined outputs even
// then set them before this check.
#define TEXT_OR_RETURN(result) \
  if (!Alive(kKind, WrapperHandle)) return result

int CTVScreen2DText::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVScreen2DText> CTVScreen2DText::create() {
  gfx::RenderTargets::Instance();  // the back buffer follows the engine from now on
  return tvsurf::MakeOwned<CTVScreen2DText>(gfx::CreateCarried(kKind));
}

// The style is packed into bits: 1 bold, 2 underline, 4 italic. Any nonzero argument counts as
// set, so bold and italic together give 1 | 4 = 5.
int CTVScreen2DText::NormalFont_Create(const std::string& typeface, const std::string& name,
                                       int size, int bold, int underline, int italic) {
  TEXT_OR_RETURN(0);
  return Fonts().CreateFromTypeface(gfx::Font::Normal, ToEngineText(typeface), ToEngineText(name),
                                    size, (bold ? 1 : 0) | (underline ? 2 : 0) | (italic ? 4 : 0));
}

int CTVScreen2DText::NormalFont_DrawText(const std::string& text, float x, float y, int color,
                                         int font) {
  TEXT_OR_RETURN(0);
  Log("NormalFont_DrawText", text, x, y, color, font);
  return 0;
}

// Uses the style bits of NormalFont_Create plus 8 for antialiasing: a bold antialiased font gets 1
// | 8 = 9.
int CTVScreen2DText::TextureFont_Create(const std::string& typeface, const std::string& name,
                                        int size, int bold, int underline, int italic,
                                        int antialias) {
  TEXT_OR_RETURN(0);
  return Fonts().CreateFromTypeface(
      gfx::Font::Texture, ToEngineText(typeface), ToEngineText(name), size,
      (bold ? 1 : 0) | (underline ? 2 : 0) | (italic ? 4 : 0) | (antialias ? 8 : 0));
}

int CTVScreen2DText::TextureFont_GetTextSize(const std::string& text, int font, float& width,
                                             float& height) {
  // Cleared ahead of the handle check, so a dead wrapper reports a size of 0 by 0 rather than
  // leftover values.
  width = height = 0;
  TEXT_OR_RETURN(0);
  return Measure(gfx::Font::Texture, text, font, width, height);
}

int CTVScreen2DText::TextureFont_DrawBillboardText(const std::string& text, float x, float y,
                                                   float z, int color, int font, float scale) {
  TEXT_OR_RETURN(0);
  Log("TextureFont_DrawBillboardText", text, x, y, z, color, font, scale);
  return 0;
}

int CTVScreen2DText::TextureFont_DrawText(const std::string& text, float x, float y, int color,
                                          int font) {
  TEXT_OR_RETURN(0);
  Log("TextureFont_DrawText", text, x, y, color, font);
  return 0;
}

int CTVScreen2DText::TextureFont_DrawTextEx(const std::string& text, const cTV_3DMATRIX& matrix,
                                            int color, int font) {
  TEXT_OR_RETURN(0);
  // The entry holds the text, the 16 matrix values row by row, the colour and the font, 19 in all.
  // Element m[r][c] is at index 1 + 4r + c, so m[1][2] is at 7.
  std::vector<gfx::DrawArg> args{A(text)};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) args.push_back(A(matrix.m[r][c]));
  args.push_back(A(color));
  args.push_back(A(font));
  gfx::DrawLog::Instance().Record("TextureFont_DrawTextEx", args);
  return 0;
}

int CTVScreen2DText::TextureFont_DrawTextScaled(const std::string& text, float x, float y,
                                                int color, float scaleX, float scaleY, int font) {
  TEXT_OR_RETURN(0);
  Log("TextureFont_DrawTextScaled", text, x, y, color, scaleX, scaleY, font);
  return 0;
}

// Gives 0 for a missing font. The font's kind is not checked here, unlike in Measure.
int CTVScreen2DText::TextureFont_GetTexture(int font) {
  TEXT_OR_RETURN(0);
  const gfx::Font* f = Fonts().Get(font);
  return f ? f->texture : 0;
}

int CTVScreen2DText::TextureFont_CreateCustom(const std::string& name, int texture, int count,
                                              const void* records) {
  TEXT_OR_RETURN(0);
  // A null table forces the count to 0, so no glyphs are asked for from a null pointer.
  return Fonts().CreateCustom(ToEngineText(name), texture, records ? count : 0, records);
}

// Empties the shared store, so fonts created through other wrapper objects go as well.
int CTVScreen2DText::Font_DeleteAll() {
  TEXT_OR_RETURN(0);
  Fonts().DeleteAll();
  return 0;
}

int CTVScreen2DText::Font_Delete(int font) {
  TEXT_OR_RETURN(0);
  Fonts().Delete(font);
  return 0;
}

// The flag sits in the same settings object that CTVScreen2DImmediate uses. It does not count
// nesting, so a single Action_EndText clears it; the flags argument is only logged.
int CTVScreen2DText::Action_BeginText(int flags) {
  TEXT_OR_RETURN(0);
  gfx::Screen2D::Instance().Settings().inText = 1;
  Log("Action_BeginText", flags);
  return 0;
}

int CTVScreen2DText::Action_EndText() {
  TEXT_OR_RETURN(0);
  gfx::Screen2D::Instance().Settings().inText = 0;
  Log("Action_EndText");
  return 0;
}

// The search is given the font kind, so texture fonts are looked up separately through
// TextureFont_GetFontByName.
int CTVScreen2DText::NormalFont_GetFontByName(const std::string& name) {
  TEXT_OR_RETURN(0);
  return Fonts().FindByName(gfx::Font::Normal, ToEngineText(name));
}

int CTVScreen2DText::TextureFont_GetFontByName(const std::string& name) {
  TEXT_OR_RETURN(0);
  return Fonts().FindByName(gfx::Font::Texture, ToEngineText(name));
}

// Empties both outputs first, so a dead handle or an unknown font gives no glyphs and a count of
// 0.
int CTVScreen2DText::TextureFont_GetFontData(int font, int& count,
                                             std::vector<cTV_TEXTUREFONT_CHAR>& glyphs) {
  glyphs.clear();
  count = 0;
  TEXT_OR_RETURN(0);
  const gfx::Font* f = Fonts().Get(font);
  if (!f) return 0;
  // Codes without a glyph are skipped, so a position in the result is not a character code; each
  // record carries its own. If only 65 and 66 are present, the result holds two records with those
  // codes and the count is 2.
  for (int code = 0; code < 256; ++code) {
    const gfx::Glyph& g = f->glyphs[size_t(code)];
    if (g.present) glyphs.push_back(cTV_TEXTUREFONT_CHAR{code, g.x1, g.y1, g.x2, g.y2});
  }
  count = static_cast<int>(glyphs.size());
  return 0;
}

// Accepts only fonts of the Normal kind: the index of a texture font gives 0 by 0.
int CTVScreen2DText::NormalFont_GetTextSize(const std::string& text, int font, float& width,
                                            float& height) {
  width = height = 0;
  TEXT_OR_RETURN(0);
  return Measure(gfx::Font::Normal, text, font, width, height);
}
