#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace brimmel {

// A fixed ring handing values from one producer thread to one consumer
// thread without locks or allocation, so the audio callback can drain it.
// Each side touches only its own index and reads the other's.
template <class T, std::size_t Capacity>
class SpscRing {
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0,
                "a power of two keeps the index arithmetic a mask");

 public:
  // Producer only. False, and nothing stored, when the ring is full.
  bool push(const T& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail & (Capacity - 1)] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer only. The oldest value, or nothing when the ring is empty.
  std::optional<T> pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    const T value = slots_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return value;
  }

  // Consumer only: whether pop() would find nothing.
  bool empty() const {
    return head_.load(std::memory_order_relaxed) == tail_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, Capacity> slots_{};
  // Free-running counts; their difference is the fill even across wrap-round.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace brimmel
