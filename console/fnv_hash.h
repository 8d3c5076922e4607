#pragma once

#include <cstdint>

namespace brimmel {

// The 32-bit FNV-1a hash, fed a byte at a time: short, well known, and the
// same on every machine, which is all a checkpoint needs of it.
class Fnv1a {
 public:
  static constexpr std::uint32_t kOffsetBasis = 2166136261u;
  static constexpr std::uint32_t kPrime = 16777619u;

  explicit Fnv1a(std::uint32_t state = kOffsetBasis) : state_(state) {}

  void add(std::uint8_t byte) { state_ = (state_ ^ byte) * kPrime; }
  void add16(std::uint16_t value) {
    add(static_cast<std::uint8_t>(value & 0xFF));
    add(static_cast<std::uint8_t>(value >> 8));
  }
  std::uint32_t value() const { return state_; }

 private:
  std::uint32_t state_;
};

}  // namespace brimmel
