#pragma once
// Read-only byte streams handed out by the file access: an archive entry held in memory
// (ZipRamStream) or a disk file (velmor::FileStream). Readers take whichever they get through the
// common interface; a stream closes itself when released.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velmor {

class DataStream {
 public:
  virtual ~DataStream() = default;

  // Copies up to `count` bytes to `out` and advances; returns the number copied (0 at the end).
  virtual std::size_t Read(void* out, std::size_t count) = 0;
  // Byte position, total size, and a move to an absolute position (clamped to [0, Size]).
  virtual std::int64_t Pos() const = 0;
  virtual std::int64_t Size() const = 0;
  virtual void Seek(std::int64_t pos) = 0;
  // Releases the underlying resource; later reads return nothing.
  virtual void Close() = 0;

  bool Eof() const { return Pos() >= Size(); }
  // Exactly `count` bytes, or false (the position is then wherever the short read left it).
  bool ReadExact(void* out, std::size_t count) { return Read(out, count) == count; }
  // The next line without its LF or CR LF; the last line may end without one.
  std::string ReadLine();
  // Everything from the position to the end.
  std::string ReadAll();
};

// A read-only disk file.
class FileStream : public DataStream {
 public:
  // Null when the path is not a regular file that can be opened for reading.
  static std::unique_ptr<FileStream> Open(const std::string& path);
  ~FileStream() override;

  std::size_t Read(void* out, std::size_t count) override;
  std::int64_t Pos() const override { return pos_; }
  std::int64_t Size() const override { return size_; }
  void Seek(std::int64_t pos) override;
  void Close() override;

 private:
  FileStream(std::FILE* f, std::int64_t size) : file_(f), size_(size) {}
  std::FILE* file_;
  std::int64_t size_;
  std::int64_t pos_ = 0;
};

}  // namespace velmor

// A read-only memory stream that owns its bytes (an extracted archive entry).
class ZipRamStream : public velmor::DataStream {
 public:
  ZipRamStream() = default;
  explicit ZipRamStream(std::vector<std::uint8_t> data) : _data(std::move(data)) {}
  // A stream of `size` zero bytes at position 0 (filled by the extractor through Buffer()).
  static std::unique_ptr<ZipRamStream> ZCreate(std::size_t size, int readable = 1,
                                               int writeable = 0);

  std::size_t Read(void* out, std::size_t count) override;
  std::int64_t Pos() const override { return static_cast<std::int64_t>(pos_); }
  std::int64_t Size() const override { return static_cast<std::int64_t>(_data.size()); }
  void Seek(std::int64_t pos) override;
  void Close() override;

  // The whole content, for handing to loaders that read memory.
  const std::uint8_t* Buffer() const { return _data.data(); }
  std::uint8_t* Buffer() { return _data.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return _data; }

 private:
  std::vector<std::uint8_t> _data;
  std::size_t pos_ = 0;
};
