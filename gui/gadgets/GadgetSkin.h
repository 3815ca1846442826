#pragma once
// What the value and list gadgets share when they draw: theme pieces and their sizes, captions in
// the standard bold font, three-piece skins and the click sound.

#include <memory>
#include <string>

class VelmorSoundSample;
struct qnUVSection;

namespace velmor::gui {

using Piece = std::shared_ptr<qnUVSection>;

// The size of a theme piece in pixels (0 for a piece the theme lacks).
int PieceWidth(const Piece& piece);
int PieceHeight(const Piece& piece);

// The engine's handle of the standard bold font "VeraBoldFont".
int BoldFontId();
// The width of the text in "VeraBoldFont", truncated.
float BoldTextWidth(const std::string& text);
// The text at (x, y) in "VeraBoldFont": white, or grey in a disabled pass; nothing when empty.
void DrawBoldText(const std::string& text, int x, int y, bool disabled);

// A left, middle and right piece side by side over the width `w` from (x, y); each piece keeps
// its own height. `overlap` pulls the middle and right pieces one unit left (the tab's skin).
void DrawThreePieces(const Piece& left, const Piece& middle, const Piece& right, int x, int y,
                     int w, bool disabled, bool overlap = false);

// "Sounds/Click.ogg" as a plain (2D) sample, or positional where the device allows; null when
// there is no sound engine or no such file.
std::shared_ptr<VelmorSoundSample> LoadClickSound(bool positional);
// Plays the click at the origin at a quarter volume; nothing without a sound.
void PlayClickSound(const std::shared_ptr<VelmorSoundSample>& click);

}  // namespace velmor::gui
