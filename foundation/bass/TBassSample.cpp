/*
 * Wraps a sample handle and forwards to the library's sample functions. The makers load or create
 * a sample and box its handle, SampleGetChannel asks for a channel to play it on, and GetInfo and
 * SetInfo carry the attributes out and back through a separate heap copy. Dropping the object does
 * not release the sample in the library; that takes a call of Free.
 */
#include "foundation/bass/TBassSample.h"

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBassChannel.h"
#include "foundation/bass/TBassSampleInfo.h"
#include "platform/audio/Audio.h"

namespace pa = platform::audio;

#define H static_cast<pa::Handle>(handle)

namespace {

// Boxes handle 0 like any other, unlike TBassChannel::_create, so a caller has to test handle to
// learn whether loading worked.
std::shared_ptr<TBassSample> Wrap(pa::Handle h) {
  auto s = std::make_shared<TBassSample>();
  s->handle = static_cast<int>(h);
  return s;
}

}  // namespace

std::shared_ptr<TBassSample> TBassSample::SampleCreate(int length, int freq, int chans, int max,
                                                       int flags) {
  return Wrap(pa::SampleCreate(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(freq),
                               static_cast<std::uint32_t>(chans), static_cast<std::uint32_t>(max),
                               static_cast<std::uint32_t>(flags)));
}

std::shared_ptr<TBassSample> TBassSample::SampleFileLoad(const std::string& file,
                                                         std::int64_t offset, int length, int max,
                                                         int flags) {
  // The leading 0 says that the next argument is a file name; SampleMemLoad passes 1 there, which
  // makes it a memory address.
  return Wrap(pa::SampleLoad(0, file.c_str(), static_cast<std::uint64_t>(offset),
                             static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(max),
                             static_cast<std::uint32_t>(flags)));
}

std::shared_ptr<TBassSample> TBassSample::SampleMemLoad(const void* memory, std::int64_t offset,
                                                        int length, int max, int flags) {
  return Wrap(pa::SampleLoad(1, memory, static_cast<std::uint64_t>(offset),
                             static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(max),
                             static_cast<std::uint32_t>(flags)));
}

std::shared_ptr<TBassSample> TBassSample::Create() {
  return nullptr;
}
std::shared_ptr<TBassSample> TBassSample::FileLoad() {
  return nullptr;
}
std::shared_ptr<TBassSample> TBassSample::MemLoad() {
  return nullptr;
}

int TBassSample::Free() {
  return pa::SampleFree(H);
}

std::shared_ptr<TBassChannel> TBassSample::SampleGetChannel(int onlynew) {
  // A new TBassChannel is made for each non-zero handle, so two calls can answer different objects
  // that stand for the same channel.
  return TBassChannel::_create(static_cast<int>(pa::SampleGetChannel(H, onlynew)));
}

int TBassSample::Stop() {
  return pa::SampleStop(H);
}

std::shared_ptr<TBassSampleInfo> TBassSample::GetInfo() {
  return TBassSampleInfo::_create(bassglue::NewSampleInfo(handle));
}

int TBassSample::SetInfo(const std::shared_ptr<TBassSampleInfo>& info) {
  // The library's result is dropped here and in SetData and GetData, so their answer of 0 does not
  // tell success from failure.
  pa::SampleSetInfo(H, info ? info->sampleinfoPtr : nullptr);
  return 0;
}

int TBassSample::SetData(const void* buffer) {
  pa::SampleSetData(H, buffer);
  return 0;
}

int TBassSample::GetData(void* buffer) {
  // No length is passed, so buffer must have room for the whole sample; GetLength of the sample's
  // information gives that size in bytes.
  pa::SampleGetData(H, buffer);
  return 0;
}

std::vector<std::shared_ptr<TBassChannel>> TBassSample::GetChannels() {
  return {};
}
