// A bitmap font's glyph file (".fnt") can come with a mod: read the input as the GUI reads a
// glyph file, then build the 3D engine's font from its records and measure a text with it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "gui/text/qnGUIFont.h"
#include "platform/gfx/surfaces/Fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/Fuzz.fnt", data, size);
  // Read as the font loader reads it; the font image needs a started 3D engine, the records not.
  auto bank = VelmorGraphicsEngine::LoadBank("Interfaces/Fuzz.fnt");
  if (bank) {
    (void)qnTV65GUIFont::HeightFromGlyphs(*bank);
    auto& store = platform::gfx::FontStore::Instance();
    const int id =
        store.CreateCustom("FuzzFont", 0, static_cast<int>(bank->Size() / 20), bank->Buf());
    if (const platform::gfx::Font* made = store.Get(id)) {
      float w = 0, h = 0;
      platform::gfx::FontStore::Measure(*made, "Start\nQuit \xe9", w, h);
    }
    store.Delete(id);
  }
  return 0;
}
