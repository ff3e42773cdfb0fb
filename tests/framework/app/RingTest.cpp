#include "framework/app/Ring.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using framework::app::Ring;

// The ring against a plain deque through growth, wrapping and dropping: the same elements in the
// same order at every step, and never more than the capacity.
TEST(RingTest, KeepsTheNewestInOrderThroughGrowthAndWrapping) {
  Ring<std::string> ring(40);
  std::deque<std::string> expected;
  for (int step = 0; step < 500; ++step) {
    // Drops come in bursts now and then, so the ring wraps while it still grows.
    const int drops = step % 7 == 0 ? 5 : 0;
    for (int d = 0; d < drops && !ring.empty(); ++d) {
      ring.pop_front();
      expected.pop_front();
    }
    if (ring.full()) {
      ring.pop_front();
      expected.pop_front();
    }
    ring.push_back(std::to_string(step));
    expected.push_back(std::to_string(step));
    ASSERT_EQ(ring.size(), expected.size()) << "step " << step;
    ASSERT_LE(ring.size(), ring.capacity());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(ring[i], expected[i]) << "step " << step << " index " << i;
    ASSERT_EQ(ring.front(), expected.front());
    ASSERT_EQ(ring.back(), expected.back());
  }
  std::size_t seen = 0;
  for (const std::string& value : ring) EXPECT_EQ(value, expected[seen++]);
  EXPECT_EQ(seen, expected.size());

  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push_back("again");
  EXPECT_EQ(ring.front(), "again");
  EXPECT_EQ(ring.size(), 1u);
}

}  // namespace
