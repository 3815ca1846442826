#pragma once
// The low-level GUI: the 1024 x 768 virtual screen every gadget lives in, fitted into the display
// as the largest centred 4:3 area; the theme atlas every skin image is cut from; the GUI mouse and
// keyboard stepped once a game step; and the abstract face of the GUI system the graphics engine
// holds (qnTV65GUISystem draws it through the 3D engine onto one off-screen surface).
//
// All shared state is class-wide: there is one GUI, and gadgets read the mapping and the theme
// without holding the system object.

#include <array>
#include <functional>
#include <memory>
#include <string>

class VelmorGUIMouse;
class VelmorGUIKeyboard;
class VelmorTexture;
class tTexturePack;

// One image of the theme texture: texture coordinates and size in pixels.
struct qnUVSection {
  float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
  int Width = 0, Height = 0;
};

// A screen point handed to the operating system.
struct POINT {
  int X = 0, Y = 0;
};

class qnGUISystem {
 public:
  virtual ~qnGUISystem() = default;

  // The size of the virtual screen every GUI coordinate is given in.
  static constexpr int VirtualWidth = 1024;
  static constexpr int VirtualHeight = 768;

  static constexpr float TwoDDrawingScaleFactorX = 1.0f;
  static constexpr float TwoDDrawingScaleFactorY = 1.0f;
  static constexpr int TwoDDrawingOffsetX = 0;
  static constexpr int TwoDDrawingOffsetY = 0;

  static constexpr int THEME_GREENPLASTIC = 1;
  static constexpr int THEME_BLUEPLASTIC = 2;
  static constexpr int THEME_REDPLASTIC = 3;
  static constexpr int THEME_GRUNGEDMETAL = 4;

  static constexpr int COLOR_RED = 1;
  static constexpr int COLOR_BLUE = 2;
  static constexpr int COLOR_MUSTARD = 3;
  static constexpr int COLOR_BEIGE = 4;
  static constexpr int COLOR_KHAKI = 5;
  static constexpr int COLOR_GREEN = 6;
  static constexpr int COLOR_LIME = 7;
  static constexpr int COLOR_BLACK = 8;
  static constexpr int COLOR_WHITE = 9;
  static constexpr int COLOR_REDSHADED = 11;
  static constexpr int COLOR_BLUESHADED = 12;
  static constexpr int COLOR_MUSTARDSHADED = 13;
  static constexpr int COLOR_BEIGESHADED = 14;
  static constexpr int COLOR_KHAKISHADED = 15;
  static constexpr int COLOR_GREENSHADED = 16;
  static constexpr int COLOR_LIMESHADED = 17;
  static constexpr int COLOR_BLACKSHADED = 18;
  static constexpr int COLOR_WHITESHADED = 19;
  // The theme image of each colour number (1-9, 11-19; empty for 0 and 10).
  static const std::array<const char*, 20> ColorSwatchNames;

  // ---- The display and the virtual screen on it ----
  // The display mode last given to Initialize or ChangeResolution. Defined in qnGUISystem.cpp, so
  // that whoever uses the GUI's class-wide values links the reset registered there.
  static int ScreenWidth;
  static int ScreenHeight;
  inline static int ScreenDepth = 0;  // stored, not used by the GUI
  inline static int Windowed = 0;     // the GUI mouse moves the system cursor only when windowed
  // The 4:3 area of the display the virtual screen is mapped to, in display pixels.
  inline static int GUIAreaWidth = 0;
  inline static int GUIAreaHeight = 0;
  inline static int GUIOffsetX = 0;
  inline static int GUIOffsetY = 0;
  inline static float GUIScaleX = 1.0f;  // GUIAreaWidth / 1024
  inline static float GUIScaleY = 1.0f;  // GUIAreaHeight / 768
  // The last value given to Update (stored only).
  inline static float FrameTime = 0.0f;

  // ---- Input and theme ----
  inline static std::shared_ptr<VelmorGUIMouse> Mouse;
  inline static std::shared_ptr<VelmorGUIKeyboard> Keyboard;
  inline static std::shared_ptr<tTexturePack> ThemeAtlas;
  inline static std::shared_ptr<VelmorTexture> ThemeTexture;
  // The colour swatches cut from the theme at Initialize, indexed by colour number; none for a
  // number without a swatch or an atlas without the image.
  inline static std::array<std::shared_ptr<qnUVSection>, 20> ColorSwatches{};
  // The plain coloured textures text overlays draw their boxes with: loaded and released by the
  // game with its standard textures (InitGame, ShutdownGame), empty before.
  inline static std::array<std::shared_ptr<VelmorTexture>, 12> ColouredTextures{};
  // Draws every gadget into the surface and yields how many interfaces it drew.
  inline static std::function<int()> RenderAllGadgetsCallback;

  // ---- Class-wide operations ----
  // A new display mode: fits the virtual screen into it and re-wraps the tooltips' captions.
  static int ChangeResolution(int width, int height, int depth, int windowed);
  // Stores the mode and fits the virtual screen into it (logging the offsets and scales).
  static int FitVirtualScreen(int width, int height, int depth, int windowed);
  static int LoadTheme();
  static int UnloadTheme();
  // The atlas image of that name ("Button_un.png"), or null when the theme lacks it.
  static std::shared_ptr<qnUVSection> GetThemeImage(const std::string& name);
  static int Update(float frameTime);
  // The GUI mouse, then the GUI keyboard, once a game step.
  static int UpdateInput(float elapsed);
  static int GetScreenRes(int& w, int& h) {
    w = ScreenWidth;
    h = ScreenHeight;
    return 0;
  }
  static int SetRenderAllGadgetsCallback(std::function<int()> callback);
  // The virtual point of a display pixel (truncated).
  static void ScreenToVirtual(int sx, int sy, int& x, int& y);

  // ---- The system object's operations ----
  virtual int SetClampingAndFiltering() = 0;
  virtual int EnableAlphaWriting() = 0;
  virtual int DisableAlphaWriting() = 0;
  virtual int IndicateNeedToRedraw() = 0;
  virtual int Initialize(int width, int height, int depth, int windowed) = 0;
  // Destroys the standard fonts, shuts the mouse and keyboard down and unloads the theme.
  virtual int Shutdown();
  virtual int PreRender() = 0;
  virtual int Render() = 0;
  virtual int RenderMouse() = 0;
  virtual int EnableBilinearFiltering() = 0;
  virtual int DisableBilinearFiltering() = 0;
};
