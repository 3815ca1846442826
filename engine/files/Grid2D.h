#pragma once
// A two-dimensional array of 4-byte elements [N, M] with the second index fastest, the in-memory
// form of the grid files (".dat") that the path system keeps: its storage is the file's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/Error.h"

namespace velmor {

template <class T>
class Grid2D {
  static_assert(sizeof(T) == 4, "grid elements are 4 bytes");

 public:
  // Larger grids are a mistake in the caller's dimensions (a map is at most a few thousand cells on
  // a side), so they are refused before any memory is taken.
  static constexpr std::int64_t kMaxElements = std::int64_t{1} << 26;

  Grid2D() = default;
  Grid2D(int n, int m) { Resize(n, m); }

  void Resize(int n, int m) {
    if (n < 0 || m < 0 || static_cast<std::int64_t>(n) * m > kMaxElements) {
      throw RuntimeError("Grid dimensions out of range: " + std::to_string(n) + " x " +
                         std::to_string(m));
    }
    n_ = n;
    m_ = m;
    data_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), T{});
  }

  int DimN() const { return n_; }
  int DimM() const { return m_; }
  std::size_t Count() const { return data_.size(); }
  std::size_t ByteSize() const { return data_.size() * sizeof(T); }

  T& operator()(int i, int j) { return data_[Index(i, j)]; }
  const T& operator()(int i, int j) const { return data_[Index(i, j)]; }
  T* Data() { return data_.data(); }
  const T* Data() const { return data_.data(); }

 private:
  std::size_t Index(int i, int j) const {
    if (i < 0 || i >= n_ || j < 0 || j >= m_) {
      throw RuntimeError("Grid index out of range: [" + std::to_string(i) + ", " +
                         std::to_string(j) + "]");
    }
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(m_) + static_cast<std::size_t>(j);
  }

  int n_ = 0;
  int m_ = 0;
  std::vector<T> data_;
};

}  // namespace velmor
