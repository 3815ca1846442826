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
// the blocks are never given back.

#include <cstddef>
#include <memory>
#include <utility>

namespace velmor {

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
