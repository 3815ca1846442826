#pragma once
// For the targets of readers that open files by data path: the scratch folder becomes the program
// folder (base folder and debug log) with a graphics engine and an empty archive set, made once
// per process as the game makes them at start-up. The working folder stays: libFuzzer names its
// inputs and crash files relative to it.

#include <memory>
#include <string>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "fuzz/FuzzSupport.h"

namespace velmor::fuzz {

inline VelmorGraphicsEngine& ProgramFolder() {
  static VelmorGraphicsEngine* const engine = [] {
    const std::string& folder = ScratchFolder();
    TDebugger::Initialize(folder + "VDebug.txt", folder + "SeriousErrors.txt");
    VelmorGraphicsEngine::SetBaseFolder(folder);
    // Lives as long as the process: readers find it through VelmorGraphicsEngine::Get().
    auto* made = new VelmorGraphicsEngine();  // NOLINT(cppcoreguidelines-owning-memory)
    made->Archive = std::make_shared<VelmorArchive>();
    return made;
  }();
  return *engine;
}

}  // namespace velmor::fuzz
