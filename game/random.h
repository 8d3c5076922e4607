#pragma once

#include <cstdint>

namespace brimmel {

// The game's one 24-bit random generator.
class RandomGenerator {
 public:
  // Reseeds from the upper 32 bits of x's binary64 encoding; the seed's low
  // 8 bits stay as they are.
  void randomize(double x);

  // Advances one step; one of the 2^24 values k / 2^24 in [0, 1).
  float randomUnit();

  std::uint32_t seed() const { return seed_; }

 private:
  std::uint32_t seed_ = 0x050000;
};

}  // namespace brimmel
