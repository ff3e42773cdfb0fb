// <malloc.h> for Emscripten, whose allocator reports mallinfo() but not glibc's mallinfo2().
#pragma once
#include_next <malloc.h>

#include <stddef.h>

struct mallinfo2 {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};

inline struct mallinfo2 mallinfo2() {
  const struct mallinfo info = mallinfo();
  struct mallinfo2 out;
  out.arena = static_cast<size_t>(info.arena);
  out.ordblks = static_cast<size_t>(info.ordblks);
  out.smblks = static_cast<size_t>(info.smblks);
  out.hblks = static_cast<size_t>(info.hblks);
  out.hblkhd = static_cast<size_t>(info.hblkhd);
  out.usmblks = static_cast<size_t>(info.usmblks);
  out.fsmblks = static_cast<size_t>(info.fsmblks);
  out.uordblks = static_cast<size_t>(info.uordblks);
  out.fordblks = static_cast<size_t>(info.fordblks);
  out.keepcost = static_cast<size_t>(info.keepcost);
  return out;
}
