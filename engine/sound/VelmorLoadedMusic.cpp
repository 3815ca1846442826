/*
 * Reads a music file into a memory bank and publishes its address and length for streaming.
 */
#include "engine/sound/VelmorLoadedMusic.h"

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"

std::shared_ptr<VelmorLoadedMusic> VelmorLoadedMusic::Load(const std::string& file) {
  if (file.empty()) return nullptr;
  auto music = std::make_shared<VelmorLoadedMusic>();
  music->Bank = velmor::datafiles::LoadBank(file);  // archives first, then the disk
  if (!music->Bank) {
    TDebugger::DebugLog("Music file not found, it will not play: " + file);
    music->Bank = std::make_shared<velmor::MemoryBank>();
  }
  // Address points into Bank and lasts only as long as it does. An empty bank gives null and 0,
  // which StreamLoadedMusic turns into music without a stream.
  music->Address = music->Bank->Capacity() > 0 ? music->Bank->Buf() : nullptr;
  music->Length = static_cast<int>(music->Bank->Capacity());
  return music;
}

int VelmorLoadedMusic::Destroy() {
  Bank = nullptr;
  Address = nullptr;
  Length = 0;
  return 0;
}
