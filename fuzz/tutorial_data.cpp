// A level's tutorial data ("TutorialData/Tutorial.xml" and "TutorialFunctions.xml") travels with
// levels and saved games, which players exchange. The input is read as either file, in a tutorial
// level, and what was read is written back as saving the level would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "fuzz/FuzzSupport.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto level = std::make_shared<VelmorLevel>();
  level->Tutorial = 1;
  VelmorGame::CurrentLevel = level;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Tutorial.xml");
  if (doc) {
    VelmorTutorialSystem::CreateFromNode(doc.Root());
    VelmorTutorialFunctions::CreateFromNode(doc.Root());
    // A loaded mode and its hooks must stay within the modes there are.
    VelmorTutorialSystem::EnableMode();
    VelmorTutorialSystem::CancelMode();
    (void)VelmorTutorialFunctions::IsTurnEndingProhibited();
    velmor::xml::XmlElementText tutorial{"VelmorTutorial", {}, {}};
    VelmorTutorialSystem::SaveToNode(tutorial);
    (void)velmor::xml::RenderDocument(tutorial);
    velmor::xml::XmlElementText functions{"VelmorTutorialFunctions", {}, {}};
    VelmorTutorialFunctions::SaveToNode(functions);
    (void)velmor::xml::RenderDocument(functions);
  }
  VelmorGame::CurrentLevel.reset();
  return 0;
}
