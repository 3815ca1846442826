/*
 * Turns sampled audio, through libsndfile, and tracker modules, through libopenmpt, into
 * interleaved float frames behind one Decoder. Bytes come from a ByteSource over a file range, a
 * copied memory block or the caller's procedures, and each source keeps its own position. For
 * libsndfile the Vio functions forward virtual I/O calls to that source, so ReadFloat ends up in
 * its Read. A module is loaded in one piece instead; module_ is then set, file_ stays null, and
 * the later methods branch on module_. The Decoder owns the source, which has to outlive the
 * libsndfile handle.
 */
#include "platform/audio/AudioDecode.h"

#include <libopenmpt/libopenmpt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/os/ContentFolders.h"

namespace platform::audio::detail {
namespace {

// A window of length_ bytes that starts at begin_ in an open file. Positions are relative to the
// window, and the FILE belongs to this object.
class FileSource : public ByteSource {
 public:
  FileSource(std::FILE* f, std::int64_t begin, std::int64_t length)
      : file_(f), begin_(begin), length_(length) {}
  ~FileSource() override { std::fclose(file_); }
  std::int64_t Length() override { return length_; }
  std::int64_t Read(void* buffer, std::int64_t count) override {
    // Cut to what is left of the window, so a decoder does not run into whatever follows it in the
    // same file: with length_ 800 and pos_ 700, a request for 200 gets 100.
    count = std::clamp<std::int64_t>(count, 0, length_ - pos_);
    if (count == 0) return 0;
    // The stream is positioned before each read because Seek changes pos_ and leaves the FILE
    // alone.
    if (std::fseek(file_, static_cast<long>(begin_ + pos_), SEEK_SET) != 0) return 0;
    auto got = static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
    pos_ += got;
    return got;
  }
  std::int64_t Seek(std::int64_t offset, int whence) override {
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. From the end, offset -128
    // in a window of 800 bytes gives 672.
    std::int64_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? length_ : 0;
    std::int64_t to = base + offset;
    if (to < 0) return -1;
    pos_ = to;
    return pos_;
  }
  std::int64_t Tell() override { return pos_; }

 private:
  std::FILE* file_;
  std::int64_t begin_;
  std::int64_t length_;
  std::int64_t pos_ = 0;
};

// Holds its own bytes, so the caller's buffer is not needed once the source exists.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Length() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Read(void* buffer, std::int64_t count) override {
    count = std::clamp<std::int64_t>(count, 0, Length() - pos_);
    if (count > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(count));
    pos_ += std::max<std::int64_t>(count, 0);
    return std::max<std::int64_t>(count, 0);
  }
  std::int64_t Seek(std::int64_t offset, int whence) override {
    std::int64_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? Length() : 0;
    if (base + offset < 0) return -1;
    pos_ = base + offset;
    return pos_;
  }
  std::int64_t Tell() override { return pos_; }

 private:
  std::vector<unsigned char> bytes_;
  std::int64_t pos_ = 0;
};

// The caller's procedures can only seek to an absolute offset; the position is kept here.
class ProcsSource : public ByteSource {
 public:
  ProcsSource(const FileProcs& procs, void* user) : procs_(procs), user_(user) {}
  ~ProcsSource() override {
    if (procs_.close) procs_.close(user_);
  }
  std::int64_t Length() override {
    return procs_.length ? static_cast<std::int64_t>(procs_.length(user_)) : 0;
  }
  std::int64_t Read(void* buffer, std::int64_t count) override {
    if (!procs_.read || count <= 0) return 0;
    // At most 1 << 30 bytes are asked for at once, so the count fits the 32-bit parameter; a
    // larger request comes back short.
    auto got = static_cast<std::int64_t>(procs_.read(
        buffer, static_cast<std::uint32_t>(std::min<std::int64_t>(count, 1 << 30)), user_));
    // An answer outside 0 .. count is taken as a failed read and leaves pos_ unchanged.
    if (got < 0 || got > count) return 0;
    pos_ += got;
    return got;
  }
  std::int64_t Seek(std::int64_t offset, int whence) override {
    std::int64_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? Length() : 0;
    std::int64_t to = base + offset;
    if (to < 0 || !procs_.seek || !procs_.seek(static_cast<std::uint64_t>(to), user_)) return -1;
    // Stored after the procedure has accepted the offset, so a refused seek keeps the old
    // position.
    pos_ = to;
    return pos_;
  }
  std::int64_t Tell() override { return pos_; }

 private:
  FileProcs procs_;
  void* user_;
  std::int64_t pos_ = 0;
};

// The void pointer must have been made from a ByteSource pointer, as Open does with source_.get(),
// because the cast back does not adjust for a derived class.
ByteSource& Src(void* user) {
  return *static_cast<ByteSource*>(user);
}

sf_count_t VioLength(void* user) {
  return Src(user).Length();
}
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
  return Src(user).Seek(offset, whence);
}
sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
  return Src(user).Read(ptr, count);
}
// Fills the write slot of libsndfile's table; Open uses SFM_READ, so it just reports that nothing
// was written.
sf_count_t VioWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t VioTell(void* user) {
  return Src(user).Tell();
}

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, std::uint64_t offset,
                                           std::uint64_t length, int* error) {
  // A refused path gets the same error as one that cannot be opened.
  if (!platform::os::ContentMayRead(path)) {
    *error = kErrorFileOpen;
    return nullptr;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = kErrorFileOpen;
    return nullptr;
  }
  // A folder or a device opens too, and reports a size that is no file's.
  struct stat st;
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    // Until FileSource takes f over, each early return has to close it.
    std::fclose(f);
    *error = kErrorFileOpen;
    return nullptr;
  }
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  // An offset equal to the size passes and gives an empty source; one beyond it is a bad
  // parameter, not a failed open.
  if (size < 0 || offset > static_cast<std::uint64_t>(size)) {
    std::fclose(f);
    *error = size < 0 ? kErrorFileOpen : kErrorIllParam;
    return nullptr;
  }
  std::uint64_t rest = static_cast<std::uint64_t>(size) - offset;
  // For a file of 1000 bytes and offset 200, rest is 800: a length of 0 or 900 becomes 800, and
  // 300 stays 300.
  if (length == 0 || length > rest) length = rest;
  return std::make_unique<FileSource>(f, static_cast<std::int64_t>(offset),
                                      static_cast<std::int64_t>(length));
}

std::unique_ptr<ByteSource> OpenMemorySource(const void* data, std::uint64_t length) {
  auto p = static_cast<const unsigned char*>(data);
  return std::make_unique<MemorySource>(std::vector<unsigned char>(p, p + length));
}

std::unique_ptr<ByteSource> OpenProcsSource(const FileProcs& procs, void* user) {
  return std::make_unique<ProcsSource>(procs, user);
}

std::unique_ptr<Decoder> Decoder::Open(std::unique_ptr<ByteSource> source, int* error) {
  std::unique_ptr<Decoder> d(new Decoder);
  // Once the Decoder holds the source and the handle, the failing return below releases both
  // through the destructor.
  d->source_ = std::move(source);
  d->io_ = SF_VIRTUAL_IO{VioLength, VioSeek, VioRead, VioWrite, VioTell};
  d->file_ = sf_open_virtual(&d->io_, SFM_READ, &d->info_, d->source_.get());
  if (!d->file_ || d->info_.channels < 1 || d->info_.samplerate < 1 ||
      static_cast<std::uint32_t>(d->info_.samplerate) > kMaxOutputRate) {
    *error = kErrorFileForm;
    return nullptr;
  }
  // A damaged file can claim any length (libsndfile answers SF_COUNT_MAX for some): a length in
  // bytes that would not fit, or more frames than any codec makes of the bytes there are, is
  // unknown rather than reported.
  const std::int64_t bytes = d->source_->Length();
  constexpr std::int64_t kMostFramesPerByte = 4096;
  // Dividing avoids the overflow a multiplication could cause. With 1000 bytes, 4100095 frames are
  // still believed, while 4100096 / 4096 is 1001 and makes the count -1.
  if (d->info_.frames < 0 ||
      d->info_.frames > std::numeric_limits<std::int64_t>::max() / (8 * d->info_.channels) ||
      (bytes >= 0 && d->info_.frames / kMostFramesPerByte > bytes)) {
    d->info_.frames = -1;
  }
  return d;
}

struct TrackerModule {
  openmpt_module* module = nullptr;
};

namespace {
constexpr int kTrackerRate = 44100;
}  // namespace

std::unique_ptr<Decoder> Decoder::OpenTracker(std::unique_ptr<ByteSource> source, int* error) {
  // libopenmpt reads a module whole; modules are small.
  const std::int64_t length = source ? source->Length() : 0;
  std::vector<char> bytes(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)));
  // Read continues from the current position, so the source is rewound first; a short read counts
  // as a failure.
  if (!source || length <= 0 || source->Seek(0, SEEK_SET) < 0 ||
      source->Read(bytes.data(), length) != length) {
    *error = kErrorFileForm;
    return nullptr;
  }
  // libopenmpt does not need the input once the module exists, so bytes may go when this function
  // returns.
  openmpt_module* module =
      openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!module) {
    *error = kErrorFileForm;
    return nullptr;
  }
  std::unique_ptr<Decoder> d(new Decoder);
  d->source_ = std::move(source);
  d->module_ = new TrackerModule{module};
  d->info_.channels = 2;
  d->info_.samplerate = kTrackerRate;
  // The frame count follows from the duration: 2.5 seconds give 110250 frames.
  d->info_.frames = static_cast<sf_count_t>(
      std::llround(openmpt_module_get_duration_seconds(module) * kTrackerRate));
  return d;
}

// This body runs before the members are destroyed, so source_ is still there for libsndfile while
// sf_close runs.
Decoder::~Decoder() {
  if (file_) sf_close(file_);
  if (module_) {
    openmpt_module_destroy(module_->module);
    delete module_;
  }
}

// 16 is also the answer for compressed formats and for modules, whose info_.format stays 0.
int Decoder::OriginalBits() const {
  switch (info_.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 32;
    case SF_FORMAT_DOUBLE:
      return 64;
    default:
      return 16;
  }
}

std::int64_t Decoder::ReadFloat(float* out, std::int64_t frames) {
  if (module_) {
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    return static_cast<std::int64_t>(openmpt_module_read_interleaved_float_stereo(
        module_->module, kTrackerRate, static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)),
        out));
  }
  return sf_readf_float(file_, out, frames);
}

bool Decoder::SeekFrame(std::int64_t frame) {
  if (module_) {
    // libopenmpt seeks by time, so frame 66150 becomes 1.5 seconds. The position it lands on is
    // not compared with the request.
    openmpt_module_set_position_seconds(module_->module, static_cast<double>(frame) / kTrackerRate);
    return true;
  }
  return sf_seek(file_, frame, SEEK_SET) >= 0;
}

std::vector<std::string> Decoder::Comments() {
  static const struct {
    int id;
    const char* name;
  } kNames[] = {{SF_STR_TITLE, "TITLE"},
                {SF_STR_ARTIST, "ARTIST"},
                {SF_STR_ALBUM, "ALBUM"},
                {SF_STR_DATE, "DATE"},
                {SF_STR_COMMENT, "COMMENT"},
                {SF_STR_GENRE, "GENRE"},
                {SF_STR_TRACKNUMBER, "TRACKNUMBER"},
                {SF_STR_COPYRIGHT, "COPYRIGHT"}};
  std::vector<std::string> out;
  if (module_) {
    const char* title = openmpt_module_get_metadata(module_->module, "title");
    if (title && *title) out.push_back(std::string("TITLE=") + title);
    // The title is allocated by libopenmpt and has to be given back after it is copied, unlike the
    // strings from sf_get_string below, which libsndfile keeps.
    openmpt_free_string(title);
    return out;
  }
  for (const auto& n : kNames) {
    if (const char* v = sf_get_string(file_, n.id)) out.push_back(std::string(n.name) + "=" + v);
  }
  return out;
}

}  // namespace platform::audio::detail
