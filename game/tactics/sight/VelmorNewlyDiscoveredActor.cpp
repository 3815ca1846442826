/*
 * Keeps the enemies that the current player's team has just discovered, and drives the new-enemies
 * button and the camera from that list. Sight events call Add when a soldier becomes visible to
 * the team, ShowNext steps the camera through the list, and Remove or Clear shortens it. All
 * functions share one static state, and those that change the list then push the caption and
 * visibility to the screen notices. Saving stores names, which loading looks up again in the
 * current level.
 */
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/ScreenNotices.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace {

struct Discovered {
  // In order of discovery; the cycling walks it in that order.
  std::vector<VelmorNewlyDiscoveredActor> list;
  // Kept equal to the list's size: each place that adds or erases an entry changes both.
  int count = 0;
  // The entry ShowNext will show next, not the one last shown.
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

constexpr const char* kSavedElement = "NewlyDiscoveredActors";

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// Compares the soldier objects themselves, not their names.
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

// Rebuilds the caption from the count, so the count must be updated first: 3 gives "3 New
// Enemies".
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
  // The seer must belong to the current player's team, and the seen soldier must be a combatant of
  // another team other than 0. The Listed test keeps entries unique and stops the alert from
  // sounding twice for one soldier.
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
    // Has to follow ShowButton, which sets `shown` to 1; the other way round, the button would
    // stay up for an empty list.
    if (State().count == 0) Clear();
    return 0;
  }
  return 0;
}

// The last shown soldier and the caption are kept; only the list, its position and the button
// flags are reset.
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
  // Wraps round to the first entry: with three listed, the positions shown are 0, 1, 2 and then 0
  // again.
  if (s.index >= s.list.size()) s.index = 0;
  if (VelmorGame::GameCamera && s.lastShown) VelmorGame::GameCamera->SetToActor(s.lastShown, 0, 0);
  return 0;
}

int VelmorNewlyDiscoveredActor::SaveToNode(_xmlNode* parent) {
  const Discovered& s = State();
  // An empty list writes no element, and loading treats a missing element as nothing to do.
  if (!parent || s.list.empty()) return 0;
  xmlNode* element = xmlNewChild(parent, nullptr, X(kSavedElement), nullptr);
  xmlNewProp(element, X("CycleIndex"), X(std::to_string(s.index).c_str()));
  for (const VelmorNewlyDiscoveredActor& entry : s.list) {
    if (entry.Actor) velmor::xml::AppendNameEntry(element, entry.Actor->Name, "Actor");
  }
  return 0;
}

// The level's soldiers and the current player must be in place first, since names are looked up in
// the one and teams compared with the other. Entries are added to the present list, which is not
// emptied here.
int VelmorNewlyDiscoveredActor::LoadFromNode(const _xmlNode* parent) {
  const std::vector<xmlNode*> saved = velmor::xml::ChildElements(parent, kSavedElement);
  if (saved.empty()) return 0;
  const velmor::world::AttributeReader reader(saved.front(), "newly discovered enemies");
  Discovered& s = State();
  const int team = CurrentTeam();
  const auto& level = VelmorGame::CurrentLevel;
  for (const xmlNode* entry : velmor::xml::ChildElements(saved.front())) {
    const std::string name = velmor::xml::NameOfEntry(entry);
    const std::shared_ptr<VelmorActor> actor = level ? level->GetActor(name) : nullptr;
    // A name that is already listed is passed over without a report, unlike the unsuitable
    // soldiers below.
    if (actor && Listed(actor.get())) continue;
    // The same soldiers Add lists, and only while they stand: Remove takes the dead and the
    // disabled off the list.
    if (!actor || actor->NonCombatant != 0 || actor->Team == 0 || actor->Team == team ||
        actor->Enabled == 0 || actor->IsDead() != 0) {
      velmor::world::AttributeReader(entry, "newly discovered enemies")
          .Report("\"" + name + "\" is no enemy standing in the level; left out");
      continue;
    }
    s.list.push_back(VelmorNewlyDiscoveredActor{actor});
    ++s.count;
  }
  const int index = reader.Int("CycleIndex", 0, false);
  // Checked against the list as loaded, after unsuitable names were left out. A saved 5 with 3
  // listed is reported and read as 0, while 0 with an empty list passes silently.
  const bool onTheList = index >= 0 && static_cast<std::size_t>(index) < s.list.size();
  if (!onTheList && index != 0) {
    reader.Report("attribute CycleIndex \"" + std::to_string(index) + "\" is beyond the " +
                  std::to_string(s.list.size()) + " listed; read as 0");
  }
  s.index = onTheList ? static_cast<std::size_t>(index) : 0;
  if (s.count > 0) ShowButton();
  return 0;
}

// Sends the stored state to the button again without changing it.
int VelmorNewlyDiscoveredActor::RefreshButton() {
  ApplyToButton();
  return 0;
}

int VelmorNewlyDiscoveredActor::Count() {
  return State().count;
}
// Null until ShowNext has shown somebody; it survives Clear but not the state reset.
std::shared_ptr<VelmorActor> VelmorNewlyDiscoveredActor::LastShown() {
  return State().lastShown;
}
std::string VelmorNewlyDiscoveredActor::ButtonCaption() {
  return State().caption;
}
int VelmorNewlyDiscoveredActor::ButtonShown() {
  return State().shown;
}
