// Builds and caches the sieve primes; a deeper table replaces a shallower one when an input needs it.
#include "sieve_primes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace mpug {

std::vector<uint32_t> OddPrimesBelow(uint32_t bound) {
  std::vector<uint32_t> out;
  if (bound <= 3) return out;
  // Base primes up to sqrt(bound) by a plain sieve.
  uint32_t root = 1;
  while (uint64_t(root) * root < bound) ++root;
  std::vector<uint8_t> small(root + 1, 1);
  std::vector<uint32_t> base;
  for (uint32_t i = 3; i <= root; i += 2) {
    if (!small[i]) continue;
    base.push_back(i);
    for (uint64_t j = uint64_t(i) * i; j <= root; j += 2 * i) small[j] = 0;
  }
  // Dusart's bound on the count of primes below bound: the table is kept, so no spare room.
  const double x = double(bound), lx = std::log(x);
  out.reserve(size_t(x / lx * (1 + 1.2762 / lx)) + 64);
  // Segments of odd numbers: entry k stands for lo + 2k.
  constexpr uint32_t kSegment = 1u << 18;
  std::vector<uint8_t> seg(kSegment);
  for (uint64_t lo = 3; lo < bound; lo += 2ull * kSegment) {
    const uint64_t hi = std::min<uint64_t>(bound, lo + 2ull * kSegment);  // exclusive
    const uint32_t len = uint32_t((hi - lo + 1) / 2);
    std::fill(seg.begin(), seg.begin() + len, 1);
    for (uint32_t p : base) {
      uint64_t start = uint64_t(p) * p;
      if (start >= hi) break;
      if (start < lo) {
        start = (lo + p - 1) / p * p;
        if (start % 2 == 0) start += p;
      }
      for (uint64_t j = (start - lo) / 2; j < len; j += p) seg[j] = 0;
    }
    for (uint32_t k = 0; k < len; ++k)
      if (seg[k]) out.push_back(uint32_t(lo + 2ull * k));
  }
  return out;
}

namespace {

std::shared_ptr<const SieveTable> BuildTable(uint32_t bound) {
  auto t = std::make_shared<SieveTable>();
  t->bound = bound;
  t->primes = OddPrimesBelow(bound);
  return t;
}

std::mutex g_mutex;
std::shared_ptr<const SieveTable> g_table;

}  // namespace

std::shared_ptr<const SieveTable> SievePrimesBelow(uint32_t bound) {
  bound = std::min(std::max(bound, kInitialSieveBound), kMaxSieveBound);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_table || g_table->bound < bound) {
    // Grow in whole steps so a run of slightly larger inputs does not rebuild every time, while
    // the table holds little beyond the depth asked for.
    const uint32_t b = (bound + kInitialSieveBound - 1) / kInitialSieveBound * kInitialSieveBound;
    g_table = BuildTable(b);
  }
  return g_table;
}

}  // namespace mpug
