/*
 * Polls key bindings against two keyboard tables, the current one and the previous one.
 * CreateResponse appends a response to one shared list, callers attach callbacks to it, and
 * UpdateAll walks that list, using both tables to tell a held key from a released one.
 */
#include "game/tactics/VelmorKeyResponseManager.h"

#include <array>
#include <cstddef>
#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/input/VelmorGUIKeyboard.h"

namespace {

velmor::ClassStateReset g_reset("VelmorKeyResponseManager", velmor::StateLayer::Game,
                                [] { VelmorKeyResponseManager::Responses().clear(); });

// The key's entry in a keyboard table; keys outside the table are never down.
int KeyIn(const std::array<int, 256>& table, int key) {
  if (key < 0 || static_cast<std::size_t>(key) >= table.size()) return 0;
  return table[static_cast<std::size_t>(key)];
}

}  // namespace

int VelmorKeyResponse::SetOnHitCallback(Callback f) {
  OnHitCallback = std::move(f);
  return 0;
}

int VelmorKeyResponse::SetOnHoldCallback(Callback f) {
  OnHoldCallback = std::move(f);
  return 0;
}

int VelmorKeyResponse::Disable() {
  Enabled = 0;
  return 0;
}

int VelmorKeyResponse::Enable() {
  Enabled = 1;
  return 0;
}

std::vector<std::shared_ptr<VelmorKeyResponse>>& VelmorKeyResponseManager::Responses() {
  static std::vector<std::shared_ptr<VelmorKeyResponse>> responses;
  return responses;
}

std::shared_ptr<VelmorKeyResponse> VelmorKeyResponseManager::CreateResponse(int key) {
  auto response = std::make_shared<VelmorKeyResponse>();
  response->Key = key;
  Responses().push_back(response);
  return response;
}

int VelmorKeyResponseManager::UpdateAll() {
  // By index: a callback may create further responses, which join from the next step.
  const std::size_t count = Responses().size();
  for (std::size_t i = 0; i < count; ++i) {
    // The pointer is copied because a callback that creates a response may make the vector
    // reallocate, and a reference into it would then dangle.
    const std::shared_ptr<VelmorKeyResponse> r = Responses()[i];
    if (r->Enabled != 1) continue;
    // A key down for three steps runs the hold callback three times, then the hit callback once in
    // the fourth, where only the previous table still has it at 1.
    if (KeyIn(VelmorGUIKeyboard::KeyState, r->Key) == 1) {
      if (r->OnHoldCallback) r->OnHoldCallback();
    } else if (KeyIn(VelmorGUIKeyboard::PreviousKeyState, r->Key) == 1) {
      if (r->OnHitCallback) r->OnHitCallback();
    }
  }
  return 0;
}
