#include "engine/render/entities/Velmor3DEntityMemory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace velmor {

namespace entity_memory {
BlockEntry gBlocks[kTableSize];
}  // namespace entity_memory

namespace {

namespace em = entity_memory;

constexpr std::size_t kLine = 64;
// One large page: the unit the system maps as one translation where it offers large pages.
constexpr std::size_t kBlock = std::size_t{1} << em::kBlockShift;
// Larger places come from the general heap: a block would hold few of them.
constexpr std::size_t kLargest = 4096;
static_assert(kLargest <= (std::size_t{1} << 12) && em::kBlockShift <= 21,
              "the reciprocal's rounding must stay below one place for every offset in a block");

struct FreePlace {
  FreePlace* next;
};

// The newest block of one place size: where its next place lies and where its places end.
struct SizeBlocks {
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

// Never destroyed: entities released during static destruction give their places back.
struct Blocks {
  std::mutex lock;
  // Per size in cache lines.
  std::array<SizeBlocks, kLargest / kLine + 1> newest{};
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

// Enters a block whose places (of `placeBytes` each) begin `placesOffset` bytes in, so that
// EntitySideBytes finds it. Called under the blocks' lock: entries are only ever added.
void Register(std::byte* block, std::size_t placeBytes, std::size_t placesOffset) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  std::size_t at = (address >> em::kBlockShift) % em::kTableSize;
  for (std::size_t probe = 0; probe < em::kProbes; ++probe, at = (at + 1) % em::kTableSize) {
    em::BlockEntry& entry = em::gBlocks[at];
    if (entry.Block.load(std::memory_order_relaxed) != 0) continue;
    const std::uint64_t unit = std::uint64_t{1} << em::kReciprocalShift;
    entry.Reciprocal = (unit + placeBytes - 1) / placeBytes;
    entry.PlacesOffset = placesOffset;
    entry.Block.store(address, std::memory_order_release);
    return;
  }
  // No entry free nearby: the block's entities keep their side state in themselves.
}

// A new block for places of `lines` lines: the side bytes of as many places as fit, then the
// places.
void NewBlock(SizeBlocks& size, std::size_t lines) {
  auto* block = static_cast<std::byte*>(std::aligned_alloc(kBlock, kBlock));
  if (!block) throw std::bad_alloc();
  // A hint: without large pages the places still lie side by side.
  (void)madvise(block, kBlock, MADV_HUGEPAGE);
  const std::size_t placeBytes = lines * kLine;
  std::size_t places = kBlock / (placeBytes + em::kSideBytes);
  std::size_t sideBytes = (places * em::kSideBytes + kLine - 1) / kLine * kLine;
  while (sideBytes + places * placeBytes > kBlock) {
    --places;
    sideBytes = (places * em::kSideBytes + kLine - 1) / kLine * kLine;
  }
  ASAN_POISON_MEMORY_REGION(block + sideBytes, kBlock - sideBytes);
  Register(block, placeBytes, sideBytes);
  size.next = block + sideBytes;
  size.end = size.next + places * placeBytes;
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
    SizeBlocks& size = b.newest[lines];
    // The rest of the old block, too small for this place, stays unused.
    if (size.next == nullptr || size.next == size.end) NewBlock(size, lines);
    place = size.next;
    size.next += lines * kLine;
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
