/*
 * Loads, feeds and releases streams, music and recordings. The static makers build an empty shared
 * object and call its member loader, which stores the library's handle and answers the object
 * itself; streams and music answer Null for handle 0, recordings do not. User streams and
 * recordings give the library their raw address to be called back with, so such an object must
 * live for as long as the library may call it. Release is explicit through Free, which for
 * recordings is static and takes no handle.
 */
#include "foundation/bass/TBassStream.h"

#include "foundation/bass/BassGlue.h"
#include "foundation/bass/TBassMusic.h"
#include "foundation/bass/TBassRecord.h"
#include "foundation/bass/TBassRecordInfo.h"
#include "foundation/debug/TDebugger.h"
#include "platform/audio/Audio.h"

namespace pa = platform::audio;

// Names the member handle, so it works only in non-static members; the static TBassRecord
// functions do without it.
#define H static_cast<pa::Handle>(handle)

// ---------------------------------------------------------------- TBassStream

std::shared_ptr<TBassStream> TBassStream::_create(int handle) {
  if (handle == 0) return nullptr;
  auto s = std::make_shared<TBassStream>();
  s->handle = handle;
  return s;
}

std::shared_ptr<TBassStream> TBassStream::StreamCreateFile(const std::string& file, int offset,
                                                           int length, int flags) {
  // The object has to be owned by a shared_ptr before CreateFile runs, because that ends in
  // shared_from_this. On failure this temporary is the only owner, so the object is destroyed when
  // Null is answered.
  return std::make_shared<TBassStream>()->CreateFile(file, offset, length, flags);
}

std::shared_ptr<TBassStream> TBassStream::StreamCreateMem(const void* memory, std::int64_t length,
                                                          int flags) {
  return std::make_shared<TBassStream>()->CreateMem(memory, length, flags);
}

std::shared_ptr<TBassStream> TBassStream::StreamCreateTStream(
    std::shared_ptr<TBassByteStream> stream, int system, int flags) {
  return std::make_shared<TBassStream>()->CreateTStream(std::move(stream), system, flags);
}

// NOLINTBEGIN(performance-unnecessary-value-param): taken like the factories that keep them
std::shared_ptr<TBassStream> TBassStream::StreamCreate(int, int, int, Callback,
                                                       std::shared_ptr<void>) {
  return nullptr;
}
// NOLINTEND(performance-unnecessary-value-param)
std::shared_ptr<TBassStream> TBassStream::StreamCreateFileUser() {
  return nullptr;
}
std::shared_ptr<TBassStream> TBassStream::StreamCreateURL() {
  return nullptr;
}

namespace {

std::shared_ptr<TBassStream> SelfOrNull(TBassStream* s) {
  // With a handle set, s must already be owned by a shared_ptr, or shared_from_this throws. It
  // yields a TBassChannel pointer, as the base class declares it; the downcast is right because s
  // is a TBassStream.
  return s->handle == 0 ? nullptr : std::static_pointer_cast<TBassStream>(s->shared_from_this());
}

}  // namespace

std::shared_ptr<TBassStream> TBassStream::CreateFile(const std::string& file, std::int64_t offset,
                                                     std::int64_t length, int flags) {
  handle = static_cast<int>(
      pa::StreamCreateFile(0, file.c_str(), static_cast<std::uint64_t>(offset),
                           static_cast<std::uint64_t>(length), static_cast<std::uint32_t>(flags)));
  return SelfOrNull(this);
}

std::shared_ptr<TBassStream> TBassStream::CreateMem(const void* memory, std::int64_t length,
                                                    int flags) {
  // The 1 marks memory as an address instead of a file name, and the 0 after it starts at the
  // first byte. The library reads from the block while playing, so the caller must keep it until
  // the stream is freed.
  handle = static_cast<int>(pa::StreamCreateFile(1, memory, 0, static_cast<std::uint64_t>(length),
                                                 static_cast<std::uint32_t>(flags)));
  return SelfOrNull(this);
}

std::shared_ptr<TBassStream> TBassStream::CreateTStream(std::shared_ptr<TBassByteStream> stream,
                                                        int system, int flags) {
  // The source is stored before the library call because the library may already read from it
  // while creating the stream, to find out the format.
  _stream = std::move(stream);
  // The library gets this as a plain address for the procedures, which does not count as a
  // reference.
  handle = static_cast<int>(pa::StreamCreateFileUser(static_cast<std::uint32_t>(system),
                                                     static_cast<std::uint32_t>(flags),
                                                     &bassglue::StreamProcs(), this));
  auto self = SelfOrNull(this);
  // The object holds a reference to itself, so it survives when the caller drops its last pointer
  // while the library still has the address. Free ends the cycle. When creation fails self is Null
  // and no cycle arises.
  keepAlive_ = self;
  return self;
}

// NOLINTBEGIN(performance-unnecessary-value-param): taken like the factories that keep them
std::shared_ptr<TBassStream> TBassStream::Create(int, int, int, Callback, std::shared_ptr<void>) {
  return nullptr;
}
// NOLINTEND(performance-unnecessary-value-param)
std::shared_ptr<TBassStream> TBassStream::CreateFileUser() {
  return nullptr;
}
std::shared_ptr<TBassStream> TBassStream::CreateURL() {
  return nullptr;
}

std::int64_t TBassStream::GetFilePosition(int mode) {
  return static_cast<std::int64_t>(pa::StreamGetFilePosition(H, static_cast<std::uint32_t>(mode)));
}

int TBassStream::PutData() {
  return 0;
}
int TBassStream::PutFileData() {
  return 0;
}
int TBassStream::Free() {
  // The library must let go of the stream first; clearing keepAlive_ earlier could destroy the
  // object while the procedures still use its address. Streams from a file or memory never set
  // keepAlive_ in their loaders, so clearing it changes nothing for them.
  int result = pa::StreamFree(H);
  keepAlive_ = nullptr;  // may release this object: nothing after this line
  return result;
}

// ---------------------------------------------------------------- TBassMusic

std::shared_ptr<TBassMusic> TBassMusic::MusicFileLoad(const std::string& file, std::int64_t offset,
                                                      int length, int flags, int freq) {
  return std::make_shared<TBassMusic>()->FileLoad(file, offset, length, flags, freq);
}

std::shared_ptr<TBassMusic> TBassMusic::MusicMemLoad(const void* memory, int length, int flags,
                                                     int freq) {
  return std::make_shared<TBassMusic>()->MemLoad(memory, length, flags, freq);
}

std::shared_ptr<TBassMusic> TBassMusic::FileLoad(const std::string& file, std::int64_t offset,
                                                 int length, int flags, int freq) {
  handle = static_cast<int>(pa::MusicLoad(
      0, file.c_str(), static_cast<std::uint64_t>(offset), static_cast<std::uint32_t>(length),
      static_cast<std::uint32_t>(flags), static_cast<std::uint32_t>(freq)));
  // A failed load leaves handle at 0; when called through MusicFileLoad, the object then has no
  // other owner and disappears.
  return handle == 0 ? nullptr : std::static_pointer_cast<TBassMusic>(shared_from_this());
}

std::shared_ptr<TBassMusic> TBassMusic::MemLoad(const void* memory, int length, int flags,
                                                int freq) {
  handle = static_cast<int>(pa::MusicLoad(1, memory, 0, static_cast<std::uint32_t>(length),
                                          static_cast<std::uint32_t>(flags),
                                          static_cast<std::uint32_t>(freq)));
  return handle == 0 ? nullptr : std::static_pointer_cast<TBassMusic>(shared_from_this());
}

int TBassMusic::Free() {
  // Music has its own release call in the library. TBassChannel declares no Free, so a caller must
  // keep the pointer as a TBassMusic to release it.
  return pa::MusicFree(H);
}

// ---------------------------------------------------------------- TBassRecord

std::shared_ptr<TBassRecord> TBassRecord::RecordStart(int freq, int chans, int flags, Callback proc,
                                                      std::shared_ptr<void> user) {
  return std::make_shared<TBassRecord>()->Start(freq, chans, flags, std::move(proc),
                                                std::move(user));
}

std::shared_ptr<TBassRecord> TBassRecord::Start(int freq, int chans, int flags, Callback proc,
                                                std::shared_ptr<void> user) {
  // Both members must be in place before RecordStart, since the library may call _proc from its
  // own thread before that call returns. _proc would find no callback and answer 0, which ends the
  // recording.
  callback = std::move(proc);
  userData = std::move(user);
  // The library keeps only the raw address of this object and no self-reference is taken as in
  // CreateTStream, so the caller must hold the answered pointer until recording has stopped.
  handle = static_cast<int>(
      pa::RecordStart(static_cast<std::uint32_t>(freq), static_cast<std::uint32_t>(chans),
                      static_cast<std::uint32_t>(flags), &TBassRecord::_proc, this));
  return std::static_pointer_cast<TBassRecord>(shared_from_this());
}

int TBassRecord::_proc(std::uint32_t, const void* buffer, std::uint32_t length, void* user) {
  auto* r = static_cast<TBassRecord*>(user);
  // Without an object or a callback nobody can take the data, and the 0 tells the library to stop
  // recording.
  if (!r || !r->callback) return 0;
  // userData goes by value, so the user object stays alive during the call even if the callback
  // replaces the member.
  return r->callback(r, buffer, static_cast<int>(length), r->userData);
}

int TBassRecord::Free() {
  return pa::RecordFree();
}
int TBassRecord::GetRecordDevice() {
  return pa::RecordGetDevice();
}
int TBassRecord::Init(int device) {
  const int result = pa::RecordInit(device);
  // The error code is read at once, as a later library call may overwrite it. Only a missing
  // device is logged; other failures show just as the 0 in result.
  if (result == 0 && pa::ErrorGetCode() == pa::kErrorDevice) {
    TDebugger::DebugLog("TBassRecord.Init: no recording device " + std::to_string(device) +
                        " (recording is off)");
  }
  return result;
}
int TBassRecord::SetDevice(int device) {
  return pa::RecordSetDevice(device);
}

int TBassRecord::SetInput(int input, int flags, float volume) {
  return pa::RecordSetInput(input, static_cast<std::uint32_t>(flags), volume);
}

int TBassRecord::GetInput(int input, float& volume) {
  return static_cast<int>(pa::RecordGetInput(input, &volume));
}

std::string TBassRecord::GetInputName(int input) {
  const char* n = pa::RecordGetInputName(input);
  // The text is copied out of the library's memory; an input without a name gives the empty text.
  return n ? std::string(n) : std::string();
}

std::shared_ptr<TBassRecordInfo> TBassRecord::GetRecordInfo() {
  // The new object takes over the copy and frees it later; if no copy could be made, _create
  // answers Null.
  return TBassRecordInfo::_create(bassglue::NewRecordInfo());
}
