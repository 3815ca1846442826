/*
 * Adds loading and release of music to the common channel members. The static makers create an
 * empty object and let its own loader set the inherited handle; a loader needs an object already
 * held by a shared_ptr, since it answers that same object.
 */
#pragma once
// A tracker-music channel.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/bass/TBassChannel.h"

class TBassMusic : public TBassChannel {
 public:
  // Null when the library answers handle 0.
  static std::shared_ptr<TBassMusic> MusicFileLoad(const std::string& file, std::int64_t offset,
                                                   int length, int flags, int freq);
  static std::shared_ptr<TBassMusic> MusicMemLoad(const void* memory, int length, int flags,
                                                  int freq);

  std::shared_ptr<TBassMusic> FileLoad(const std::string& file, std::int64_t offset, int length,
                                       int flags, int freq);
  std::shared_ptr<TBassMusic> MemLoad(const void* memory, int length, int flags, int freq);
  int Free();
};
