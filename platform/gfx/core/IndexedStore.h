#pragma once
// A table of engine objects addressed by the Int indices the engine hands out. Indices start at
// 1 and are never reused within a run, so a stale index held by a caller finds nothing rather than
// another object.

#include <map>
#include <utility>

namespace platform::gfx {

template <typename T>
class IndexedStore {
 public:
  int Add(T value) {
    int index = next_++;
    items_.emplace(index, std::move(value));
    return index;
  }
  T* Get(int index) {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : &it->second;
  }
  const T* Get(int index) const {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : &it->second;
  }
  bool Remove(int index) { return items_.erase(index) > 0; }
  void Clear() { items_.clear(); }
  // Forgets every object and starts the numbering again (tests and engine shutdown).
  void Reset() {
    items_.clear();
    next_ = 1;
  }
  int Count() const { return int(items_.size()); }
  std::map<int, T>& Items() { return items_; }
  const std::map<int, T>& Items() const { return items_; }

 private:
  std::map<int, T> items_;
  int next_ = 1;
};

}  // namespace platform::gfx
