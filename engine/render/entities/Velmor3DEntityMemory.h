#pragma once
// Where the 3D entities made by the thousand (meshes, actors) live: side by side in large blocks of
// their own, not among the general heap's other allocations. A step of many moving entities reads
// the first cache line of each (its virtual table pointer and the transform it knows). Spread over
// the heap between each entity's names, brushes and engine objects, ten thousand entities lie on
// some three thousand pages, more than the processor's translation cache holds, and most moves
// wait on a page walk as well as on the line; the blocks are asked of the system as large pages
// (where it offers them), so the same entities lie on a few.
//
// Places are whole cache lines, line-aligned, and are reused by later entities of the same size;
// the blocks are never given back. Each block holds places of one size and, at its start, sixteen
// side bytes for each of its places, side by side (EntitySideBytes): what a move of each of many
// entities reads lies there densely, not a line in each entity hundreds of bytes from the next.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace velmor {

namespace entity_memory {

inline constexpr std::size_t kBlockShift = 21;
inline constexpr std::size_t kSideBytes = 16;
// A place's index is its offset within the block's places times `Reciprocal`, shifted down by
// this: exact for every offset a block holds (below 2^21, with places of at most 4,096 bytes,
// the rounding error stays below one part in 2^40 / 2^33).
inline constexpr unsigned kReciprocalShift = 40;
// The blocks by the number of the large page they fill, looked up by that number: open addressing
// over a few neighbouring entries. A block that finds no free entry among them has no side bytes.
inline constexpr std::size_t kTableSize = 4096;
inline constexpr std::size_t kProbes = 8;

struct BlockEntry {
  // The block's address; 0 while the entry is free. Set last, once the rest is in place.
  std::atomic<std::uintptr_t> Block{0};
  // ceil(2^kReciprocalShift / the block's place size).
  std::uint64_t Reciprocal = 0;
  // Where the places begin, from the block's start (the side bytes come first).
  std::uint64_t PlacesOffset = 0;
};

extern BlockEntry gBlocks[kTableSize];

}  // namespace entity_memory

// Sixteen bytes that belong to the place holding `object` (an address anywhere inside a place
// TakeEntityPlace gave), kept apart from the place beside its neighbours' in the order the places
// lie; null for an object no block holds (made elsewhere), which keeps such state in itself. What
// they held before the place was taken is left there: its new occupant sets them.
inline void* EntitySideBytes(const void* object) {
  namespace em = entity_memory;
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  const std::uintptr_t block = address & ~((std::uintptr_t{1} << em::kBlockShift) - 1);
  std::size_t at = (address >> em::kBlockShift) % em::kTableSize;
  for (std::size_t probe = 0; probe < em::kProbes; ++probe, at = (at + 1) % em::kTableSize) {
    const em::BlockEntry& entry = em::gBlocks[at];
    const std::uintptr_t held = entry.Block.load(std::memory_order_acquire);
    if (held == block) {
      const std::uint64_t place =
          ((address - block - entry.PlacesOffset) * entry.Reciprocal) >> em::kReciprocalShift;
      return reinterpret_cast<void*>(block + place * em::kSideBytes);
    }
    if (held == 0) return nullptr;
  }
  return nullptr;
}

// A place for `bytes` bytes aligned to `align`: from the blocks, or from the general heap when it
// is larger than the blocks take or needs more than a cache line's alignment.
void* TakeEntityPlace(std::size_t bytes, std::size_t align);
// Gives back a place TakeEntityPlace gave for the same size and alignment.
void GiveEntityPlaceBack(void* place, std::size_t bytes, std::size_t align);

template <class T>
struct EntityAllocator {
  using value_type = T;
  EntityAllocator() = default;
  // Not explicit: std::allocate_shared converts it to an allocator of its own block type.
  template <class U>
  EntityAllocator(const EntityAllocator<U>& /*other*/) {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeEntityPlace(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, std::size_t n) { GiveEntityPlaceBack(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const EntityAllocator<U>& /*other*/) const {
    return true;
  }
};

// A new entity of kind T in the blocks, held as std::make_shared would hold it.
template <class T, class... Args>
std::shared_ptr<T> MakeEntity(Args&&... args) {
  return std::allocate_shared<T>(EntityAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace velmor
