#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"

#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/ScreenNotices.h"
#include "game/world/cameras/VelmorGameCamera.h"

namespace {

struct Discovered {
  // In order of discovery; the cycling walks it in that order.
  std::vector<VelmorNewlyDiscoveredActor> list;
  int count = 0;
  std::size_t index = 0;
  std::shared_ptr<VelmorActor> lastShown;
  std::string caption;
  int shown = 0;
  int enabled = 0;
};

Discovered& State() {
  static Discovered state;
  return state;
}

velmor::ClassStateReset g_reset("VelmorNewlyDiscoveredActor", velmor::StateLayer::Game,
                                [] { State() = Discovered{}; });

int CurrentTeam() {
  return VelmorGame::CurrentPlayer ? VelmorGame::CurrentPlayer->Team : -1;
}

bool Listed(const VelmorActor* actor) {
  for (const auto& entry : State().list) {
    if (entry.Actor.get() == actor) return true;
  }
  return false;
}

// The HUD's new-enemies button shows what the list says.
void ApplyToButton() {
  const Discovered& s = State();
  velmor::ScreenNotices::Get().NewEnemies(s.shown == 1, s.caption);
}

void ShowButton() {
  Discovered& s = State();
  s.caption = std::to_string(s.count) + " New Enemies";
  s.shown = 1;
  s.enabled = 1;
  ApplyToButton();
}

}  // namespace

int VelmorNewlyDiscoveredActor::Add(const std::shared_ptr<VelmorActor>& seen,
                                    const std::shared_ptr<VelmorActor>& seer) {
  if (!seen || !seer) return 0;
  const int team = CurrentTeam();
  if (seen->NonCombatant != 0 || seer->Team != team || seen->Team == 0 || seen->Team == team ||
      Listed(seen.get())) {
    return 0;
  }
  if (VelmorGame::Game) VelmorGame::Game->PlayAlertSound();
  State().list.push_back(VelmorNewlyDiscoveredActor{seen});
  ++State().count;
  ShowButton();
  return 0;
}

int VelmorNewlyDiscoveredActor::Remove(const std::shared_ptr<VelmorActor>& actor) {
  auto& list = State().list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Actor != actor) continue;
    list.erase(it);
    --State().count;
    ShowButton();
    if (State().count == 0) Clear();
    return 0;
  }
  return 0;
}

int VelmorNewlyDiscoveredActor::Clear() {
  Discovered& s = State();
  s.list.clear();
  s.count = 0;
  s.index = 0;
  s.shown = 0;
  s.enabled = 0;
  ApplyToButton();
  return 0;
}

int VelmorNewlyDiscoveredActor::ShowNext() {
  Discovered& s = State();
  if (s.index >= s.list.size()) return Clear();
  s.lastShown = s.list[s.index].Actor;
  ++s.index;
  if (s.index >= s.list.size()) s.index = 0;
  if (VelmorGame::GameCamera && s.lastShown) VelmorGame::GameCamera->SetToActor(s.lastShown, 0, 0);
  return 0;
}

int VelmorNewlyDiscoveredActor::RefreshButton() {
  ApplyToButton();
  return 0;
}

int VelmorNewlyDiscoveredActor::Count() {
  return State().count;
}
std::shared_ptr<VelmorActor> VelmorNewlyDiscoveredActor::LastShown() {
  return State().lastShown;
}
std::string VelmorNewlyDiscoveredActor::ButtonCaption() {
  return State().caption;
}
int VelmorNewlyDiscoveredActor::ButtonShown() {
  return State().shown;
}
