// Streams: sounds decoded while they play, from a file, memory or the caller's procedures.

#include "platform/audio/AudioState.h"

namespace platform::audio {
namespace detail {

// Turns the caller's input into a byte source: with `mem` set, `file` is the start of a memory
// block, otherwise it is a path. Both rejections made here set *error before returning null, and
// callers hand that code to Fail.
std::unique_ptr<detail::ByteSource> OpenSource(int mem, const void* file, std::uint64_t offset,
                                               std::uint64_t length, int* error) {
  if (!file) {
    *error = kErrorFileOpen;
    return nullptr;
  }
  if (mem) {
    // A bare pointer carries no size, so memory input needs an explicit length; for a path the
    // length goes on to OpenFileSource unchecked.
    if (length == 0) {
      *error = kErrorIllParam;
      return nullptr;
    }
    return detail::OpenMemorySource(static_cast<const unsigned char*>(file) + offset, length);
  }
  return detail::OpenFileSource(static_cast<const char*>(file), offset, length, error);
}

}  // namespace detail

using namespace detail;

namespace {

// Takes no lock itself, so the caller must already hold s.mu.
Handle AddStream(State& s, std::unique_ptr<Decoder> dec, std::uint32_t flags) {
  Channel c;
  c.chans = static_cast<std::uint32_t>(dec->Channels());
  c.freq = static_cast<std::uint32_t>(dec->Rate());
  c.flags = flags;
  // Each comment is closed with a zero byte: "A=1" and "B=2" are stored as 8 bytes.
  for (const auto& t : dec->Comments()) {
    c.tags += t;
    c.tags.push_back('\0');
  }
  // The decoder is moved only now because the channel count, rate and comments above are read from
  // it.
  c.decoder = std::move(dec);
  Handle h = NewHandle(s);
  s.channels.emplace(h, std::move(c));
  return h;
}

}  // namespace

Handle StreamCreateFile(int mem, const void* file, std::uint64_t offset, std::uint64_t length,
                        std::uint32_t flags) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  int error = kOk;
  auto src = OpenSource(mem, file, offset, length, &error);
  if (!src) return Fail(error, 0u);
  auto dec = Decoder::Open(std::move(src), &error);
  if (!dec) return Fail(error, 0u);
  return Ok(AddStream(s, std::move(dec), flags));
}

Handle StreamCreateFileUser(std::uint32_t, std::uint32_t flags, const FileProcs* procs,
                            void* user) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  // These three procedures are required; any other member of FileProcs goes unchecked.
  if (!procs || !procs->read || !procs->length || !procs->seek) return Fail(kErrorIllParam, 0u);
  int error = kOk;
  auto dec = Decoder::Open(detail::OpenProcsSource(*procs, user), &error);
  if (!dec) return Fail(error, 0u);
  return Ok(AddStream(s, std::move(dec), flags));
}

int StreamFree(Handle stream) {
  State& s = S();
  Lock lock(s.mu);
  Channel* c = FindChannel(s, stream);
  // Channels without a decoder share the same map, so such a handle is refused here rather than
  // erased.
  if (!c || !c->decoder) return Fail(kErrorHandle, 0);
  s.channels.erase(stream);
  return Ok(1);
}

// Answers byte positions in the source, not playing time. Failure is all bits set, because 0 is a
// valid position.
std::uint64_t StreamGetFilePosition(Handle stream, std::uint32_t mode) {
  State& s = S();
  Lock lock(s.mu);
  Channel* c = FindChannel(s, stream);
  if (!c || !c->decoder) return Fail(kErrorHandle, ~std::uint64_t{0});
  auto& src = c->decoder->Source();
  switch (mode) {
    case 0:  // current
    case 1:  // decoded so far
      return Ok(static_cast<std::uint64_t>(src.Tell()));
    case 2:  // end
    case 5:  // size
      return Ok(static_cast<std::uint64_t>(src.Length()));
    default:
      return Fail(kErrorNotAvail, ~std::uint64_t{0});
  }
}

// The module plays as a stream of its rendered sound; `freq` 0 keeps the decoder's rate.
Handle MusicLoad(int mem, const void* file, std::uint64_t offset, std::uint32_t length,
                 std::uint32_t flags, std::uint32_t /*freq*/) {
  State& s = S();
  Lock lock(s.mu);
  if (!s.initialised) return Fail(kErrorInit, 0u);
  int error = kOk;
  auto src = OpenSource(mem, file, offset, length, &error);
  if (!src) return Fail(error, 0u);
  // Apart from OpenTracker this follows StreamCreateFile, and the result is an ordinary stream
  // channel.
  auto dec = Decoder::OpenTracker(std::move(src), &error);
  if (!dec) return Fail(error, 0u);
  return Ok(AddStream(s, std::move(dec), flags));
}

// Music lives among the stream channels, so StreamFree can release it.
int MusicFree(Handle music) {
  return StreamFree(music);
}

}  // namespace platform::audio
