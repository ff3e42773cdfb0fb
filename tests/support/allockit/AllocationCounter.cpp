/*
 * Replaces the global new and delete operators and tallies allocations while a counter runs. The
 * new forms go through two helpers that report to CountAllocation before requesting memory, while
 * the deletes only free and leave the tally alone. The flag and the tally are shared by the whole
 * process, so counters must not overlap: starting a second one zeroes the first one's count, and
 * ending either stops both.
 */
#include "allockit/AllocationCounter.h"

// Replacing the global allocation functions with malloc-based ones trips a false positive of GCC
// at -O2 (it pairs the replaced delete with the replaced new).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace testkit {
namespace {

// Atomic because any thread may allocate.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* CountedMalloc(std::size_t size) {
  CountAllocation();
  // malloc(0) may return null, which the throwing operators would take for running out of memory,
  // so an empty request asks for one byte.
  return std::malloc(size ? size : 1);
}

void* CountedAlignedMalloc(std::size_t size, std::align_val_t align) {
  CountAllocation();
  const auto a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc may demand: 20 bytes at
  // alignment 16 become 32.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

void CountAllocation() {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

AllocationCounter::AllocationCounter() {
  // Zeroed before the flag goes up, so the reset can't wipe out allocations already counted.
  g_allocations = 0;
  g_counting = true;
}

AllocationCounter::~AllocationCounter() { g_counting = false; }

int AllocationCounter::Count() const { return g_allocations.load(); }

int AllocationCounter::Stop() {
  g_counting = false;
  return g_allocations.load();
}

}  // namespace testkit

void* operator new(std::size_t size) {
  // A null result becomes bad_alloc here; the failed request has been counted all the same.
  if (void* p = testkit::CountedMalloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = testkit::CountedMalloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return testkit::CountedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return testkit::CountedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = testkit::CountedAlignedMalloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = testkit::CountedAlignedMalloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return testkit::CountedAlignedMalloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return testkit::CountedAlignedMalloc(size, align);
}
// Memory from aligned_alloc is released with plain free, so the alignment and size can be ignored.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
