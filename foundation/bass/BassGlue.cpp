/*
 * Bridges the audio library's C-style data to the binding. The New functions allocate a structure,
 * let the library fill it and pass ownership to the caller, or delete it and return null on
 * failure. The split functions unpack packed words and tag lists, and the file procedures forward
 * the library's reads on a user stream to the byte stream held by its TBassStream.
 */
#include "foundation/bass/BassGlue.h"

#include "foundation/bass/TBassStream.h"

namespace pa = platform::audio;

namespace bassglue {

pa::Info* NewInfo() {
  auto* p = new pa::Info{};
  if (!pa::GetInfo(p)) {
    delete p;
    return nullptr;
  }
  return p;
}

pa::SampleInfo* NewSampleInfo(int sample) {
  auto* p = new pa::SampleInfo{};
  if (!pa::SampleGetInfo(static_cast<pa::Handle>(sample), p)) {
    delete p;
    return nullptr;
  }
  return p;
}

pa::DeviceInfo* NewDeviceInfo(int device) {
  auto* p = new pa::DeviceInfo{};
  // The flags are read only after the call succeeds; a device with no flags set is treated like a
  // failed query.
  if (!pa::GetDeviceInfo(device, p) || p->flags == 0) {
    delete p;
    return nullptr;
  }
  return p;
}

pa::RecordInfo* NewRecordInfo() {
  auto* p = new pa::RecordInfo{};
  if (!pa::RecordGetInfo(p)) {
    delete p;
    return nullptr;
  }
  return p;
}

pa::Vector3* NewVector() {
  return new pa::Vector3;
}

void FreeInfo(pa::Info* p) {
  delete p;
}
void FreeSampleInfo(pa::SampleInfo* p) {
  delete p;
}
void FreeDeviceInfo(pa::DeviceInfo* p) {
  delete p;
}
void FreeRecordInfo(pa::RecordInfo* p) {
  delete p;
}
void FreeVector(pa::Vector3* p) {
  delete p;
}

std::vector<std::string> SplitTags(const char* tags) {
  std::vector<std::string> out;
  if (!tags) return out;
  while (*tags) {
    out.emplace_back(tags);
    // Steps over the text and its NUL: "a", NUL, "bc", NUL, NUL gives "a" and "bc", then stops at
    // the empty string.
    tags += out.back().size() + 1;
  }
  return out;
}

// For example, 0x80004000 gives left 16384 and right 32768.
void SplitLevel(std::uint32_t word, int& left, int& right) {
  left = static_cast<int>(word & 0xffff);
  right = static_cast<int>(word >> 16);
}

// Bits 32 and up are dropped: 0x123456789 gives low 0x6789 and high 0x2345.
void SplitLowHigh(std::uint64_t value, int& low, int& high) {
  low = static_cast<int>(value & 0xffff);
  high = static_cast<int>((value >> 16) & 0xffff);
}

namespace {

// Gives null when there is no stream or it holds no byte stream; the procedures then do nothing or
// answer 0 bytes.
TBassByteStream* ByteStream(void* user) {
  auto* s = static_cast<TBassStream*>(user);
  return s ? s->_stream.get() : nullptr;
}

void ProcClose(void* user) {
  if (auto* b = ByteStream(user)) b->Close();
}

std::uint64_t ProcLength(void* user) {
  auto* b = ByteStream(user);
  return b ? static_cast<std::uint64_t>(static_cast<std::int64_t>(b->Size())) : 0;
}

std::uint32_t ProcRead(void* buffer, std::uint32_t length, void* user) {
  auto* b = ByteStream(user);
  if (!b) return 0;
  int got = b->Read(buffer, static_cast<int>(length));
  // A negative count cast to unsigned would look like a huge read, so it is reported as 0 bytes.
  return got > 0 ? static_cast<std::uint32_t>(got) : 0;
}

// The byte stream takes 32-bit positions: only the low half of the offset is passed on, and the
// answer is always success.
int ProcSeek(std::uint64_t offset, void* user) {
  if (auto* b = ByteStream(user)) b->Seek(static_cast<int>(static_cast<std::uint32_t>(offset)));
  return 1;
}

const pa::FileProcs kProcs{ProcClose, ProcLength, ProcRead, ProcSeek};

}  // namespace

const pa::FileProcs& StreamProcs() {
  return kProcs;
}

}  // namespace bassglue
