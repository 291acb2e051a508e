// The small-prime product and table, built at start-up by a sieve and a balanced product tree.
#include "engine/small_primes.h"

#include <limits>
#include <mutex>
#include <vector>

namespace engine {
namespace {

constexpr uint32_t kLargestSmallPrime = 1456691;

struct SmallPrimeData {
  BigInt product;
  std::array<int64_t, 1001> table{};
};

SmallPrimeData& Data() {
  static SmallPrimeData data;
  return data;
}

std::once_flag built;

// The primes 5..kLargestSmallPrime, by a sieve over the odd numbers.
std::vector<uint32_t> SievePrimes() {
  std::vector<bool> composite(kLargestSmallPrime / 2 + 1, false);  // index i stands for 2i + 1
  for (uint32_t i = 1; (2 * i + 1) * (2 * i + 1) <= kLargestSmallPrime; ++i) {
    if (composite[i]) continue;
    const uint32_t p = 2 * i + 1;
    for (uint32_t m = p * p; m <= kLargestSmallPrime; m += 2 * p) composite[m / 2] = true;
  }
  std::vector<uint32_t> primes;
  primes.reserve(kSmallPrimeCount);
  for (uint32_t i = 2; 2 * i + 1 <= kLargestSmallPrime; ++i)
    if (!composite[i]) primes.push_back(2 * i + 1);
  return primes;
}

// out = product of leaves[lo, hi), split in halves so the big multiplications are balanced.
void TreeProduct(mpz_ptr out, const std::vector<uint64_t>& leaves, size_t lo, size_t hi) {
  if (hi - lo == 1) {
    mpz_set_ui(out, leaves[lo]);
    return;
  }
  const size_t mid = lo + (hi - lo) / 2;
  BigInt right;
  TreeProduct(out, leaves, lo, mid);
  TreeProduct(right.get(), leaves, mid, hi);
  mpz_mul(out, out, right.get());
}

}  // namespace

void ComputeSmallPrimeData(BigInt& product, std::array<int64_t, 1001>& table) {
  const std::vector<uint32_t> primes = SievePrimes();
  // Leaves of the tree: as many consecutive primes as fit in one 64-bit word.
  std::vector<uint64_t> leaves;
  uint64_t word = 1;
  for (uint32_t p : primes) {
    if (word > std::numeric_limits<uint64_t>::max() / p) {
      leaves.push_back(word);
      word = 1;
    }
    word *= p;
  }
  leaves.push_back(word);
  TreeProduct(product.get(), leaves, 0, leaves.size());
  table.fill(0);
  for (int64_t i = 1; i <= kSmallPrimeTableSize && i <= static_cast<int64_t>(primes.size()); ++i)
    table[i] = primes[i - 1];
}

void BuildSmallPrimeData() {
  std::call_once(built, [] { ComputeSmallPrimeData(Data().product, Data().table); });
}

const BigInt& SmallPrimeProduct() {
  BuildSmallPrimeData();
  return Data().product;
}

const std::array<int64_t, 1001>& SmallPrimeTable() {
  BuildSmallPrimeData();
  return Data().table;
}

}  // namespace engine
