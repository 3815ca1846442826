#pragma once
// Everything the engine needs from the game and the GUI above it, in one place. The engine never
// includes their headers: it calls the installed host, which the game fills at start-up. So the
// engine builds, runs and is tested without either of them, and the list below is the whole of
// what it asks for.
//
// The base class is the host with everything off or empty: not in game mode, every setting off,
// no GUI (no GUI system is started, so the GUI's draw calls never come), no keys down, the mouse
// and the screen at 0, no colour swatches, font 0. It serves while no host is installed. Keep it to
// what the engine calls; engine work that needs more of the world widens it then.

#include <memory>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"

class Velmor3DCamera;
class qnGUIEvent;
class qnGUIFont;
class qnGUISystem;

namespace velmor {

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // The installed host, or the everything-off host while none is installed.
  static EngineHost& Get();
  // Makes host the one the engine calls from now on; null goes back to the everything-off host.
  // The host is not owned and must outlive its installation.
  static void Install(EngineHost* host);

  // ---- The game ----
  // 1 while a mission runs (not in the menus).
  virtual int InGameMode() { return 0; }
  // The graphics settings' switches, read afresh every frame.
  virtual int GlowEffectsEnabled() { return 0; }
  virtual int DynamicLightingEnabled() { return 0; }
  // The per-user data folder (ending in "/"); empty means the current folder.
  virtual std::string DataFolder() { return ""; }
  // The engine's render window is now this one.
  virtual void GraphicsWindowChanged(int /*windowHandle*/) {}
  // Every frame tells the game it was drawn (a load request waits for one).
  virtual void FrameDrawn() {}
  virtual void UpdateParticles(float /*delta*/) {}
  virtual void RenderParticles() {}

  // ---- Dynamic shadows ----
  // The ground box the camera sees (into min and max); false, leaving them alone, without one.
  virtual bool VisibleBounds(const std::shared_ptr<Velmor3DCamera>& /*camera*/,
                             cTV_3DVECTOR& /*min*/, cTV_3DVECTOR& /*max*/) {
    return false;
  }
  // 1 while a level is loaded.
  virtual int LevelLoaded() { return 0; }
  // The shadows setting: 0 hard, 1 soft, 2 softest.
  virtual int ShadowsSetting() { return 0; }
  // After the shadow camera is fitted: the level's objects take the light's matrices.
  virtual void UpdateObjectShadows() {}
  // Draws what receives shadows (the soft shadows' receiver pass).
  virtual void RenderShadowReceivers() {}
  // The level's objects take the shadow textures into their brushes.
  virtual void LinkObjectsToShadows() {}

  // ---- Lightmapping ----
  struct PointLight {
    cTV_3DVECTOR Position;  // global
    cTV_COLOR Diffuse;
    float Range = 0.0f;
  };
  // The point lights among the game's live lights, in their list's order.
  virtual std::vector<PointLight> PointLights() { return {}; }

  // ---- The GUI ----
  // Starts the GUI system on a screen of this size; null when there is no GUI. The engine keeps
  // what it gets and hands it back to the calls below, never calling it itself.
  virtual std::shared_ptr<qnGUISystem> StartGUI(int /*width*/, int /*height*/, int /*bpp*/) {
    return nullptr;
  }
  virtual void ShutdownGUI(qnGUISystem& /*gui*/) {}
  virtual void GUIPreRender(qnGUISystem& /*gui*/) {}
  virtual void GUIRender(qnGUISystem& /*gui*/) {}
  virtual void RedrawGUI(qnGUISystem& /*gui*/) {}
  // The GUI's class-wide step, input step and change of screen.
  virtual void UpdateGUI(float /*delta*/) {}
  virtual void UpdateGUIInput(float /*delta*/) {}
  virtual void ChangeGUIResolution(int /*width*/, int /*height*/, int /*bpp*/, int /*windowed*/) {}

  // Where the GUI's virtual screen sits on the screen, for 2D drawing and mouse picking.
  struct GUIScreen {
    int Width = 0, Height = 0;  // the screen the GUI draws on
    int BorderOffsetX = 0, BorderOffsetY = 0;
    float ScaleFactorX = 1.0f, ScaleFactorY = 1.0f;
    // The scale and offset of the engine's own 2D drawing.
    float DrawingScaleFactorX = 1.0f, DrawingScaleFactorY = 1.0f;
    float DrawingOffsetX = 0.0f, DrawingOffsetY = 0.0f;
    int ThemeTexture = 0;  // the texture the colour swatches are cut from
  };
  virtual GUIScreen Screen() { return {}; }
  // The texture coordinates of a colour's swatch in the theme texture; false for a colour without
  // one.
  struct Swatch {
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
  };
  virtual bool ColorSwatch(int /*colour*/, Swatch& /*out*/) { return false; }
  virtual int FontID(const qnGUIFont& /*font*/) { return 0; }

  // ---- Input as the GUI read it this step ----
  // 1 while the key (code 0-255) is down, this step and the previous one.
  virtual int KeyState(int /*code*/) { return 0; }
  virtual int PreviousKeyState(int /*code*/) { return 0; }
  virtual void MousePosition(int& x, int& y) { x = y = 0; }

  // ---- The GUI's fonts and events, which the engine hands on ----
  // A font loaded from a glyph file and an image, or made from an installed typeface; the event
  // queue's oldest event, left on the queue or taken off. Null without a GUI.
  virtual std::shared_ptr<qnGUIFont> LoadGUIFont(const std::string& /*glyphFile*/,
                                                 const std::string& /*textureFile*/,
                                                 const std::string& /*fontName*/) {
    return nullptr;
  }
  virtual std::shared_ptr<qnGUIFont> CreateGUIFont(const std::string& /*typeface*/,
                                                   const std::string& /*name*/, int /*size*/,
                                                   int /*bold*/, int /*underline*/, int /*italic*/,
                                                   int /*antialias*/) {
    return nullptr;
  }
  virtual std::shared_ptr<qnGUIEvent> PeekGUIEvent() { return nullptr; }
  virtual std::shared_ptr<qnGUIEvent> PopGUIEvent() { return nullptr; }
};

}  // namespace velmor
