// A scrolling text comes from a file a mod or the data may hold: cut into lines, rolled up the
// screen until the text starts again, and destroyed.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "gui/text/VelmorScroller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  VelmorScroller::Load(velmor::fuzz::WriteScratchFile("Credits.txt", data, size), nullptr);
  VelmorScroller::Activate();
  for (int i = 0; i < 600; ++i) VelmorScroller::UpdateAll(0.0f);
  VelmorScroller::Deactivate();
  VelmorScroller::Activate();
  VelmorScroller::Destroy();
  return 0;
}
