#pragma once
// The process's one seeded pseudo-random generator. Every roll in the game draws from it, so a
// test or a replay that seeds it gets the same rolls on every machine (the mapping from raw bits
// to ranges is our own, not a standard-library distribution, whose results differ between
// library versions).

#include <cstdint>
#include <random>

namespace velmor {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  std::uint32_t NextU32() { return static_cast<std::uint32_t>(engine_()); }
  // Uniform in [0, 1).
  double NextDouble();
  // Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
  std::int32_t Int(std::int32_t lo, std::int32_t hi);
  // Uniform in [lo, hi).
  double Double(double lo, double hi) { return lo + (hi - lo) * NextDouble(); }
  float Float(float lo, float hi) { return static_cast<float>(Double(lo, hi)); }

 private:
  std::mt19937 engine_;
};

// The shared instance.
class Random {
 public:
  static RandomGenerator& Generator();
  static void Seed(std::uint32_t seed) { Generator().Seed(seed); }
  static std::int32_t Int(std::int32_t lo, std::int32_t hi) { return Generator().Int(lo, hi); }
  static double Double(double lo, double hi) { return Generator().Double(lo, hi); }
  static float Float(float lo, float hi) { return Generator().Float(lo, hi); }
};

}  // namespace velmor
