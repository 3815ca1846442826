/*
 * Turns 32-bit draws into doubles from 0 up to but excluding 1 and into evenly spread integers,
 * and holds one process-wide generator.
 */
#include "foundation/core/Random.h"

namespace velmor {

double RandomGenerator::NextDouble() {
  // 53 random bits from two draws.
  std::uint64_t a = NextU32() >> 5, b = NextU32() >> 6;
  return static_cast<double>(a * 67108864.0 + b) / 9007199254740992.0;
}

std::int32_t RandomGenerator::Int(std::int32_t lo, std::int32_t hi) {
  if (hi <= lo) return lo;
  // Worked out in 64 bits because the full int32 range has 2^32 values.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection sampling keeps every value equally likely.
  std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t x;
  do {
    // For a span of 6 the limit is 4294967292, so the top four values are drawn again.
    x = NextU32();
  } while (x >= limit);
  return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(x % span));
}

RandomGenerator& Random::Generator() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace velmor
