/*
 * Checks a fixed-capacity ring on one thread, where each result is predictable, then between a
 * producer and a consumer thread. A full ring refuses a push and an empty one pops no value, so
 * both threads spin and retry.
 */
#include "host/sound/spsc_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace brimmel {
namespace {

TEST(SpscRing, HandsValuesOverInOrderAndRefusesWhenFull) {
  SpscRing<int, 4> ring;
  EXPECT_TRUE(ring.empty());
  EXPECT_FALSE(ring.pop());
  // Three rounds, so the indices wrap round the slots.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(ring.push(10 * round + i));
    EXPECT_FALSE(ring.push(99));
    EXPECT_FALSE(ring.empty());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ring.pop(), 10 * round + i);
    EXPECT_TRUE(ring.empty());
    EXPECT_FALSE(ring.pop());
  }
}

TEST(SpscRing, RoomFreedByAPopTakesTheNextPush) {
  SpscRing<int, 2> ring;
  EXPECT_TRUE(ring.push(1));
  EXPECT_TRUE(ring.push(2));
  EXPECT_EQ(ring.pop(), 1);
  EXPECT_TRUE(ring.push(3));
  EXPECT_FALSE(ring.push(4));
  EXPECT_EQ(ring.pop(), 2);
  EXPECT_EQ(ring.pop(), 3);
}

TEST(SpscRing, ConsumerThreadSeesEveryValueOnceInOrder) {
  struct Stamped {
    std::uint64_t sequence;
    std::uint64_t check;  // written with it: a torn slot would not match
  };
  SpscRing<Stamped, 8> ring;
  constexpr std::uint64_t kCount = 200'000;
  std::thread producer([&ring] {
    for (std::uint64_t i = 0; i < kCount;) {
      // Moves on only after a successful push, so a value refused by a full ring is offered again.
      if (ring.push({.sequence = i, .check = ~i})) ++i;
    }
  });
  std::uint64_t expected = 0;
  bool inOrder = true;
  while (expected < kCount) {
    const auto value = ring.pop();
    if (!value) continue;
    // A mismatch is recorded without leaving the loop: if popping stopped early, the producer
    // could spin on a full ring and join() would never return.
    inOrder = inOrder && value->sequence == expected && value->check == ~expected;
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace brimmel
