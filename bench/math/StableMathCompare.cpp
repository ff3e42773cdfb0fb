// Checks that platform/base/StableMath gives the bits of its earlier version (StableMathReference,
// a frozen copy) for every float: each of the 2^32 bit patterns (zeros, subnormals, infinities
// and NaNs included) through Sin, Cos, SinCos, Tan, Asin and Acos, and 2^32 pairs through Atan2
// (every float as y, each with a float as x drawn from a fixed mix of its bits). The fast paths
// are meant to change the cost and nothing else: any difference is a fault.
//
//   bench_stable_math_compare [threads] [function...]     (default: every core, every function)
//   taskset -c 0-10 build/bench/math/bench_stable_math_compare 11
//
// Prints, per function, the differences found (the first few with their arguments) and the
// wall time; exits 1 if any function differs.
//
//   bench_stable_math_compare --digest STRIDE [threads]
// prints instead a digest of the current version's results for every STRIDE-th input of each
// function, to compare one target with another: the same digests from the desktop build and
// from the WebAssembly one (em++, run under node with 1 thread) mean the same bits.

#include <atomic>
#include <bit>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/math/StableMathReference.h"
#include "platform/base/StableMath.h"

namespace {

namespace now = platform::stable;
namespace before = stable_reference;

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float Float(uint32_t u) { return std::bit_cast<float>(u); }

// A fixed scramble of the index (a 32-bit finaliser: a bijection), for Atan2's x.
uint32_t Mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  v ^= v >> 16;
  return v;
}

// One check of the bit pattern `i`: false (and the two results) when the versions differ.
struct Check {
  const char* name;
  bool (*same)(uint32_t i, uint32_t& arg2, uint64_t& got, uint64_t& want);
};

template <float (*New)(float), float (*Old)(float)>
bool SameOne(uint32_t i, uint32_t& arg2, uint64_t& got, uint64_t& want) {
  const float x = Float(i);
  arg2 = 0;
  got = Bits(New(x));
  want = Bits(Old(x));
  return got == want;
}

bool SameSinCos(uint32_t i, uint32_t& arg2, uint64_t& got, uint64_t& want) {
  const float x = Float(i);
  float s1 = 0, c1 = 0, s2 = 0, c2 = 0;
  now::SinCos(x, s1, c1);
  before::SinCos(x, s2, c2);
  arg2 = 0;
  // Both outputs: the sine's bits high, the cosine's low.
  got = uint64_t{Bits(s1)} << 32 | Bits(c1);
  want = uint64_t{Bits(s2)} << 32 | Bits(c2);
  return got == want;
}

bool SameAtan2(uint32_t i, uint32_t& arg2, uint64_t& got, uint64_t& want) {
  const float y = Float(i);
  arg2 = Mix(i);
  const float x = Float(arg2);
  got = Bits(now::Atan2(y, x));
  want = Bits(before::Atan2(y, x));
  return got == want;
}

const Check kChecks[] = {
    {"Sin", SameOne<now::Sin, before::Sin>},    {"Cos", SameOne<now::Cos, before::Cos>},
    {"SinCos", SameSinCos},                     {"Tan", SameOne<now::Tan, before::Tan>},
    {"Asin", SameOne<now::Asin, before::Asin>}, {"Acos", SameOne<now::Acos, before::Acos>},
    {"Atan2", SameAtan2},
};

struct Difference {
  uint32_t arg, arg2;
  uint64_t got, want;
};

// Runs one check over all 2^32 patterns on `threads` threads; returns the number of differences.
uint64_t RunCheck(const Check& check, unsigned threads) {
  constexpr uint64_t kTotal = uint64_t{1} << 32;
  constexpr uint64_t kChunk = uint64_t{1} << 20;
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> differences{0};
  std::mutex mutex;
  std::vector<Difference> first;
  auto work = [&] {
    uint64_t own = 0;
    for (;;) {
      const uint64_t from = next.fetch_add(kChunk);
      if (from >= kTotal) break;
      for (uint64_t i = from; i < from + kChunk; ++i) {
        uint32_t arg2 = 0;
        uint64_t got = 0, want = 0;
        if (check.same(static_cast<uint32_t>(i), arg2, got, want)) continue;
        ++own;
        std::lock_guard lock(mutex);
        if (first.size() < 8) first.push_back({static_cast<uint32_t>(i), arg2, got, want});
      }
    }
    differences += own;
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-7s %llu differences in 2^32 inputs, %.1f s\n", check.name,
              static_cast<unsigned long long>(differences.load()), seconds);
  const bool pairs = std::strcmp(check.name, "Atan2") == 0;
  for (const Difference& d : first) {
    std::printf("        argument 0x%08x (%.9g)", d.arg, Float(d.arg));
    if (pairs) std::printf(", x 0x%08x (%.9g)", d.arg2, Float(d.arg2));
    std::printf(": bits 0x%llx, before 0x%llx\n", static_cast<unsigned long long>(d.got),
                static_cast<unsigned long long>(d.want));
  }
  std::fflush(stdout);
  return differences.load();
}

// A result's bits, with every NaN as one: which NaN an operation gives is not the same on
// every target (WebAssembly leaves it open), and nothing reads it.
uint64_t Canonical(float f) { return std::isnan(f) ? 0x7fc00000u : Bits(f); }

// The current version's result for the input `i`, one word (SinCos: both halves).
uint64_t Result(const char* name, float (*one)(float), uint32_t i) {
  const float x = Float(i);
  if (one) return Canonical(one(x));
  if (std::strcmp(name, "SinCos") == 0) {
    float s = 0, c = 0;
    now::SinCos(x, s, c);
    return Canonical(s) << 32 | Canonical(c);
  }
  return Canonical(now::Atan2(x, Float(Mix(i))));
}

// An order-free digest (a sum of mixed words) of the current version's results at the inputs
// 0, stride, 2 * stride, ...: threads may take the inputs in any order.
uint64_t Digest(const char* name, float (*one)(float), uint64_t stride, unsigned threads) {
  constexpr uint64_t kTotal = uint64_t{1} << 32;
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> sum{0};
  const uint64_t chunk = stride * 4096;
  auto work = [&] {
    uint64_t own = 0;
    for (;;) {
      const uint64_t from = next.fetch_add(chunk);
      if (from >= kTotal) break;
      for (uint64_t i = from; i < from + chunk && i < kTotal; i += stride) {
        const uint64_t r = Result(name, one, static_cast<uint32_t>(i));
        uint64_t h = (r + 0x9e3779b97f4a7c15ull * (i + 1)) ^ (r >> 29);
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
        own += h;
      }
    }
    sum += own;
  };
  if (threads <= 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }
  return sum.load();
}

int RunDigests(uint64_t stride, unsigned threads) {
  struct Named {
    const char* name;
    float (*one)(float);
  };
  const Named functions[] = {{"Sin", now::Sin},   {"Cos", now::Cos},   {"SinCos", nullptr}, {"Tan", now::Tan},
                             {"Asin", now::Asin}, {"Acos", now::Acos}, {"Atan2", nullptr}};
  std::printf("digests of every %llu-th input\n", static_cast<unsigned long long>(stride));
  for (const Named& f : functions) {
    std::printf("%-7s %016llx\n", f.name, static_cast<unsigned long long>(Digest(f.name, f.one, stride, threads)));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--digest") == 0) {
    const unsigned long long stride = std::strtoull(argv[2], nullptr, 10);
    const unsigned long threads = argc >= 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
    if (stride < 1 || stride > (1ull << 32)) {
      std::fprintf(stderr, "--digest needs a stride from 1 to 2^32\n");
      return 2;
    }
    return RunDigests(stride, threads >= 1 && threads <= 256 ? static_cast<unsigned>(threads) : 1);
  }
  unsigned threads = std::thread::hardware_concurrency();
  std::vector<std::string> names;
  for (int a = 1; a < argc; ++a) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(argv[a], &end, 10);
    if (end != argv[a] && *end == '\0') threads = n >= 1 && n <= 256 ? static_cast<unsigned>(n) : 1;
    else names.emplace_back(argv[a]);
  }
  if (threads == 0) threads = 1;
  std::printf("stable maths against its earlier version, %u threads\n", threads);
  uint64_t total = 0;
  bool ran = false;
  const auto start = std::chrono::steady_clock::now();
  for (const Check& check : kChecks) {
    bool wanted = names.empty();
    for (const std::string& n : names) wanted = wanted || n == check.name;
    if (!wanted) continue;
    ran = true;
    total += RunCheck(check, threads);
  }
  if (!ran) {
    std::fprintf(stderr, "no such function; the functions are Sin Cos SinCos Tan Asin Acos Atan2\n");
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("total: %llu differences, %.1f s\n", static_cast<unsigned long long>(total), seconds);
  return total == 0 ? 0 : 1;
}
