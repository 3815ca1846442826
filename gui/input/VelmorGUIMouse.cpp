/*
 * Turns the mouse snapshot of the installed host into class-wide GUI values and draws the cursor
 * from them. Update saves the last sample, then maps the host's snapshot through ScreenToVirtual;
 * Render draws CursorImage at the result and nothing while it is empty, and Init is what fills it.
 * The setters run the other way: they end in SetPosition, which stores the virtual point, tells
 * the engine and lets ForceHardwareMouseUpdate move the system cursor.
 */
#include "gui/input/VelmorGUIMouse.h"

#include <cstdint>
#include <memory>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/qnGUISystem.h"
#include "platform/os/Cursor.h"

namespace {

// Restores the defaults declared in the header; a static field added there needs a line here to be
// reset too.
const velmor::ClassStateReset kMouse("VelmorGUIMouse", velmor::StateLayer::Toolkit, [] {
  VelmorGUIMouse::CursorImage.reset();
  VelmorGUIMouse::Initialized = 0;
  VelmorGUIMouse::X = VelmorGUIMouse::Y = 0;
  VelmorGUIMouse::Button1 = VelmorGUIMouse::Button2 = VelmorGUIMouse::Button3 =
      VelmorGUIMouse::Button4 = 0;
  VelmorGUIMouse::Wheel = 0;
  VelmorGUIMouse::PreviousX = VelmorGUIMouse::PreviousY = 0;
  VelmorGUIMouse::PreviousButton1 = VelmorGUIMouse::PreviousButton2 =
      VelmorGUIMouse::PreviousButton3 = VelmorGUIMouse::PreviousButton4 = 0;
  VelmorGUIMouse::PreviousWheel = 0;
  VelmorGUIMouse::CursorHidden = 0;
});

}  // namespace

int VelmorGUIMouse::Initialize() {
  if (Initialized == 0) Init();
  return 0;
}

int VelmorGUIMouse::Init() {
  // Set whether or not an image is found below, so a second Initialize does not look for it again.
  Initialized = 1;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVEngine) engine->TVEngine->ShowWinCursor(0);
  CursorImage = qnGUISystem::GetThemeImage(XMLNAME_MouseCursorNormalStatic);
  return 0;
}

int VelmorGUIMouse::ShowCursor() {
  CursorHidden = 0;
  return 0;
}

int VelmorGUIMouse::HideCursor() {
  CursorHidden = 1;
  return 0;
}

int VelmorGUIMouse::ToggleCursorHidden() {
  CursorHidden = CursorHidden == 0 ? 1 : 0;
  return 0;
}

int VelmorGUIMouse::SetX(int x) {
  return SetPosition(x, Y);
}

int VelmorGUIMouse::SetY(int y) {
  return SetPosition(X, y);
}

// PreviousX and PreviousY stay as they are, so GetXChange and GetYChange count the jump until the
// next Update.
int VelmorGUIMouse::SetPosition(int x, int y) {
  X = x;
  Y = y;
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) engine->SetMousePosition(x, y);
  return ForceHardwareMouseUpdate();
}

int VelmorGUIMouse::ForceHardwareMouseUpdate() {
  if (qnGUISystem::Windowed == 0) return 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  // The client point's screen position: the window's client origin is what turning the screen's
  // (0, 0) into client coordinates takes away.
  int originX = 0, originY = 0;
  const auto window = static_cast<platform::os::WindowId>(engine->WindowHandle);
  if (!platform::os::Cursor::ScreenToClient(window, originX, originY)) return 0;
  const int x = static_cast<int>(static_cast<float>(X) * qnGUISystem::TwoDDrawingScaleFactorX);
  const int y = static_cast<int>(static_cast<float>(Y) * qnGUISystem::TwoDDrawingScaleFactorY);
  // With the client origin at screen (200, 100), ScreenToClient gives (-200, -100), so X = 50 at
  // scale 1 lands on 50 + 200 = 250.
  platform::os::Cursor::SetPosition(x - originX, y - originY);
  return 0;
}

int VelmorGUIMouse::Update() {
  // Saved before the null check: without a snapshot both samples are then equal, so no press,
  // release or movement is seen.
  PreviousX = X;
  PreviousY = Y;
  PreviousButton1 = Button1;
  PreviousButton2 = Button2;
  PreviousButton3 = Button3;
  PreviousButton4 = Button4;
  PreviousWheel = Wheel;
  const VelmorMouseState* mouse = velmor::GUIHost::Get().MouseState();
  if (!mouse) return 0;
  int x = 0, y = 0;
  mouse->GetState(x, y, Button1, Button2, Button3, Button4, Wheel);
  qnGUISystem::ScreenToVirtual(x, y, X, Y);
  return 0;
}

int VelmorGUIMouse::Render() {
  if (CursorHidden == 1 || !CursorImage || !qnGUISystem::ThemeTexture) return 0;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  const qnUVSection& c = *CursorImage;
  engine->DrawTexture2DScaledAndOffset(*qnGUISystem::ThemeTexture, static_cast<float>(X),
                                       static_cast<float>(Y), static_cast<float>(X + c.Width),
                                       static_cast<float>(Y + c.Height), -1, -2, -2, -2, c.U1, c.V1,
                                       c.U2, c.V2);
  return 0;
}
