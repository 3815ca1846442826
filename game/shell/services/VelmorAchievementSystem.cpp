/*
 * Keeps the achievement definitions in a file-local map keyed by name, together with the system
 * kind. Init refills both from XML, Activate and Find look names up in the map, and a class-state
 * reset empties it. The map shares ownership of its entries, so a pointer obtained from Find
 * outlives a later Init but is then no longer the entry in the map.
 */
#include "game/shell/services/VelmorAchievementSystem.h"

#include "engine/files/DataFiles.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"

namespace {

int gKind = VelmorAchievementSystem::SYSTEM_NONE;
std::map<std::string, std::shared_ptr<VelmorAchievement>> gAchievements;

const velmor::ClassStateReset kAchievementState("VelmorAchievementSystem", velmor::StateLayer::Game,
                                                [] {
                                                  gKind = VelmorAchievementSystem::SYSTEM_NONE;
                                                  gAchievements.clear();
                                                });

}  // namespace

int VelmorAchievementSystem::Init(const std::string& file) {
  // Cleared before parsing, so a failed read cannot leave the previous definitions behind.
  gKind = SYSTEM_NONE;
  gAchievements.clear();
  const velmor::XmlDocument doc = velmor::datafiles::ParseXml(file);
  const xmlNode* root = doc.Root();
  if (!root) {
    TDebugger::DebugLog(
        "VelmorAchievementSystem- Error: Could not read " + file + "; no achievements.", 1);
    return 0;
  }
  const std::string system = velmor::xml::Attribute(root, "System");
  // The comparison is exact and case-sensitive; "steam" leaves the kind at SYSTEM_NONE.
  if (system == "Steam") gKind = SYSTEM_STEAM;
  if (system == "Impulse") gKind = SYSTEM_IMPULSE;
  for (xmlNode* child : velmor::xml::ChildElements(root, "VelmorAchievement")) {
    auto achievement = VelmorAchievement::CreateFromNode(child);
    // An element without a "Name" is stored under the empty string, so several of them replace one
    // another.
    gAchievements[achievement->Name] = achievement;
  }
  return 0;
}

int VelmorAchievementSystem::Load() {
  return 0;
}

int VelmorAchievementSystem::Save(const std::shared_ptr<VelmorAchievement>&) {
  return 0;
}

std::string VelmorAchievementSystem::GetName(const std::string& name) {
  return name;
}

int VelmorAchievementSystem::Activate(const std::string& name, const std::string&) {
  auto found = gAchievements.find(name);
  // Checked before use, so a script may name an achievement that the definitions lack.
  if (found == gAchievements.end() || !found->second) return 0;
  found->second->Achieve();
  Save(found->second);
  return 0;
}

int VelmorAchievementSystem::SystemKind() {
  return gKind;
}

std::shared_ptr<VelmorAchievement> VelmorAchievementSystem::Find(const std::string& name) {
  auto found = gAchievements.find(name);
  return found == gAchievements.end() ? nullptr : found->second;
}

const std::map<std::string, std::shared_ptr<VelmorAchievement>>&
VelmorAchievementSystem::Achievements() {
  return gAchievements;
}
