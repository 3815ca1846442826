// Mission files come with mods and saved games: read the input as a mission file, write the mission
// back and read that again, as loading and saving a game do.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/world/VelmorMission.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Missions");
  (void)velmor::fuzz::WriteScratchFile("Missions/Fuzz.xml", data, size);
  auto mission = VelmorMission::ImportFromFile("Missions/Fuzz.xml");
  if (!mission) return 0;
  (void)mission->IsLastMission();
  (void)mission->CheckVictoryConditions();
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorMission"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  mission->SaveToNode(root);
  auto back = VelmorMission::CreateFromNode(root);
  if (back->DoNotRetainList != mission->DoNotRetainList || back->Name != mission->Name)
    __builtin_trap();
  mission->Destroy();
  back->Destroy();
  return 0;
}
