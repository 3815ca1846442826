#pragma once
// The GUI system as the graphics engine sees it: the class-wide screen size, the border offsets and
// scale factors of the GUI's virtual screen, the theme's colour swatches, and the per-step and
// per-frame entry points. The gadgets, interfaces and theme loading are the GUI's own and come
// with it; until then the entry points keep only the state named here.

#include <array>

// One image of the theme texture: texture coordinates and size in pixels.
struct qnUVSection {
  float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
  int Width = 0, Height = 0;
};

class qnGUISystem {
 public:
  virtual ~qnGUISystem() = default;

  static constexpr float TwoDDrawingScaleFactorX = 1.0f;
  static constexpr float TwoDDrawingScaleFactorY = 1.0f;
  static constexpr int TwoDDrawingOffsetX = 0;
  static constexpr int TwoDDrawingOffsetY = 0;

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

  // The screen the GUI draws on (inclusive bounds of mouse picking). Defined in qnGUISystem.cpp,
  // so that whoever uses the GUI's class-wide values links the reset registered there.
  static int ScreenWidth;
  static int ScreenHeight;
  // The GUI's own virtual screen inside the screen.
  inline static int BorderOffsetX = 0;
  inline static int BorderOffsetY = 0;
  inline static float ScaleFactorX = 1.0f;
  inline static float ScaleFactorY = 1.0f;
  // The theme texture and its colour swatches, indexed by colour (1-9, 11-19; 0 and 10 unused).
  inline static int ThemeTexture = 0;
  inline static std::array<qnUVSection, 20> ColorSwatches{};
  // The step length of the latest Update.
  inline static float StepDelta = 0.0f;

  static int GetScreenRes(int& w, int& h) {
    w = ScreenWidth;
    h = ScreenHeight;
    return 0;
  }
  static int Update(float delta) {
    StepDelta = delta;
    return 0;
  }
  static int UpdateInput(float /*delta*/) { return 0; }
  static int ChangeResolution(int width, int height, int /*bpp*/, int /*windowed*/) {
    ScreenWidth = width;
    ScreenHeight = height;
    return 0;
  }

  virtual int Initialize(int width, int height, int bpp, int flag) = 0;
  virtual int PreRender() = 0;
  virtual int Render() = 0;
  virtual int IndicateNeedToRedraw() = 0;
  virtual int Shutdown() = 0;
};
