/*
 * Makes GUI fonts and keeps them in one table by name. Load builds a font from a glyph file and an
 * image, while Create has the engine make one from a typeface. Both register the font even if the
 * engine could not supply it, so finding a font by name does not prove that its FontID is usable.
 * Destroy takes the font out of the table and gives its engine resources back.
 */
#include "gui/text/qnGUIFont.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"

namespace {

std::map<std::string, std::shared_ptr<qnGUIFont>>& Fonts() {
  static std::map<std::string, std::shared_ptr<qnGUIFont>> fonts;
  return fonts;
}

const velmor::ClassStateReset kFonts("qnGUIFont", velmor::StateLayer::Toolkit,
                                     [] { Fonts().clear(); });

constexpr std::size_t kRecordSize = 20;

CTVScreen2DText* Text2D() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVText2D.get() : nullptr;
}

}  // namespace

std::shared_ptr<qnGUIFont> qnGUIFont::GetFontByName(const std::string& name) {
  auto it = Fonts().find(name);
  return it == Fonts().end() ? nullptr : it->second;
}

// A font registered under a name in use replaces the older entry, which Destroy allows for below.
void qnGUIFont::Register(const std::shared_ptr<qnGUIFont>& font) {
  if (font) Fonts()[font->Name] = font;
}

const std::map<std::string, std::shared_ptr<qnGUIFont>>& qnGUIFont::All() {
  return Fonts();
}

// The caller must hold its own shared pointer during the call: erasing the entry can drop the
// table's reference while members are still in use.
int qnGUIFont::Destroy() {
  auto it = Fonts().find(Name);
  // Only this font's own entry goes: a newer font of the same name keeps its place.
  if (it != Fonts().end() && it->second.get() == this) Fonts().erase(it);
  if (FontID != 0) {
    if (CTVScreen2DText* text = Text2D()) text->Font_Delete(FontID);
    // Zeroed so that a second Destroy does not delete the engine font twice.
    FontID = 0;
  }
  DefBank.reset();
  return 0;
}

// Takes the height from the first glyph record alone, as the float at byte 16 minus the float at
// byte 8. With 2.0 and 17.5 the difference is 15.5, cut to 15. memcpy is used because the bytes
// need not be aligned for a float.
int qnTV65GUIFont::HeightFromGlyphs(const velmor::MemoryBank& bank) {
  if (bank.Size() < kRecordSize) return 0;
  float top = 0, bottom = 0;
  std::memcpy(&top, bank.Buf() + 8, sizeof top);
  std::memcpy(&bottom, bank.Buf() + 16, sizeof bottom);
  const float height = bottom - top;
  // A record whose numbers are not a size gives no height rather than an undefined conversion.
  if (!(height > -1e6f && height < 1e6f)) return 0;
  return static_cast<int>(height);
}

std::shared_ptr<qnTV65GUIFont> qnTV65GUIFont::Load(const std::string& glyphFile,
                                                   const std::string& imageFile,
                                                   const std::string& name) {
  auto font = std::make_shared<qnTV65GUIFont>();
  font->Created = 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  const std::string image = "Interfaces/" + imageFile + ".dds";
  if (engine) font->Tex = engine->LoadTextureWithAlphaChannel(image, image);
  // The texture has to be loaded before the font is created below, since its handle is passed
  // along.
  font->TexID = font->Tex ? font->Tex->TVTextureHandle : 0;
  font->DefBank = VelmorGraphicsEngine::LoadBank("Interfaces/" + glyphFile + ".fnt");
  if (font->DefBank) {
    font->height = HeightFromGlyphs(*font->DefBank);
    // The glyph count follows from the file size: 4480 bytes give 224 records, and an incomplete
    // record at the end is not counted.
    font->NumChars = static_cast<int>(font->DefBank->Size() / kRecordSize);
  }
  if (CTVScreen2DText* text = Text2D(); text && font->DefBank) {
    font->FontID =
        text->TextureFont_CreateCustom(name, font->TexID, font->NumChars, font->DefBank->Buf());
  }
  font->Name = name;
  Register(font);
  return font;
}

std::shared_ptr<qnTV65GUIFont> qnTV65GUIFont::Create(const std::string& typeface,
                                                     const std::string& name, int size, int bold,
                                                     int underline, int italic, int antialias) {
  auto font = std::make_shared<qnTV65GUIFont>();
  if (CTVScreen2DText* text = Text2D()) {
    font->FontID =
        text->TextureFont_Create(typeface, name, size, bold, underline, italic, antialias);
  }
  font->Created = 1;
  font->Name = name;
  // This is the size asked for, not a measured height as in Load.
  font->height = size;
  Register(font);
  return font;
}

int qnTV65GUIFont::Destroy() {
  // The engine font is deleted before the texture it was made from. Created separates the two
  // kinds: only a font from Load has its texture destroyed here.
  qnGUIFont::Destroy();
  if (Created != 1 && Tex) Tex->Destroy(1, 0);
  Tex.reset();
  return 0;
}
