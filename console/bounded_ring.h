#pragma once

#include <array>
#include <cstddef>

namespace brimmel {

// A first-in, first-out queue of at most Capacity items in fixed storage.
// It has no lock of its own: its owner guards it.
template <class T, std::size_t Capacity>
class BoundedRing {
  static_assert(Capacity > 0);

 public:
  static constexpr std::size_t kCapacity = Capacity;

  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == Capacity; }
  std::size_t size() const { return size_; }

  // Appends `item` behind the others; false, and nothing stored, when full.
  bool push(const T& item) {
    if (full()) return false;
    items_[(head_ + size_) % Capacity] = item;
    ++size_;
    return true;
  }

  // The oldest item; the ring must not be empty.
  const T& front() const { return items_[head_]; }

  // Takes the oldest item out; the ring must not be empty.
  T pop() {
    const T item = items_[head_];
    head_ = (head_ + 1) % Capacity;
    --size_;
    return item;
  }

  void clear() {
    head_ = 0;
    size_ = 0;
  }

 private:
  std::array<T, Capacity> items_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace brimmel
