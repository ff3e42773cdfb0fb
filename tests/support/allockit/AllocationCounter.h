#pragma once
// Counts heap allocations. A test binary that links the allockit library has the global
// allocation functions replaced by malloc-based ones that count while a counter is running; other
// allocators (a physics library's hook, say) can report through CountAllocation.
//
//   testkit::AllocationCounter counter;   // starts counting
//   StepFrames(10);
//   EXPECT_EQ(counter.Stop(), 0);

namespace testkit {

class AllocationCounter {
public:
  AllocationCounter();   // resets the count and starts counting
  ~AllocationCounter();  // stops counting
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations since the start, while counting.
  int Count() const;
  // Stops counting; the count so far.
  int Stop();
};

// One allocation, counted when a counter runs.
void CountAllocation();

}  // namespace testkit
