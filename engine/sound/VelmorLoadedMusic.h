#pragma once
// A music file held whole in memory, to be streamed from there.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/zipengine/MemoryBank.h"

class VelmorLoadedMusic {
 public:
  // Null for the empty name. The archives are asked first, then the disk; a file found nowhere
  // gives an empty bank (logged), which streams nothing.
  static std::shared_ptr<VelmorLoadedMusic> Load(const std::string& file);
  // Drops the bank.
  int Destroy();

  std::shared_ptr<velmor::MemoryBank> Bank;
  std::uint8_t* Address = nullptr;
  int Length = 0;  // the bank's capacity in bytes
};
