// The bounded ring at its edges: empty, full, and wrapping round its storage.
#include "console/bounded_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimmel {
namespace {

using Ring = BoundedRing<int, 4>;

std::vector<int> drain(Ring& ring) {
  std::vector<int> items;
  while (!ring.empty())
    items.push_back(ring.pop());
  return items;
}

TEST(BoundedRing, StartsEmptyAndEmptiesAgain) {
  Ring ring;
  EXPECT_TRUE(ring.empty());
  EXPECT_FALSE(ring.full());
  EXPECT_EQ(ring.size(), 0u);
  ASSERT_TRUE(ring.push(7));
  EXPECT_FALSE(ring.empty());
  EXPECT_EQ(ring.front(), 7);
  EXPECT_EQ(ring.pop(), 7);
  EXPECT_TRUE(ring.empty());
}

TEST(BoundedRing, RefusesAnItemWhenFullAndKeepsTheOthers) {
  Ring ring;
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(ring.push(i));
  EXPECT_TRUE(ring.full());
  EXPECT_FALSE(ring.push(5));
  EXPECT_EQ(ring.size(), 4u);
  EXPECT_EQ(drain(ring), (std::vector<int>{1, 2, 3, 4}));
}

TEST(BoundedRing, KeepsTheOrderWhenItWrapsRound) {
  Ring ring;
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(ring.push(i));
  EXPECT_EQ(ring.pop(), 1);
  EXPECT_EQ(ring.pop(), 2);
  // The next items fill the last slot and then the two freed at the start.
  for (int i = 4; i <= 6; ++i)
    ASSERT_TRUE(ring.push(i));
  EXPECT_TRUE(ring.full());
  EXPECT_FALSE(ring.push(7));
  EXPECT_EQ(ring.front(), 3);
  EXPECT_EQ(drain(ring), (std::vector<int>{3, 4, 5, 6}));
}

TEST(BoundedRing, ClearEmptiesItFromAnyPosition) {
  Ring ring;
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(ring.push(i));
  ring.pop();
  ASSERT_TRUE(ring.push(5));  // wrapped round
  ring.clear();
  EXPECT_TRUE(ring.empty());
  for (int i = 10; i <= 13; ++i)
    ASSERT_TRUE(ring.push(i));
  EXPECT_FALSE(ring.push(14));
  EXPECT_EQ(drain(ring), (std::vector<int>{10, 11, 12, 13}));
}

}  // namespace
}  // namespace brimmel
