/*
 * Passes keyboard and mouse requests on to the one gfx::InputState of the process. A wrapper holds
 * no input data itself: its handle only decides whether its members act, and the readings and
 * settings live in the shared state, so a sensitivity or repeat rate set through one wrapper holds
 * for the others too. Members that touch the state begin with INPUT_OR_RETURN, which checks the
 * handle and then binds `in`.
 */
#include "foundation/tv3d65/core/CTVInputEngine.h"

#include <algorithm>

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Input.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;

namespace {
// Creation, destruction and the liveness test must use the same kind, or a handle would be looked
// up among the wrong objects.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Input;

void Unpack(const gfx::MouseState& m, int& x, int& y, int& b1, int& b2, int& b3, int& b4,
            int& roll) {
  x = m.x;
  y = m.y;
  b1 = m.buttons[0];
  b2 = m.buttons[1];
  b3 = m.buttons[2];
  b4 = m.buttons[3];
  roll = m.wheel;
}
}  // namespace

// Expands to two statements and declares `in`, so it must stand at the top of a function body and
// not under an unbraced `if`. On the early return, output references not yet written keep the
// caller's values.
#define INPUT_OR_RETURN(result)                    \
  if (!Alive(kKind, WrapperHandle)) return result; \
  gfx::InputState& in = gfx::InputState::Instance()

int CTVInputEngine::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVInputEngine> CTVInputEngine::create() {
  return tvsurf::MakeOwned<CTVInputEngine>(gfx::CreateCarried(kKind));
}

// Both arguments are ignored and nothing is opened here; the answer depends on the handle alone.
int CTVInputEngine::Initialize(int keyboard, int mouse) {
  (void)keyboard, (void)mouse;
  return Alive(kKind, WrapperHandle) ? 1 : 0;
}

int CTVInputEngine::IsKeyPressed(int key) {
  INPUT_OR_RETURN(0);
  return in.IsKeyDown(key) ? 1 : 0;
}

int CTVInputEngine::GetMouseState(int& x, int& y, int& button1, int& button2, int& button3,
                                  int& button4, int& roll) {
  INPUT_OR_RETURN(0);
  Unpack(in.Relative(), x, y, button1, button2, button3, button4, roll);
  return 0;
}

int CTVInputEngine::GetAbsMouseState(int& x, int& y, int& button1, int& button2, int& button3,
                                     int& button4, int& roll) {
  INPUT_OR_RETURN(0);
  Unpack(in.TakeAbsolute(), x, y, button1, button2, button3, button4, roll);
  return 0;
}

int CTVInputEngine::SetMouseSensitivity(float sensitivity) {
  INPUT_OR_RETURN(0);
  in.sensitivity = sensitivity;
  return 0;
}

int CTVInputEngine::GetMousePosition(int& x, int& y) {
  INPUT_OR_RETURN(0);
  // Reads through Absolute(), whereas GetAbsMouseState goes through TakeAbsolute(), the call that
  // steps through the button changes.
  x = in.Absolute().x;
  y = in.Absolute().y;
  return 0;
}

int CTVInputEngine::GetKeyBuffer(std::vector<cTV_KEYDATA>& keys, int& count) {
  // Cleared before the handle check, so a dead wrapper leaves an empty list and a zero count
  // instead of old records.
  keys.clear();
  count = 0;
  INPUT_OR_RETURN(0);
  for (const gfx::KeyEvent& e : in.ReadKeyBuffer(gfx::InputState::kMaxKeyBufferRead))
    keys.push_back(cTV_KEYDATA{e.pressed, e.released, e.key});
  count = static_cast<int>(keys.size());
  return 0;
}

int CTVInputEngine::SetRepetitionDelay(int delay, int rate) {
  INPUT_OR_RETURN(0);
  in.repeatDelay = delay;
  in.repeatRate = rate;
  return 0;
}

int CTVInputEngine::GetKeyPressedArray(std::span<std::uint8_t> keys) {
  INPUT_OR_RETURN(0);
  const auto& states = in.KeyStates();
  // The smaller size wins: an array of 10 gets the first 10 codes, and in a longer one the bytes
  // past the last state stay as they were.
  std::copy_n(states.begin(), std::min(keys.size(), states.size()), keys.begin());
  return 0;
}

int CTVInputEngine::GetASCIIFromKey(int key) {
  INPUT_OR_RETURN(0);
  return in.AsciiFromKey(key);
}

// Does nothing and does not check the handle either.
int CTVInputEngine::ForceUpdate() {
  return 0;
}

int CTVInputEngine::SetMousePosition(int x, int y) {
  INPUT_OR_RETURN(0);
  in.SetMousePosition(x, y);
  return 0;
}

int CTVInputEngine::IsMouseButtonPressed(int button) {
  INPUT_OR_RETURN(0);
  return in.IsMouseButtonDown(button) ? 1 : 0;
}

int CTVInputEngine::ClearKeyBuffer() {
  INPUT_OR_RETURN(0);
  in.ClearKeyBuffer();
  return 0;
}

int CTVInputEngine::EnableWindowsKey(int enable) {
  INPUT_OR_RETURN(0);
  in.windowsKeyEnabled = enable;
  return 0;
}
