#pragma once
// The native support of the audio binding: heap copies of the library's information structures,
// tag lists, level words, 64-bit halves and the four file procedures of a user stream.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

class TBassStream;

namespace bassglue {

// Heap copies filled by the library; null (and nothing left allocated) when the call fails. The
// device copy is also null when the device's flags are 0. Free with the matching Free*.
platform::audio::Info* NewInfo();
platform::audio::SampleInfo* NewSampleInfo(int sample);
platform::audio::DeviceInfo* NewDeviceInfo(int device);
platform::audio::RecordInfo* NewRecordInfo();
platform::audio::Vector3* NewVector();
void FreeInfo(platform::audio::Info* p);
void FreeSampleInfo(platform::audio::SampleInfo* p);
void FreeDeviceInfo(platform::audio::DeviceInfo* p);
void FreeRecordInfo(platform::audio::RecordInfo* p);
void FreeVector(platform::audio::Vector3* p);

// A series of NUL-terminated strings closed by an empty one; null gives no texts.
std::vector<std::string> SplitTags(const char* tags);
// The low 16 bits to left, the high 16 bits to right.
void SplitLevel(std::uint32_t word, int& left, int& right);
// The low and high 16-bit halves of the low 32 bits.
void SplitLowHigh(std::uint64_t value, int& low, int& high);

// The procedures through which the library reads a TBassStream's byte stream; the user value is
// the TBassStream.
const platform::audio::FileProcs& StreamProcs();

}  // namespace bassglue
