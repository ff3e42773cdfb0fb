/*
 * Checks bit arithmetic on plain ints, using tables that cover zero, negatives and the top of the
 * int range.
 */
#include "framework/menus/MasksUtility.h"

#include <gtest/gtest.h>

#include <climits>

using framework::menus::MasksUtility;

TEST(MasksUtilityTest, PowersOfTwoAndTheirOneBasedPositions) {
  struct Case {
    int value;
    glm::ivec2 expected;
  };
  for (const Case& c : {Case{0, {0, 0}}, Case{1, {1, 1}}, Case{-5, {0, 1}}, Case{2, {2, 2}}, Case{3, {2, 2}},
                        Case{4, {4, 3}}, Case{5, {4, 3}}, Case{INT_MAX, {1 << 30, 31}}})
    EXPECT_EQ(MasksUtility::GreaterPowerOfTwoAndIndex(c.value), c.expected) << c.value;
}

// Positions count from one: 13 is 0b1101, so bits 3, 2 and 0 give {4, 3, 1}. Negative masks give
// an empty list, even INT_MIN.
TEST(MasksUtilityTest, MaskIndexesListTheSetBitsHighestFirst) {
  struct Case {
    int mask;
    std::vector<int> expected;
  };
  const Case cases[] = {{0, {}}, {-3, {}}, {1, {1}}, {6, {3, 2}}, {13, {4, 3, 1}}, {INT_MIN, {}}, {1 << 30, {31}}};
  for (const Case& c : cases) EXPECT_EQ(MasksUtility::MaskIndexes(c.mask), c.expected) << c.mask;
}
