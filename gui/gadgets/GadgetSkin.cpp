/*
 * Helpers for drawing gadget skins and captions and for the click sound. A null piece counts as
 * size 0, which lets DrawThreePieces lay out a skin with parts missing. A click sample that could
 * not be loaded is null, which PlayClickSound accepts.
 */
#include "gui/gadgets/GadgetSkin.h"

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUISystem.h"

namespace velmor::gui {

int PieceWidth(const Piece& piece) {
  return piece ? piece->Width : 0;
}

int PieceHeight(const Piece& piece) {
  return piece ? piece->Height : 0;
}

int BoldFontId() {
  return FontId(FindFont("VeraBoldFont"));
}

float BoldTextWidth(const std::string& text) {
  float w = 0.0f, h = 0.0f;
  TextSize(text, BoldFontId(), w, h);
  return w;
}

void DrawBoldText(const std::string& text, int x, int y, bool disabled) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine || text.empty()) return;
  const int colour = disabled ? Colour(0.5f, 0.5f, 0.5f, 1.0f) : Colour(1.0f, 1.0f, 1.0f, 1.0f);
  engine->DrawText2D(text, static_cast<float>(x), static_cast<float>(y), colour, BoldFontId());
}

void DrawThreePieces(const Piece& left, const Piece& middle, const Piece& right, int x, int y,
                     int w, bool disabled, bool overlap) {
  const auto f = [](int v) { return static_cast<float>(v); };
  const int pull = overlap ? 1 : 0;
  const int lw = PieceWidth(left), rw = PieceWidth(right);
  DrawThemePiece(left, f(x), f(y), f(x + lw), f(y + PieceHeight(left)), disabled);
  // With x 10, w 100, a left piece 8 wide and a right piece 6 wide, the middle spans 18 to 104 and
  // the right piece 104 to 110; overlap moves their starts to 17 and 103 but leaves the ends.
  DrawThemePiece(middle, f(x + lw - pull), f(y), f(x + w - rw), f(y + PieceHeight(middle)),
                 disabled);
  DrawThemePiece(right, f(x + w - rw - pull), f(y), f(x + w), f(y + PieceHeight(right)), disabled);
}

std::shared_ptr<VelmorSoundSample> LoadClickSound(bool positional) {
  VelmorSoundEngine* sound = VelmorSoundEngine::Get();
  // The file is looked up first, so a missing click sound never reaches the loader.
  if (!sound || datafiles::GetFileType("Sounds/Click.ogg") != datafiles::kFile) return nullptr;
  return positional ? sound->LoadSoundSample("Sounds/Click.ogg")
                    : sound->Load2DSoundSample("Sounds/Click.ogg");
}

void PlayClickSound(const std::shared_ptr<VelmorSoundSample>& click) {
  if (!click) return;
  click->Play(0, 0, 0);
  click->SetVolume(0.25f);
}

}  // namespace velmor::gui
