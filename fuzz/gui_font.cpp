// A bitmap font's glyph file (".fnt") can come with a mod: load the input as the GUI loads a
// font, then build the 3D engine's font from its records and measure a text with it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "gui/qnGUIFont.h"
#include "platform/gfx/surfaces/Fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/Fuzz.fnt", data, size);
  auto font = qnTV65GUIFont::Load("Fuzz", "Fuzz", "FuzzFont");
  if (font->DefBank) {
    auto& store = platform::gfx::FontStore::Instance();
    const int id = store.CreateCustom("FuzzFont", 0, font->NumChars, font->DefBank->Buf());
    if (const platform::gfx::Font* made = store.Get(id)) {
      float w = 0, h = 0;
      platform::gfx::FontStore::Measure(*made, "Start\nQuit \xe9", w, h);
    }
    store.Delete(id);
  }
  font->Destroy();
  return 0;
}
