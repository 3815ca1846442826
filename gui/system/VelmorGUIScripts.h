#pragma once
// What the GUI needs of the engine and the scripts, in one place: script events (through the GUI
// host, gui/system/GUIHost.h), the redraw request, theme pieces and text drawn through the graphics
// engine.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class VelmorGraphicsEngine;
class VelmorScriptableObject;
class qnGUIFont;
struct qnUVSection;

namespace velmor::gui {

// Calls the global script function without arguments through the GUI host (a failing call is
// logged by the script machine; the GUI goes on).
void RunScriptEvent(const std::string& name);
// The graphics engine, or null (nothing is drawn then).
VelmorGraphicsEngine* Engine();
// Asks the GUI surface to be redrawn at the next frame.
void Redraw();
// Where a world point falls on the GUI, in GUI units (screen pixels over the GUI scale, a scale of
// 0 counting as 1), with the scales used; false without a graphics engine.
struct GuiProjection {
  float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};
bool ProjectToGui(float x, float y, float z, GuiProjection& out);
// Updates each gadget of the list that is still listed when its turn comes: an update may destroy
// one (and so unlist it).
template <class Gadget>
void UpdateListed(std::vector<Gadget*>& list) {
  const std::vector<Gadget*> snapshot = list;
  for (Gadget* g : snapshot)
    if (std::find(list.begin(), list.end(), g) != list.end()) g->Update();
}
// Posts a gadget-action event with the gadget as its source to the GUI event queue.
void PostGadgetAction(const VelmorScriptableObject* source);
// The theme image of that name, or null when the theme lacks it.
std::shared_ptr<qnUVSection> ThemeImage(const std::string& name);
// Draws a piece of the theme texture into the rectangle; nothing for a missing piece. Colours
// -1, -2, -2, -2 draw the piece untinted.
void DrawThemePiece(const std::shared_ptr<qnUVSection>& piece, float x1, float y1, float x2,
                    float y2, bool disabled, int c1 = -1, int c2 = -2, int c3 = -2, int c4 = -2);
// The 3D engine's handle of the font (0 for none).
int FontId(const std::shared_ptr<qnGUIFont>& font);
// The font registered under the name, or null.
std::shared_ptr<qnGUIFont> FindFont(const std::string& name);
// The measured size of the text in the font (0 x 0 without a graphics engine).
void TextSize(const std::string& text, int fontId, float& width, float& height);
// The packed colour of the components.
int Colour(float r, float g, float b, float a);
// Breaks the text into lines no wider than `maxWidth` in the font: at its own line breaks, at the
// last space before the first character that does not fit (kept at the end of its line), or after
// the last character that fits when a word has no room on a line of its own. Lines are joined by
// "\n". Takes time in proportion to the length of the text.
std::string WrapText(const std::string& text, int fontId, float maxWidth);

// The longest caption a gadget keeps, in bytes: far more than any screen shows, so a script or a
// saved game cannot make every frame draw and measure megabytes of text.
inline constexpr std::size_t kMaxCaptionLength = 32768;
// The text cut to kMaxCaptionLength bytes (never inside a UTF-8 character).
std::string CapCaption(std::string text);
// Where a transcript longer than kMaxCaptionLength starts keeping its newest bytes, so that the
// oldest lines go whole and the newest output always stays: just after the first "|" in its last
// kMaxCaptionLength bytes, unless that "|" ends the text, else at the first of those bytes; never
// inside a UTF-8 character. 0 for a text within the limit.
std::size_t NewestTranscriptStart(const std::string& text);

}  // namespace velmor::gui
