/*
 * Fits the virtual GUI screen into the real one, converts screen points back to virtual ones, and
 * owns the theme's atlas and texture. FitVirtualScreen computes the area, offsets and scales that
 * ScreenToVirtual later reads, so a resolution must be set before points are converted. LoadTheme
 * has to run before GetThemeImage can find anything, and Shutdown releases the theme together with
 * fonts, mouse and keyboard.
 */
#include "gui/system/qnGUISystem.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/tTexturePack.h"
#include "gui/text/qnGUIFont.h"

int qnGUISystem::ScreenWidth = 0;
int qnGUISystem::ScreenHeight = 0;

// The shaded variant of a colour sits ten places after the plain one: ColorRed.png is 1 and
// ColorRedShaded.png is 11. Places 0 and 10 name no file, and keep that offset intact.
const std::array<const char*, 20> qnGUISystem::ColorSwatchNames = {
    "",
    "ColorRed.png",
    "ColorBlue.png",
    "ColorMustard.png",
    "ColorBeige.png",
    "ColorKhaki.png",
    "ColorGreen.png",
    "ColorLime.png",
    "ColorBlack.png",
    "ColorWhite.png",
    "",
    "ColorRedShaded.png",
    "ColorBlueShaded.png",
    "ColorMustardShaded.png",
    "ColorBeigeShaded.png",
    "ColorKhakiShaded.png",
    "ColorGreenShaded.png",
    "ColorLimeShaded.png",
    "ColorBlackShaded.png",
    "ColorWhiteShaded.png",
};

namespace {

// Scales go back to 1 rather than 0, so that until a resolution is set ScreenToVirtual returns
// points unchanged.
const velmor::ClassStateReset kGuiState("qnGUISystem", velmor::StateLayer::Toolkit, [] {
  qnGUISystem::ScreenWidth = qnGUISystem::ScreenHeight = 0;
  qnGUISystem::ScreenDepth = qnGUISystem::Windowed = 0;
  qnGUISystem::GUIAreaWidth = qnGUISystem::GUIAreaHeight = 0;
  qnGUISystem::GUIOffsetX = qnGUISystem::GUIOffsetY = 0;
  qnGUISystem::GUIScaleX = qnGUISystem::GUIScaleY = 1.0f;
  qnGUISystem::FrameTime = 0.0f;
  qnGUISystem::Mouse.reset();
  qnGUISystem::Keyboard.reset();
  qnGUISystem::ThemeAtlas.reset();
  qnGUISystem::ThemeTexture.reset();
  qnGUISystem::ColorSwatches = {};
  qnGUISystem::RenderAllGadgetsCallback = nullptr;
});

constexpr float kFourThirds = 1.3333334f;

// Rounds toward zero, so -0.5 becomes 0 and not -1.
int Truncate(float v) {
  return static_cast<int>(v);
}

}  // namespace

// The fit comes first because the tooltips wrap again using the new screen values.
int qnGUISystem::ChangeResolution(int width, int height, int depth, int windowed) {
  TDebugger::DebugLog("CHANGING RESOLUTION");
  FitVirtualScreen(width, height, depth, windowed);
  // Tooltips wrap their captions to the screen they show on.
  VelmorGUIToolTip::ResetAllCaptions();
  return 0;
}

// Picks the largest 4:3 area and centres it, leaving bars on two sides. 1920 by 1080 is too wide:
// the area is 1440 by 1080 with GUIOffsetX 240. 1280 by 1024 is too tall: the area is 1280 by 959
// with GUIOffsetY 32.
int qnGUISystem::FitVirtualScreen(int width, int height, int depth, int windowed) {
  ScreenWidth = width;
  ScreenHeight = height;
  ScreenDepth = depth;
  Windowed = windowed;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A screen without a size has no shape to fit (its ratio would not be a number): it is used
  // whole, and maps every point to the virtual origin.
  const float ratio = height > 0 ? w / h : kFourThirds;
  // Both are cleared first, since each branch below sets at most one and the other would keep its
  // value from the previous resolution.
  GUIOffsetX = GUIOffsetY = 0;
  // Ratios within 0.05 of 4:3 fill the whole screen without bars, at the price of a slight
  // stretch: 1360 by 1000 has ratio 1.36 and is used whole.
  if (std::fabs(kFourThirds - ratio) <= 0.05f) {
    GUIAreaWidth = width;
    GUIAreaHeight = height;
  } else if (ratio <= 1.3333f) {
    GUIAreaWidth = width;
    // In double precision: 1280 / 1.3333334 is just below 960 and gives 959, where float
    // division would round to 960 exactly.
    GUIAreaHeight = static_cast<int>(static_cast<double>(width) / 1.3333334);
    GUIOffsetY = (height - GUIAreaHeight) / 2;
  } else {
    // A third of the height plus the height is four thirds of it: 1080 gives 360 + 1080 = 1440.
    GUIAreaWidth = Truncate(h / 3.0f + h);
    GUIAreaHeight = height;
    GUIOffsetX = (width - GUIAreaWidth) / 2;
  }
  // The two scales are computed separately and can differ slightly when a nearly 4:3 screen is
  // stretched.
  GUIScaleX = static_cast<float>(GUIAreaWidth) / static_cast<float>(VirtualWidth);
  GUIScaleY = static_cast<float>(GUIAreaHeight) / static_cast<float>(VirtualHeight);
  TDebugger::DebugLog("2D Drawing Offset X: " + std::to_string(GUIOffsetX));
  TDebugger::DebugLog("2D Drawing Offset Y: " + std::to_string(GUIOffsetY));
  TDebugger::DebugLog("2D Drawing Scale X: " + velmor::FormatFloat(GUIScaleX));
  TDebugger::DebugLog("2D Drawing Scale Y: " + velmor::FormatFloat(GUIScaleY));
  return 0;
}

// Takes off the bar, then divides by the scale. The result is not clamped: at 1920 by 1080, sx 240
// maps to 0 and a point well inside the left bar gives a negative x. A zero scale, from a screen
// without a size, would otherwise be a division by zero.
void qnGUISystem::ScreenToVirtual(int sx, int sy, int& x, int& y) {
  x = GUIScaleX > 0.0f ? Truncate(static_cast<float>(sx - GUIOffsetX) / GUIScaleX) : 0;
  y = GUIScaleY > 0.0f ? Truncate(static_cast<float>(sy - GUIOffsetY) / GUIScaleY) : 0;
}

// The atlas holds the image rectangles and the texture the pixels, so the two files must match.
// Without a graphics engine only the atlas is loaded.
int qnGUISystem::LoadTheme() {
  ThemeAtlas = tTexturePack::Load("Interfaces/GI.xml");
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
    ThemeTexture =
        engine->LoadTextureWithAlphaChannel("Interfaces/GI.png", "RedPlasticThemeTexture");
  }
  return 0;
}

// The texture is destroyed explicitly before the reference is dropped, as other holders could keep
// the object alive.
int qnGUISystem::UnloadTheme() {
  ThemeAtlas.reset();
  if (ThemeTexture) ThemeTexture->Destroy(1, 0);
  ThemeTexture.reset();
  return 0;
}

// Each call returns a fresh copy of the rectangle, so a caller may alter it without changing the
// atlas. Null means no theme is loaded or the name is unknown.
std::shared_ptr<qnUVSection> qnGUISystem::GetThemeImage(const std::string& name) {
  if (!ThemeAtlas) return nullptr;
  auto image = ThemeAtlas->GetImageByName(name);
  if (!image) return nullptr;
  auto section = std::make_shared<qnUVSection>();
  section->U1 = image->U1;
  section->V1 = image->V1;
  section->U2 = image->U2;
  section->V2 = image->V2;
  section->Width = image->Width;
  section->Height = image->Height;
  return section;
}

int qnGUISystem::Update(float frameTime) {
  FrameTime = frameTime;
  return 0;
}

int qnGUISystem::UpdateInput(float elapsed) {
  VelmorGUIMouse::Update();
  VelmorGUIKeyboard::Update(elapsed);
  return 0;
}

int qnGUISystem::SetRenderAllGadgetsCallback(std::function<int()> callback) {
  RenderAllGadgetsCallback = std::move(callback);
  return 0;
}

// Fonts that were not loaded are skipped, and so are the mouse and keyboard when they were not set
// up. Their class-wide Shutdown calls run while Mouse and Keyboard are still set; only then are
// the pointers dropped.
int qnGUISystem::Shutdown() {
  for (const char* name : {"VeraBoldFont", "BlackVera8", "Vera8"}) {
    if (auto font = qnGUIFont::GetFontByName(name)) font->Destroy();
  }
  if (Mouse) VelmorGUIMouse::Shutdown();
  if (Keyboard) VelmorGUIKeyboard::Shutdown();
  Mouse.reset();
  Keyboard.reset();
  UnloadTheme();
  return 0;
}
