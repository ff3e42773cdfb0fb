#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/core/SlotMarks.h"

using platform::SlotMarks;

namespace {

std::vector<size_t> Visit(const SlotMarks& marks) {
  std::vector<size_t> seen;
  marks.ForEach([&](size_t slot) { seen.push_back(slot); });
  return seen;
}

// Slots on both sides of a word of slots and of a word of words.
const std::vector<size_t> kEdges = {0, 1, 62, 63, 64, 65, 127, 128, 4094, 4095, 4096, 4097, 8191, 8192, 9000};

SlotMarks Marked(const std::vector<size_t>& slots, size_t room = 9001) {
  SlotMarks marks;
  marks.Grow(room);
  for (size_t s : slots) marks.Set(s);
  return marks;
}

}  // namespace

TEST(SlotMarksTest, VisitsTheMarkedSlotsInOrderAcrossWordEdges) {
  SlotMarks marks = Marked(kEdges);
  EXPECT_EQ(Visit(marks), kEdges);
  for (size_t s : kEdges) EXPECT_TRUE(marks.Test(s)) << s;
  EXPECT_FALSE(marks.Test(2));
  EXPECT_FALSE(marks.Test(4098));

  // Unmarking the only slot of a word drops the word from the visit; marking it again brings it back.
  marks.Flip(4096);
  marks.Flip(4097);
  marks.Flip(9000);
  EXPECT_EQ(Visit(marks), (std::vector<size_t>{0, 1, 62, 63, 64, 65, 127, 128, 4094, 4095, 8191, 8192}));
  marks.Flip(4097);
  marks.Set(4097);  // already marked: stays marked
  EXPECT_EQ(Visit(marks), (std::vector<size_t>{0, 1, 62, 63, 64, 65, 127, 128, 4094, 4095, 4097, 8191, 8192}));
}

TEST(SlotMarksTest, AVisitSeesTheChangesItsCallsMake) {
  // At the marked slot `at`, `change` is flipped (room grown first when it lies past it).
  struct Case {
    size_t at;
    size_t change;
    bool visited;  // whether `change` is visited by the visit that made the change
  };
  const Case cases[] = {
      {10, 20, true},        // marked ahead, same word
      {10, 5, false},        // marked behind
      {10, 63, true},        // the last slot of the word
      {63, 64, true},        // the first of the next word
      {63, 4096, true},      // a word of an empty word of words
      {4096, 4000, false},   // behind, in the word of words before
      {10, 12000, true},     // past the room there was: grown during the visit
      {64, 65, true},        // next to the one visited
  };
  for (const Case& c : cases) {
    SlotMarks marks = Marked({1, c.at, 9000});
    std::vector<size_t> seen;
    marks.ForEach([&](size_t slot) {
      seen.push_back(slot);
      if (slot == c.at) {
        marks.Grow(c.change + 1);
        marks.Flip(c.change);
      }
    });
    const bool visited = std::find(seen.begin(), seen.end(), c.change) != seen.end();
    EXPECT_EQ(visited, c.visited) << "at " << c.at << ", marking " << c.change;
    EXPECT_TRUE(marks.Test(c.change));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), c.change > 9000 && c.visited ? c.change : 9000);
  }

  // Unmarked ahead during the visit: not visited; unmarking the one being visited goes on.
  SlotMarks marks = Marked(kEdges);
  std::vector<size_t> seen;
  marks.ForEach([&](size_t slot) {
    seen.push_back(slot);
    if (slot == 63) {
      marks.Flip(63);
      marks.Flip(64);
      marks.Flip(4095);
      marks.Flip(4096);
    }
  });
  EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 62, 63, 65, 127, 128, 4094, 4097, 8191, 8192, 9000}));
}

TEST(SlotMarksTest, ALimitedVisitStopsAtItsLimit) {
  SlotMarks marks = Marked(kEdges);
  std::vector<size_t> seen;
  marks.ForEachBelow(4096, [&](size_t slot) { seen.push_back(slot); });
  EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 62, 63, 64, 65, 127, 128, 4094, 4095}));
  seen.clear();
  marks.ForEachBelow(0, [&](size_t slot) { seen.push_back(slot); });
  EXPECT_TRUE(seen.empty());
}

TEST(SlotMarksTest, ClearingFromASlotKeepsTheMarksBeforeIt) {
  for (size_t first : {size_t{0}, size_t{63}, size_t{64}, size_t{100}, size_t{4096}, size_t{9000}, size_t{20000}}) {
    SlotMarks marks = Marked(kEdges);
    marks.ClearFrom(first);
    std::vector<size_t> kept;
    for (size_t s : kEdges)
      if (s < first) kept.push_back(s);
    EXPECT_EQ(Visit(marks), kept) << first;
    // What is cleared can be marked again, and shrinking keeps the marks below the new end.
    marks.Set(9000);
    marks.Shrink(4096);
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](size_t s) { return s >= 4096; }), kept.end());
    EXPECT_EQ(Visit(marks), kept) << first;
    marks.Grow(9001);
    EXPECT_FALSE(marks.Test(9000)) << "room grown again starts unmarked";
  }
}
