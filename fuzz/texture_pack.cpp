// A theme's atlas description ("Interfaces/GI.xml") can come with a mod: read the input as the
// GUI reads its theme, then look pieces up by name as the gadgets do.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "gui/system/qnGUISystem.h"
#include "gui/system/tTexturePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/GI.xml", data, size);
  qnGUISystem::ThemeAtlas = tTexturePack::Load("Interfaces/GI.xml");
  if (qnGUISystem::ThemeAtlas) {
    for (const auto& [name, image] : qnGUISystem::ThemeAtlas->ImageMap) {
      (void)qnGUISystem::GetThemeImage(name);
    }
    int x = 0, y = 0, w = 0, h = 0;
    (void)qnGUISystem::ThemeAtlas->GetImagePositionDetailsByName("ColorRed.png", x, y, w, h);
    (void)qnGUISystem::GetThemeImage("Mouse01_NormalStatic.png");
  }
  qnGUISystem::ThemeAtlas.reset();
  return 0;
}
