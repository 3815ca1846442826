#pragma once
// tBinaryTree: an ordered map from text keys to objects (a balanced search tree). Keys are UTF-8
// text ordered as their UTF-16 code units would be, case-sensitively, a prefix before any longer
// key. Inserting under an existing key replaces its value.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmor {

// Orders UTF-8 text as its UTF-16 code units would be ordered. UTF-8 byte order equals code point
// order, which differs from UTF-16 order only in that characters above U+FFFF (surrogate pairs,
// lead bytes F0-F4) sort before U+E000-U+FFFF (lead bytes EE-EF). Texts with an equal prefix meet
// their first differing byte at the same place in a character, so weighting the lead bytes is
// enough.
struct Utf16Less {
  using is_transparent = void;
  static unsigned Weight(unsigned char b) {
    if (b == 0xEE || b == 0xEF) return b + 0x10u;
    if (b >= 0xF0 && b <= 0xF4) return b - 2u;
    return b;
  }
  bool operator()(std::string_view a, std::string_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x != y) return Weight(x) < Weight(y);
    }
    return a.size() < b.size();
  }
};

}  // namespace velmor

template <class V>
class tBinaryTree {
 public:
  using Map = std::map<std::string, V, velmor::Utf16Less>;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;

  void Clear() { map_.clear(); }
  // Stores the value under the key, replacing an existing one.
  void Insert(const std::string& key, V value) { map_.insert_or_assign(key, std::move(value)); }
  bool Contains(std::string_view key) const { return map_.find(key) != map_.end(); }
  // The value for the key, or an empty value (null) when the key is absent.
  V ValueForKey(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? V{} : it->second;
  }
  // Pointer to the stored value, or nullptr (no copy).
  const V* Find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  // True when the key was there.
  bool Remove(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    map_.erase(it);
    return true;
  }
  bool IsEmpty() const { return map_.empty(); }
  // Number of keys (constant time).
  std::size_t Count() const { return map_.size(); }
  // Number of non-empty values, counted by walking the map.
  int Size() const {
    int n = 0;
    for (const auto& [k, v] : map_) {
      if constexpr (std::is_constructible_v<bool, const V&>) {
        if (static_cast<bool>(v)) ++n;
      } else {
        ++n;
      }
    }
    return n;
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    out.reserve(map_.size());
    for (const auto& kv : map_) out.push_back(kv.first);
    return out;
  }
  std::vector<V> Values() const {
    std::vector<V> out;
    out.reserve(map_.size());
    for (const auto& kv : map_) out.push_back(kv.second);
    return out;
  }

  // Iteration in key order over (key, value) pairs.
  iterator begin() { return map_.begin(); }
  iterator end() { return map_.end(); }
  const_iterator begin() const { return map_.begin(); }
  const_iterator end() const { return map_.end(); }

 private:
  Map map_;
};
