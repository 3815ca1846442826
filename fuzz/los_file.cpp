// A saved game's "LOS.xml" travels with the save, which players exchange. The input is read as the
// file of a save whose level holds three soldiers of two teams, as loading a game reads it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/level/VelmorLevel.h"

namespace {

std::shared_ptr<VelmorLevel> LevelWithSoldiers() {
  auto level = std::make_shared<VelmorLevel>();
  int team = 1;
  for (const char* name : {"Alpha", "Bravo", "Echo"}) {
    auto actor = std::make_shared<VelmorActor>();
    actor->Name = name;
    actor->Team = team;
    team = 3 - team;
    level->ObjectList[name] = actor;
  }
  return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VelmorGame::CurrentLevel = LevelWithSoldiers();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "LOS.xml");
  if (doc) {
    VelmorLineOfSightManager::LoadAllFromNode(doc.Root());
    // What was read is written back as a save would.
    velmor::xml::XmlElementText root{"VelmorLOS", {}, {}};
    VelmorLineOfSightManager::SaveAllToNode(root);
    (void)velmor::xml::RenderDocument(root);
    (void)VelmorLineOfSightManager::CheckTeamVisibilityVersusUnitVisibility();
  }
  VelmorLineOfSightManager::FinalizeTeamVisibility(0);
  VelmorGame::CurrentLevel.reset();
  return 0;
}
