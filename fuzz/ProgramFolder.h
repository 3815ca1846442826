#pragma once
// For the targets of readers that open files by data path: the scratch folder becomes the program
// folder (working folder, base folder, debug log) with a graphics engine and an empty archive set,
// made once per process as the game makes them at start-up. Data paths are relative to the working
// folder, so these targets leave the one they started in: name inputs and the crash file prefix
// with absolute paths (scripts/fuzz and the replay do).

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/ini/INIFileManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioTesting.h"

namespace velmor::fuzz {

inline VelmorGraphicsEngine& ProgramFolder() {
  static VelmorGraphicsEngine* const engine = [] {
    const std::string& folder = ScratchFolder();
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
    TDebugger::Initialize(folder + "VDebug.txt", folder + "SeriousErrors.txt");
    VelmorGraphicsEngine::SetBaseFolder(folder);
    // Lives as long as the process: readers find it through VelmorGraphicsEngine::Get().
    auto* made = new VelmorGraphicsEngine();  // NOLINT(cppcoreguidelines-owning-memory)
    made->Archive = std::make_shared<VelmorArchive>();
    return made;
  }();
  return *engine;
}

// The program folder's engine started as the game starts it, once: the headless 3D stand-in with
// its texture factory, a test sound device and the INI store in the scratch folder. For readers
// whose objects load pictures, meshes or sounds.
inline VelmorGraphicsEngine& StartedEngine() {
  static VelmorGraphicsEngine* const engine = [] {
    VelmorGraphicsEngine& made = ProgramFolder();
    platform::audio::testing::UseTestDevices({"Speakers"});
    INIFileManager::Initialize(ScratchFolder());
    made.Initialize(ScratchFolder(), 640, 480, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
    return &made;
  }();
  return *engine;
}

}  // namespace velmor::fuzz
