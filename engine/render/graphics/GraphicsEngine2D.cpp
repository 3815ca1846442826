// 2D drawing, text and the 4:3 target area. The game's screens are laid out for a 4:3 picture; on
// other screens everything after the frame's clear is drawn into a centred 4:3 area.

#include <cmath>
#include <string>

#include "engine/host/EngineHost.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/core/CTVViewport.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DText.h"

namespace {

// The cast drops the fraction towards zero, so 10.9 gives 10 and -0.5 gives 0. The value must fit
// an int, since the language leaves the cast undefined otherwise.
int Truncate(float v) {
  return static_cast<int>(v);
}

// Every swatch corner takes this colour.
constexpr int kSwatchCorner = -2;

}  // namespace

// Opens a 2D batch that End2D closes. Without TVScreen2D it does nothing and still answers 0;
// apart from IntFromRGBA, which answers a colour, the methods here answer 0 whether or not they
// did their work, so the result tells a caller nothing.
int VelmorGraphicsEngine::Begin2D() {
  if (TVScreen2D) TVScreen2D->Action_Begin2D();
  return 0;
}
int VelmorGraphicsEngine::End2D() {
  if (TVScreen2D) TVScreen2D->Action_End2D();
  return 0;
}
int VelmorGraphicsEngine::BeginText() {
  if (TVText2D) TVText2D->Action_BeginText(0);
  return 0;
}
int VelmorGraphicsEngine::EndText() {
  if (TVText2D) TVText2D->Action_EndText();
  return 0;
}

int VelmorGraphicsEngine::IntFromRGBA(float r, float g, float b, float a) {
  return FromRGBA(r, g, b, a);
}

// Splits a packed colour into its four channels. Without TVGlobals the four references keep what
// the caller had in them, so they need a value beforehand.
int VelmorGraphicsEngine::RGBAFromInt(int c, float& r, float& g, float& b, float& a) {
  if (!TVGlobals) return 0;
  const cTV_COLOR colour = TVGlobals->DecodeRGBA(c);
  r = colour.r;
  g = colour.g;
  b = colour.b;
  a = colour.a;
  return 0;
}

int VelmorGraphicsEngine::GetDrawingScaleFactor(float& x, float& y) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  x = screen.DrawingScaleFactorX;
  y = screen.DrawingScaleFactorY;
  return 0;
}

// Scales only and adds no drawing offset, unlike the mapping in DrawTexture2D. With a factor of
// 1.5, a GUI x of 101 becomes 151.5 and comes out as 151.
int VelmorGraphicsEngine::PixelCoordinatesFromGUIPos(float x, float y, int& px, int& py) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  px = Truncate(x * screen.DrawingScaleFactorX);
  py = Truncate(y * screen.DrawingScaleFactorY);
  return 0;
}

// The virtual size is held as floats and may have a fraction: a 1280x800 screen gives a width of
// about 1066.67, reported here as 1066.
int VelmorGraphicsEngine::GetVirtualScreenResolution(int& w, int& h) {
  w = Truncate(VirtualScreenResX);
  h = Truncate(VirtualScreenResY);
  return 0;
}

// The left and top bars in pixels. Once EnableUniversalMonitorSupport has chosen a layout, at most
// one of them is above 0, because a screen is either too wide or too tall.
int VelmorGraphicsEngine::GetUMSBorderSize(int& x, int& y) {
  x = UMSTargetAreaX;
  y = UMSTargetAreaY;
  return 0;
}

// Works out the 4:3 area from gWidth and gHeight, so both must hold the current resolution before
// the call. It fills the target area and the virtual size that the getters above report, and hands
// the area to the viewport only when the screen needs correcting.
int VelmorGraphicsEngine::EnableUniversalMonitorSupport() {
  TDebugger::DebugLog("Enabling Universal Monitor Support");
  TDebugger::DebugLog("Current Resolution is " + std::to_string(gWidth) + "x" +
                      std::to_string(gHeight));
  // A screen without a size has no shape to correct (and its ratio would not be a number).
  if (gWidth <= 0 || gHeight <= 0) return 0;
  const float ratio = static_cast<float>(gWidth) / static_cast<float>(gHeight);
  // The tolerance lets through sizes that are only nearly 4:3: 1360x1024 (about 1.328) counts as
  // standard, while 1280x1024 (1.25) does not.
  if (std::fabs(ratio - StandardAspectRatio) <= 0.05f) {
    TDebugger::DebugLog("Monitor has a 4:3 Aspect Ratio - No need to make adjustments");
    UMSTargetAreaX = 0;
    UMSTargetAreaY = 0;
    UMSTargetAreaWidth = gWidth;
    UMSTargetAreaHeight = gHeight;
    UMSAdjustmentRequired = 0;
    VirtualScreenResX = static_cast<float>(gWidth);
    VirtualScreenResY = static_cast<float>(gHeight);
    return 0;
  }
  TDebugger::DebugLog("Monitor has a non-standard Aspect Ratio - Adjustment Required");
  // Ratios near 4:3 have already returned, so this rounded limit only has to tell wide from tall.
  if (ratio > 1.3333f) {
    TDebugger::DebugLog("Using a Widescreen monitor");
    // Height plus a third of it is four thirds of the height. For 1920x1080 that is 1080 + 360 =
    // 1440, which leaves 480 pixels, a bar of 240 on each side.
    VirtualScreenResX = static_cast<float>(gHeight) + static_cast<float>(gHeight) / 3.0f;
    VirtualScreenResY = static_cast<float>(gHeight);
    UMSTargetAreaX = Truncate((static_cast<float>(gWidth) - VirtualScreenResX) / 2.0f);
    UMSTargetAreaY = 0;
    // Offset and width are cut to whole pixels separately, so the right bar can be slightly wider:
    // 1280x800 gives an offset of 106 and a width of 1066, leaving 108 on the right.
    UMSTargetAreaWidth = Truncate(VirtualScreenResX);
    UMSTargetAreaHeight = gHeight;
  } else {
    TDebugger::DebugLog("Using a 'TallScreen' monitor");
    VirtualScreenResX = static_cast<float>(gWidth);
    // Here the width is kept and the height shrinks: 1280x1024 gives a picture about 960 high,
    // with bars of about 32 pixels above and below.
    VirtualScreenResY = static_cast<float>(gWidth) / StandardAspectRatio;
    UMSTargetAreaX = 0;
    UMSTargetAreaY = Truncate((static_cast<float>(gHeight) - VirtualScreenResY) / 2.0f);
    UMSTargetAreaWidth = gWidth;
    UMSTargetAreaHeight = Truncate(VirtualScreenResY);
  }
  TDebugger::DebugLog("In order to keep a 4:3 Aspect Ratio we will have to go with " +
                      velmor::FormatFloat(VirtualScreenResX) + "x" +
                      velmor::FormatFloat(VirtualScreenResY));
  // From here on the ratio is that of the picture, not of the monitor.
  gAspectRatio = StandardAspectRatio;
  TDebugger::DebugLog("Setting a standard Aspect Ratio of " + velmor::FormatFloat(gAspectRatio));
  UMSAdjustmentRequired = 1;
  if (TVEngine) {
    // The UMS fields are already set at this point, so the getters answer correctly even when
    // there is no engine or viewport to take the area.
    if (auto viewport = TVEngine->GetViewport()) {
      viewport->SetTargetArea(UMSTargetAreaX, UMSTargetAreaY, UMSTargetAreaWidth,
                              UMSTargetAreaHeight);
    }
  }
  return 0;
}

// Maps GUI positions to pixels as offset + scale * position. The far corner is the last pixel
// drawn, hence the - 1 after truncating: at scale 1.5 and offset 0, 10 to 20 covers pixels 15 to
// 29, and a neighbour from 20 to 30 starts at 30, with neither gap nor overlap.
int VelmorGraphicsEngine::DrawTexture2D(const VelmorTexture& texture, float x1, float y1, float x2,
                                        float y2, int c1, int c2, int c3, int c4, float u1,
                                        float v1, float u2, float v2) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  const float sx = screen.DrawingScaleFactorX, sy = screen.DrawingScaleFactorY;
  const float ox = screen.DrawingOffsetX, oy = screen.DrawingOffsetY;
  if (TVScreen2D) {
    TVScreen2D->Draw_Texture(texture.TVTextureHandle, Truncate(ox + sx * x1),
                             Truncate(oy + sy * y1), Truncate(ox + sx * x2) - 1,
                             Truncate(oy + sy * y2) - 1, c1, c2, c3, c4, u1, v1, u2, v2);
  }
  return 0;
}

// The caller's four corner colours are ignored, their alpha included; an opaque mid grey goes to
// every corner instead.
int VelmorGraphicsEngine::DrawDisabledTexture2D(const VelmorTexture& texture, float x1, float y1,
                                                float x2, float y2, int, int, int, int, float u1,
                                                float v1, float u2, float v2) {
  const int grey = IntFromRGBA(0.5f, 0.5f, 0.5f, 1.0f);
  return DrawTexture2D(texture, x1, y1, x2, y2, grey, grey, grey, grey, u1, v1, u2, v2);
}

// The same mapping as DrawTexture2D, but with the screen's ScaleFactor and BorderOffset in place
// of its drawing scale and offset.
int VelmorGraphicsEngine::DrawTexture2DScaledAndOffset(const VelmorTexture& texture, float x1,
                                                       float y1, float x2, float y2, int c1, int c2,
                                                       int c3, int c4, float u1, float v1, float u2,
                                                       float v2) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  const float sx = screen.ScaleFactorX, sy = screen.ScaleFactorY;
  const float ox = static_cast<float>(screen.BorderOffsetX);
  const float oy = static_cast<float>(screen.BorderOffsetY);
  if (TVScreen2D) {
    TVScreen2D->Draw_Texture(texture.TVTextureHandle, Truncate(ox + sx * x1),
                             Truncate(oy + sy * y1), Truncate(ox + sx * x2) - 1,
                             Truncate(oy + sy * y2) - 1, c1, c2, c3, c4, u1, v1, u2, v2);
  }
  return 0;
}

// Takes unscaled pixel positions and subtracts the border, where the scaled variants add their
// offset. With a border of 240, x from 250 to 300 is drawn from 10 to 59.
int VelmorGraphicsEngine::DrawTexture2DAbsolute(const VelmorTexture& texture, float x1, float y1,
                                                float x2, float y2, int c1, int c2, int c3, int c4,
                                                float u1, float v1, float u2, float v2) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  const float ox = static_cast<float>(screen.BorderOffsetX);
  const float oy = static_cast<float>(screen.BorderOffsetY);
  if (TVScreen2D) {
    TVScreen2D->Draw_Texture(texture.TVTextureHandle, Truncate(x1 - ox), Truncate(y1 - oy),
                             Truncate(x2 - ox - 1), Truncate(y2 - oy - 1), c1, c2, c3, c4, u1, v1,
                             u2, v2);
  }
  return 0;
}

// Passes a centre and a size instead of two corners, with no scale, offset or truncation. Both
// corners count as inside, hence the + 1: x from 10 to 19 gives a centre of 14.5 and a width of
// 10.
int VelmorGraphicsEngine::DrawTexture2DRotated(const VelmorTexture& texture, float angle, float x1,
                                               float y1, float x2, float y2, int c1, int c2, int c3,
                                               int c4, float u1, float v1, float u2, float v2) {
  if (TVScreen2D) {
    TVScreen2D->Draw_TextureRotated(texture.TVTextureHandle, x1 + (x2 - x1) * 0.5f,
                                    y1 + (y2 - y1) * 0.5f, x2 - x1 + 1, y2 - y1 + 1, angle, c1, c2,
                                    c3, c4, u1, v1, u2, v2);
  }
  return 0;
}

int VelmorGraphicsEngine::DrawDisabledTexture2DRotated(const VelmorTexture& texture, float angle,
                                                       float x1, float y1, float x2, float y2, int,
                                                       int, int, int, float u1, float v1, float u2,
                                                       float v2) {
  const int grey = IntFromRGBA(0.5f, 0.5f, 0.5f, 1.0f);
  return DrawTexture2DRotated(texture, angle, x1, y1, x2, y2, grey, grey, grey, grey, u1, v1, u2,
                              v2);
}

// Fills the rectangle by stretching the colour's swatch from the theme texture over it. When the
// host finds no swatch for the colour, nothing is drawn. Positions are passed on unscaled.
int VelmorGraphicsEngine::DrawColor2D(float x1, float y1, float x2, float y2, int colour) {
  velmor::EngineHost& host = velmor::EngineHost::Get();
  velmor::EngineHost::Swatch s;
  if (!host.ColorSwatch(colour, s) || !TVScreen2D) return 0;
  TVScreen2D->Draw_Texture(host.Screen().ThemeTexture, x1, y1, x2 + 1, y2 + 1, kSwatchCorner,
                           kSwatchCorner, kSwatchCorner, kSwatchCorner, s.U1, s.V1, s.U2, s.V2);
  return 0;
}

int VelmorGraphicsEngine::DrawDisabledColor2D(float x1, float y1, float x2, float y2, int colour) {
  return DrawColor2D(x1, y1, x2, y2, colour);
}

// Here x and y go where DrawTexture2DRotated passes its centre, so they are the middle of the
// rectangle, not its corner. As there, the size grows by one: a w of 9 draws 10 wide.
int VelmorGraphicsEngine::DrawColor2DRotated(float x, float y, float w, float h, float angle,
                                             int colour) {
  velmor::EngineHost& host = velmor::EngineHost::Get();
  velmor::EngineHost::Swatch s;
  if (!host.ColorSwatch(colour, s) || !TVScreen2D) return 0;
  TVScreen2D->Draw_TextureRotated(host.Screen().ThemeTexture, x, y, w + 1, h + 1, angle,
                                  kSwatchCorner, kSwatchCorner, kSwatchCorner, kSwatchCorner, s.U1,
                                  s.V1, s.U2, s.V2);
  return 0;
}

int VelmorGraphicsEngine::DrawDisabledColor2DRotated(float x, float y, float w, float h,
                                                     float angle, int colour) {
  return DrawColor2DRotated(x, y, w, h, angle, colour);
}

// Position and size are not scaled here, so a caller working in GUI units has to convert the
// position first.
int VelmorGraphicsEngine::DrawText2D(const std::string& text, float x, float y, int colour,
                                     int font) {
  if (TVText2D) TVText2D->TextureFont_DrawTextScaled(text, x, y, colour, 1.0f, 1.0f, font);
  return 0;
}

// Subtracts the border as DrawTexture2DAbsolute does, then drops the fraction so that the text
// starts on a whole pixel: with a border of 240, an x of 300.7 becomes 60.
int VelmorGraphicsEngine::DrawText2DAbsolute(const std::string& text, float x, float y, int colour,
                                             int font) {
  const velmor::EngineHost::GUIScreen screen = velmor::EngineHost::Get().Screen();
  const float ox = static_cast<float>(screen.BorderOffsetX);
  const float oy = static_cast<float>(screen.BorderOffsetY);
  return DrawText2D(text, static_cast<float>(Truncate(x - ox)),
                    static_cast<float>(Truncate(y - oy)), colour, font);
}

// Without TVText2D, width and height are left untouched, so the caller should set them before the
// call.
int VelmorGraphicsEngine::GetText2DSize(const std::string& text, int font, float& width,
                                        float& height) {
  if (TVText2D) TVText2D->TextureFont_GetTextSize(text, font, width, height);
  return 0;
}
