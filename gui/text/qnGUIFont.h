#pragma once
// The GUI's bitmap fonts. A font is a pair of files in "Interfaces/": the glyph file name + ".fnt",
// an array of 20-byte glyph records without a header (the layout the 3D engine's custom texture
// font reads: platform/gfx/surfaces/Fonts.h), and the glyph image name + ".dds". Every font is
// registered by name; a later font of the same name takes the entry. Text is measured and drawn
// through the 3D engine with FontID, from the same glyph table, so measures agree with drawing.

#include <map>
#include <memory>
#include <string>

#include "foundation/zipengine/MemoryBank.h"

class VelmorTexture;

class qnGUIFont {
 public:
  virtual ~qnGUIFont() = default;

  int TexID = 0;  // the 3D engine's handle of the glyph image
  std::shared_ptr<velmor::MemoryBank> DefBank;
  int NumChars = 0;
  int FontID = 0;   // the 3D engine's font handle (0: none)
  int height = 0;   // line height in pixels
  int Created = 0;  // 1 when made from an installed typeface rather than loaded from files
  std::string Name;

  // The font registered under the name, or null.
  static std::shared_ptr<qnGUIFont> GetFontByName(const std::string& name);
  static void Register(const std::shared_ptr<qnGUIFont>& font);
  // Every registered font by name.
  static const std::map<std::string, std::shared_ptr<qnGUIFont>>& All();

  // Unregisters the font, deletes the engine font and drops the glyph bank.
  virtual int Destroy();
};

class qnTV65GUIFont : public qnGUIFont {
 public:
  std::shared_ptr<VelmorTexture> Tex;

  // Loads "Interfaces/" + glyphFile + ".fnt" and "Interfaces/" + imageFile + ".dds" (archives
  // first) and registers the font under name. A missing file is reported by the engine call that
  // fails to read it; the font then has no glyphs.
  static std::shared_ptr<qnTV65GUIFont> Load(const std::string& glyphFile,
                                             const std::string& imageFile, const std::string& name);
  // A font the 3D engine makes from an installed typeface, registered under name.
  static std::shared_ptr<qnTV65GUIFont> Create(const std::string& typeface, const std::string& name,
                                               int size, int bold = 0, int underline = 0,
                                               int italic = 0, int antialias = 0);
  // Also destroys the glyph image unless the font was made from a typeface.
  int Destroy() override;

  // The line height a glyph file gives: the first record's bottom minus its top, truncated; 0 for
  // a file shorter than one record.
  static int HeightFromGlyphs(const velmor::MemoryBank& bank);
};
