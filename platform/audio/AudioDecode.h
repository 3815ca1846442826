#pragma once
// Decoding through libsndfile from any seekable byte source: a file (or a part of one), a copy of
// memory, or the caller's file procedures.

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio::detail {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::int64_t Length() = 0;
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // whence as fseek; answers the new position or -1.
  virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
  virtual std::int64_t Tell() = 0;
};

// `length` 0 means up to the end of the file. Null with kErrorFileOpen when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, std::uint64_t offset,
                                           std::uint64_t length, int* error);
std::unique_ptr<ByteSource> OpenMemorySource(const void* data, std::uint64_t length);
// Calls procs->close when destroyed.
std::unique_ptr<ByteSource> OpenProcsSource(const FileProcs& procs, void* user);

struct TrackerModule;

class Decoder {
 public:
  // Null with kErrorFileForm when libsndfile cannot read the bytes.
  static std::unique_ptr<Decoder> Open(std::unique_ptr<ByteSource> source, int* error);
  // Tracker music (MOD, XM, S3M, IT ...) through libopenmpt, rendered as 44100 Hz stereo; null
  // with kErrorFileForm when the bytes are no module.
  static std::unique_ptr<Decoder> OpenTracker(std::unique_ptr<ByteSource> source, int* error);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int Channels() const { return info_.channels; }
  int Rate() const { return info_.samplerate; }
  std::int64_t Frames() const { return info_.frames; }
  int OriginalBits() const;
  // Interleaved frames; answers how many were read (0 at the end).
  std::int64_t ReadFloat(float* out, std::int64_t frames);
  bool SeekFrame(std::int64_t frame);
  // "NAME=value" comments, in libsndfile's string order.
  std::vector<std::string> Comments();
  ByteSource& Source() { return *source_; }

 private:
  Decoder() = default;
  std::unique_ptr<ByteSource> source_;
  SF_VIRTUAL_IO io_{};
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  TrackerModule* module_ = nullptr;
};

}  // namespace platform::audio::detail
