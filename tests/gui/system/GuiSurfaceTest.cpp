// The GUI system started on the demo data: the theme and swatches, the standard fonts, and the
// surface that is redrawn only after a change and put on screen every frame.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/tTexturePack.h"
#include "gui/text/qnGUIFont.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/Files.h"
#include "tests/support/GuiTestSupport.h"

namespace velmor::test {
namespace {

using GuiSurfaceTest = GuiTest;

// Counts the places where the text occurs, not whole lines. The search goes on one character after
// each hit, so overlapping hits count too: "aa" is found twice in "aaa".
int CountLines(const std::string& log, const std::string& line) {
  int n = 0;
  for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

TEST_F(GuiSurfaceTest, TheSurfaceIsRedrawnOnlyAfterAChange) {
  qnTV65GUISystem& gui = StartGui(1024, 768);
  int gadgetDraws = 0;
  // Stands in for the drawing of the gadgets. It counts its calls, and the 2 it returns comes back
  // in the log text "Rendered2 Interfaces." that is counted at the end.
  qnGUISystem::SetRenderAllGadgetsCallback([&] {
    ++gadgetDraws;
    return 2;
  });
  engine_->RenderWorld(0.0f);
  engine_->RenderWorld(0.0f);
  engine_->RenderWorld(0.0f);
  EXPECT_EQ(gui.Redraws, 1);  // the first frame draws the GUI
  EXPECT_EQ(gadgetDraws, 1);
  engine_->TellGUIToRedraw();
  engine_->TellGUIToRedraw();  // two requests before a frame: one redraw
  engine_->RenderWorld(0.0f);
  engine_->RenderWorld(0.0f);
  EXPECT_EQ(gui.Redraws, 2);
  EXPECT_EQ(gadgetDraws, 2);
  // One log entry for each of the two redraws; the three frames that reuse the surface must add
  // none.
  EXPECT_EQ(CountLines(Log(), "GUI-PreRender:Rendered2 Interfaces."), 2);
}

// Started by the engine in a window, the same: the frames after the first leave the surface as it
// is until the engine is told to redraw it.
TEST_F(GuiSurfaceTest, AWindowedGUIIsRedrawnOnlyWhenAsked) {
  qnTV65GUISystem& gui = StartGui(1024, 768, 1);
  engine_->RenderWorld(0.5f);
  engine_->RenderWorld(0.5f);
  EXPECT_EQ(gui.Redraws, 1);  // the first frame after the GUI start
  engine_->TellGUIToRedraw();
  engine_->RenderWorld(0.5f);
  EXPECT_EQ(gui.Redraws, 2);
}

TEST_F(GuiSurfaceTest, EveryFrameStretchesTheSurfaceOntoThe43Area) {
  // On 1920x1080 the 4:3 area is 1080 * 4 / 3 = 1440 wide and starts at (1920 - 1440) / 2 = 240.
  // The corners in the expected call are inclusive, so it ends at 240 + 1440 - 1 = 1679 and 1079.
  qnTV65GUISystem& gui = StartGui(1920, 1080);
  ASSERT_NE(gui.RenderSurface, nullptr);
  ASSERT_NE(gui.RenderTexture, nullptr);
  auto& log = platform::gfx::DrawLog::Instance();
  // Drops what the start drew, because the whole log is compared below.
  log.Clear();
  gui.RenderSurfaceToScreen();
  const std::string quad = "Draw_Texture(" + std::to_string(gui.RenderTexture->TVTextureHandle) +
                           ", 240, 0, 1679, 1079, -1, -1, -1, -1, 0, 0, 1, 0.75)";
  // The complete list is compared, so the order counts as well: the filter is switched on before
  // the 2D block and back to 0 after it, and one extra call would fail the test.
  const std::vector<std::string> expected = {"Settings_SetTextureFilter(1)", "Action_Begin2D()",
                                             quad, "Action_End2D()",
                                             "Settings_SetTextureFilter(0)"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(GuiSurfaceTest, TheThemeGivesTheSwatchesAndTheCursor) {
  StartGui(1024, 768);
  ASSERT_NE(qnGUISystem::ThemeAtlas, nullptr);
  ASSERT_NE(qnGUISystem::ThemeTexture, nullptr);
  EXPECT_NE(qnGUISystem::ThemeTexture->TVTextureHandle, 0);
  // Swatches are indexed by colour number. Numbers 0 and 10 have none, so code that draws with a
  // swatch has to expect null there.
  for (int colour = 0; colour < 20; ++colour) {
    const bool has = colour != 0 && colour != 10;
    EXPECT_EQ(qnGUISystem::ColorSwatches[static_cast<std::size_t>(colour)] != nullptr, has)
        << colour;
  }
  EXPECT_EQ(qnGUISystem::ColorSwatches[qnGUISystem::COLOR_RED]->Width, 8);
  EXPECT_EQ(qnGUISystem::GetThemeImage("NoSuchPiece.png"), nullptr);
  auto& log = platform::gfx::DrawLog::Instance();
  log.Clear();
  engine_->DrawColor2D(10, 10, 20, 20, qnGUISystem::COLOR_RED);
  ASSERT_EQ(log.Lines().size(), 1u);
  // A search by rfind from position 0 can match only at the start, so this asks whether the line
  // begins with the theme's handle. The coordinates after it are left open.
  EXPECT_EQ(log.Lines()[0].rfind(
                "Draw_Texture(" + std::to_string(qnGUISystem::ThemeTexture->TVTextureHandle), 0),
            0u);
}

// The widths the glyph file gives its characters, read from the file itself.
float CellWidths(const std::string& fnt, const std::string& text) {
  // Adds up right edge minus left edge for each character. A character with no record in the file
  // adds nothing.
  float width = 0;
  // Read as unsigned, so that Latin-1 characters above 127 match their positive codes instead of
  // turning negative.
  for (unsigned char c : text) {
    // The file is a run of 20-byte records: a 4-byte code, then four floats for the box. The bound
    // leaves out an incomplete record at the end.
    for (std::size_t at = 0; at + 20 <= fnt.size(); at += 20) {
      int code = 0;
      float box[4];
      // Copied out byte by byte, since the string's data need not be aligned for an int or a
      // float.
      std::memcpy(&code, fnt.data() + at, 4);
      std::memcpy(box, fnt.data() + at + 4, 16);
      if (code == c) width += box[2] - box[0];
    }
  }
  return width;
}

TEST_F(GuiSurfaceTest, TheStandardFontsLoadAndMeasureTextAsTheirGlyphsAreDrawn) {
  StartGui(1024, 768);
  for (const char* name : {"VeraBoldFont", "BlackVera8", "Vera8"}) {
    auto font = qnGUIFont::GetFontByName(name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_NE(font->FontID, 0) << name;
    EXPECT_NE(font->TexID, 0) << name;
    // Codes 32 to 126 are 95 characters and 160 to 255 are 96, which makes 191.
    EXPECT_EQ(font->NumChars, 191) << name;  // printable Latin-1
    EXPECT_GT(font->height, 8) << name;
  }
  auto bold = qnGUIFont::GetFontByName("VeraBoldFont");
  const std::string fnt = ReadFile(DemoDataFolder() + "Interfaces/VeraBold.fnt");
  const std::string text = "Start the mission";
  float w = 0, h = 0;
  engine_->GetText2DSize(text, bold->FontID, w, h);
  // The floats are compared exactly, so the engine may add no spacing or rounding of its own
  // between characters.
  EXPECT_EQ(w, CellWidths(fnt, text));
  EXPECT_EQ(static_cast<int>(h), bold->height);
  EXPECT_GT(CellWidths(fnt, "W"), CellWidths(fnt, "i"));  // proportional, not fixed cells
  EXPECT_EQ(qnGUIFont::GetFontByName("NoSuchFont"), nullptr);
}

TEST_F(GuiSurfaceTest, AFontWithoutItsFilesLoadsEmptyAndShutdownDropsTheStandardFonts) {
  qnTV65GUISystem& gui = StartGui(1024, 768);
  // Loading without files still gives a font object, registered under its name with no characters
  // and no height. Callers can't take a non-null result as proof that the font has glyphs.
  auto missing = qnTV65GUIFont::Load("Missing", "Missing", "MissingFont");
  EXPECT_EQ(missing->NumChars, 0);
  EXPECT_EQ(missing->height, 0);
  EXPECT_EQ(qnGUIFont::GetFontByName("MissingFont"), missing);
  missing->Destroy();
  // The local pointer still refers to the font here, so it is Destroy that takes the name out of
  // the lookup.
  EXPECT_EQ(qnGUIFont::GetFontByName("MissingFont"), nullptr);

  // Shutdown also clears the static members, so the theme and the mouse must be tested for null
  // after it.
  gui.Shutdown();
  EXPECT_EQ(qnGUIFont::GetFontByName("VeraBoldFont"), nullptr);
  EXPECT_EQ(qnGUISystem::ThemeAtlas, nullptr);
  EXPECT_EQ(qnGUISystem::Mouse, nullptr);
}

}  // namespace
}  // namespace velmor::test
