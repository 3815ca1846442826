#pragma once
// A block of bytes of fixed capacity: a whole file loaded into memory (archive entry or disk file),
// handed to loaders that read from memory.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor {

class MemoryBank {
 public:
  MemoryBank() = default;
  explicit MemoryBank(std::size_t size) : data_(size) {}
  explicit MemoryBank(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

  std::size_t Size() const { return data_.size(); }
  std::size_t Capacity() const { return data_.size(); }
  std::uint8_t* Buf() { return data_.data(); }
  const std::uint8_t* Buf() const { return data_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace velmor
