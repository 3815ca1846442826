#include "gui/input/VelmorGUIKeyboard.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVInputEngine.h"

namespace {

const velmor::ClassStateReset kKeyboard("VelmorGUIKeyboard", velmor::StateLayer::Toolkit, [] {
  VelmorGUIKeyboard::KeyIsDown.fill(0);
  VelmorGUIKeyboard::KeyWasDown.fill(0);
  VelmorGUIKeyboard::KeyHoldTime.fill(0.0f);
  VelmorGUIKeyboard::KeyShiftedWhenDown.fill(-1);
  VelmorGUIKeyboard::Initialized = 0;
  VelmorGUIKeyPress::Presses.clear();
});

std::size_t Index(int code) {
  return static_cast<std::size_t>(code);
}

constexpr int kLeftShift = 42, kRightShift = 54;

}  // namespace

std::shared_ptr<VelmorGUIKeyPress> VelmorGUIKeyPress::create(int code) {
  auto press = std::make_shared<VelmorGUIKeyPress>();
  press->KeyCode = code;
  Presses.push_back(press);
  return press;
}

void VelmorGUIKeyPress::Clear() {
  Presses.clear();
}

int VelmorGUIKeyboard::Initialize() {
  Initialized = 1;
  return 0;
}

int VelmorGUIKeyboard::Shutdown() {
  KeyIsDown.fill(0);
  KeyWasDown.fill(0);
  KeyHoldTime.fill(0.0f);
  KeyShiftedWhenDown.fill(-1);
  VelmorGUIKeyPress::Clear();
  return 0;
}

bool VelmorGUIKeyboard::ShiftDown() {
  return KeyIsDown[Index(kLeftShift)] == 1 || KeyIsDown[Index(kRightShift)] == 1;
}

int VelmorGUIKeyboard::Update(float elapsed) {
  VelmorGUIKeyPress::Clear();
  for (int code = 0; code < 256; ++code) {
    const std::size_t k = Index(code);
    KeyWasDown[k] = KeyIsDown[k];
    if (KeyIsDown[k] == 0) continue;
    KeyHoldTime[k] += elapsed;
    if (KeyHoldTime[k] > KeyRepeatDelay) {
      VelmorGUIKeyPress::create(code)->Shifted = ShiftDown() ? 1 : 0;
      KeyHoldTime[k] = 0.0f;
    }
  }
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine || !engine->TVInputEngine) return 0;
  std::vector<cTV_KEYDATA> buffer;
  int count = 0;
  engine->TVInputEngine->GetKeyBuffer(buffer, count);
  // Keys that went down in this step's events.
  std::array<bool, 256> wentDown{};
  for (const cTV_KEYDATA& entry : buffer) {
    // Codes outside the table belong to no key the GUI knows.
    if (entry.Key < 0 || entry.Key > 255) continue;
    const std::size_t k = Index(entry.Key);
    if (entry.Released < 1) {
      // Taken before this key counts as down: a shift key's own press is not shifted.
      if (KeyIsDown[k] == 0) KeyShiftedWhenDown[k] = ShiftDown() ? 1 : 0;
      KeyIsDown[k] = 1;
      wentDown[k] = true;
    } else {
      const int shifted = KeyShiftedWhenDown[k];
      KeyShiftedWhenDown[k] = -1;
      VelmorGUIKeyPress::create(entry.Key)->Shifted =
          shifted >= 0 ? shifted : (ShiftDown() ? 1 : 0);
      KeyHoldTime[k] = 0.0f;
      KeyIsDown[k] = 0;
      // A tap shorter than a step (both events in one message pump, or a slow frame) would never
      // be seen down by the readers that compare this step's table with the last: the press is
      // latched into the previous sample, so the tap reads as a release in this step.
      if (wentDown[k]) KeyWasDown[k] = 1;
    }
  }
  return 0;
}
