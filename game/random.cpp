/*
 * Steps a 24-bit linear congruential generator; randomize replaces the seed's upper 16 bits from a
 * number.
 */
#include "game/random.h"

#include <bit>

namespace brimmel {

namespace {
constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kMask = 0xFFFFFF;  // the seed has 24 bits
}  // namespace

void RandomGenerator::randomize(double x) {
  const auto hi = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32);
  const std::uint32_t mixed = (hi & 0xFFFF) ^ (hi >> 16);
  seed_ = (mixed << 8) | (seed_ & 0xFF);
}

float RandomGenerator::randomUnit() {
  seed_ = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(seed_) * kMultiplier + kIncrement) & kMask);
  // A 24-bit seed fits a float's significand exactly, so the result is never rounded up to 1.
  return static_cast<float>(seed_) / 16777216.0f;
}

}  // namespace brimmel
