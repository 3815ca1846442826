#include "engine/render/entities/Velmor3DEntityMemory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace velmor {

namespace {

constexpr std::size_t kLine = 64;
// One large page: the unit the system maps as one translation where it offers large pages.
constexpr std::size_t kBlock = std::size_t{2} << 20;
// Larger places come from the general heap: a block would hold few of them.
constexpr std::size_t kLargest = 4096;

struct FreePlace {
  FreePlace* next;
};

// Never destroyed: entities released during static destruction give their places back.
struct Blocks {
  std::mutex lock;
  // The rest of the newest block.
  std::byte* next = nullptr;
  std::byte* end = nullptr;
  // Per size in cache lines, the places given back, each holding the next: giving a place back
  // asks for no memory, so it cannot fail.
  std::array<FreePlace*, kLargest / kLine + 1> free{};
};

Blocks& TheBlocks() {
  static auto* blocks = new Blocks;
  return *blocks;
}

bool Pooled(std::size_t bytes, std::size_t align) {
  return bytes <= kLargest && align <= kLine;
}

}  // namespace

void* TakeEntityPlace(std::size_t bytes, std::size_t align) {
  if (!Pooled(bytes, align)) return ::operator new (bytes, std::align_val_t{align});
  const std::size_t lines = (bytes + kLine - 1) / kLine;
  Blocks& b = TheBlocks();
  const std::lock_guard<std::mutex> hold(b.lock);
  void* place = nullptr;
  if (FreePlace* given = b.free[lines]) {
    ASAN_UNPOISON_MEMORY_REGION(given, sizeof(FreePlace));
    b.free[lines] = given->next;
    place = given;
  } else {
    if (b.next == nullptr || static_cast<std::size_t>(b.end - b.next) < lines * kLine) {
      // The rest of the old block, too small for this place, stays unused.
      auto* block = static_cast<std::byte*>(std::aligned_alloc(kBlock, kBlock));
      if (!block) throw std::bad_alloc();
      // A hint: without large pages the places still lie side by side.
      (void)madvise(block, kBlock, MADV_HUGEPAGE);
      ASAN_POISON_MEMORY_REGION(block, kBlock);
      b.next = block;
      b.end = block + kBlock;
    }
    place = b.next;
    b.next += lines * kLine;
  }
  ASAN_UNPOISON_MEMORY_REGION(place, bytes);
  return place;
}

void GiveEntityPlaceBack(void* place, std::size_t bytes, std::size_t align) {
  if (!Pooled(bytes, align)) {
    ::operator delete (place, std::align_val_t{align});
    return;
  }
  const std::size_t lines = (bytes + kLine - 1) / kLine;
  Blocks& b = TheBlocks();
  const std::lock_guard<std::mutex> hold(b.lock);
  auto* given = static_cast<FreePlace*>(place);
  given->next = b.free[lines];
  b.free[lines] = given;
  // Under the address sanitizer a given-back place reads as freed memory until it is taken again.
  ASAN_POISON_MEMORY_REGION(place, lines * kLine);
}

}  // namespace velmor
