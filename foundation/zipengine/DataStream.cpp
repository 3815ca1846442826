/*
 * Implements the line and whole-stream reads shared by the streams, and the two concrete streams:
 * one over a C file handle, one over bytes in memory. ReadLine and ReadAll are built on the
 * virtual Read, so they serve both and move the position.
 */
#include "foundation/zipengine/DataStream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace velmor {

std::string DataStream::ReadLine() {
  std::string line;
  char c;
  while (Read(&c, 1) == 1) {
    if (c == '\n') break;
    line.push_back(c);
  }
  // Drops the CR of a CR LF ending. An empty line and the end of the stream both give "", so only
  // Eof, asked beforehand, tells them apart.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string DataStream::ReadAll() {
  std::string out;
  std::int64_t left = Size() - Pos();
  if (left > 0) out.reserve(static_cast<std::size_t>(left));
  char buf[65536];
  for (std::size_t n; (n = Read(buf, sizeof buf)) > 0;) out.append(buf, n);
  return out;
}

std::unique_ptr<FileStream> FileStream::Open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  struct stat st;
  // fopen can succeed on a directory, so the type is checked on the open handle.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return std::unique_ptr<FileStream>(new FileStream(f, static_cast<std::int64_t>(st.st_size)));
}

FileStream::~FileStream() {
  Close();
}

std::size_t FileStream::Read(void* out, std::size_t count) {
  if (!file_ || count == 0) return 0;
  std::size_t n = std::fread(out, 1, count, file_);
  pos_ += static_cast<std::int64_t>(n);
  return n;
}

void FileStream::Seek(std::int64_t pos) {
  if (!file_) return;
  pos = std::clamp<std::int64_t>(pos, 0, size_);
  if (std::fseek(file_, static_cast<long>(pos), SEEK_SET) == 0) pos_ = pos;
}

void FileStream::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Keeps Eof true after closing.
  pos_ = size_;
}

}  // namespace velmor

std::unique_ptr<ZipRamStream> ZipRamStream::ZCreate(std::size_t size, int /*readable*/,
                                                    int /*writeable*/) {
  return std::make_unique<ZipRamStream>(std::vector<std::uint8_t>(size));
}

std::size_t ZipRamStream::Read(void* out, std::size_t count) {
  // Seek clamps and Close resets pos_, so it never exceeds the size and the subtraction cannot
  // wrap.
  std::size_t n = std::min(count, _data.size() - pos_);
  if (n) std::memcpy(out, _data.data() + pos_, n);
  pos_ += n;
  return n;
}

void ZipRamStream::Seek(std::int64_t pos) {
  pos_ = static_cast<std::size_t>(std::clamp<std::int64_t>(pos, 0, Size()));
}

void ZipRamStream::Close() {
  _data.clear();
  _data.shrink_to_fit();
  pos_ = 0;
}
