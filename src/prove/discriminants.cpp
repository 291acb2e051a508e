// The table multiplies prime discriminants up to the bound on |D| and keeps the products whose
// estimated class number is small; the estimate is the class number formula with L(1, chi) as
// an Euler product over the primes below 300, which is within several percent.
#include "prove/discriminants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "prove/order_sieve.h"

namespace prove {
namespace {

// Builds two lists that are made once and then shared: the signed primes, and the table of their
// negative products. Extend enumerates the products, then MakeTable scores them in parallel,
// filters and sorts. Each product stores indices into the first list, so that list's order ties
// the two together. ReducedForms stands apart and counts classes exactly where the table
// estimates.
constexpr int64_t kMaxOddPrime = 409;
constexpr int64_t kMaxAbsD = 10000000;
constexpr double kMaxClass = 256;
constexpr int kEulerBound = 300;

// The even entries must stay in the first three places, as Extend knows them by index. With 79 odd
// primes up to 409 the list has 82 entries, which fit the 128 bits of Discriminant::mask.
std::vector<int64_t> MakePrimeDiscriminants() {
  std::vector<int64_t> list = {-4, 8, -8};
  for (uint32_t p : SmallPrimes()) {
    if (p > kMaxOddPrime) break;
    if (p > 2) list.push_back(p % 4 == 1 ? int64_t{p} : -int64_t{p});
  }
  return list;
}

// Kronecker symbol (d / p) for a prime p.
int Kronecker(int64_t d, int p) {
  // Euler's criterion needs an odd p, so 2 goes by d mod 8, shifted because % keeps the sign: -7
  // gives 1, hence symbol 1.
  if (p == 2) {
    if (d % 2 == 0) return 0;
    const int64_t r = ((d % 8) + 8) % 8;
    return (r == 1 || r == 7) ? 1 : -1;
  }
  int64_t a = ((d % p) + p) % p;
  if (a == 0) return 0;
  // Euler's criterion: a^((p-1)/2) mod p.
  int64_t result = 1, base = a, e = (p - 1) / 2;
  while (e > 0) {
    if (e & 1) result = result * base % p;
    base = base * base % p;
    e >>= 1;
  }
  return result == 1 ? 1 : -1;
}

// Depth-first walk over sets of distinct entries with at most one even, which keeps the products
// fundamental. A positive product is not recorded but is still extended: -3 * -7 = 21 leads on to
// 21 * -11 = -231.
void Extend(const std::vector<int64_t>& primes, size_t from, int64_t product, std::vector<uint16_t>& used,
            bool evenUsed, std::vector<Discriminant>& out) {
  if (product < 0 && !used.empty()) {
    Discriminant d;
    d.d = product;
    d.primes = used;
    out.push_back(std::move(d));
  }
  for (size_t i = from; i < primes.size(); ++i) {
    const bool even = i < 3;
    if (even && evenUsed) continue;
    if (std::llabs(product) * std::llabs(primes[i]) > kMaxAbsD) {
      if (!even) break;  // odd primes come in increasing order
      continue;
    }
    used.push_back(static_cast<uint16_t>(i));
    Extend(primes, i + 1, product * primes[i], used, evenUsed || even, out);
    used.pop_back();
  }
}

std::vector<Discriminant> MakeTable(Workers& workers) {
  const std::vector<int64_t>& primeDiscs = PrimeDiscriminants();
  std::vector<Discriminant> all;
  std::vector<uint16_t> used;
  Extend(primeDiscs, 0, 1, used, false, all);
  // chi_D(p) is the product of the prime discriminants' symbols.
  std::vector<int> eulerPrimes;
  for (uint32_t p : SmallPrimes()) {
    if (p >= kEulerBound) break;
    eulerPrimes.push_back(static_cast<int>(p));
  }
  std::vector<std::vector<int8_t>> symbol(primeDiscs.size(), std::vector<int8_t>(eulerPrimes.size()));
  for (size_t i = 0; i < primeDiscs.size(); ++i)
    for (size_t k = 0; k < eulerPrimes.size(); ++k)
      symbol[i][k] = static_cast<int8_t>(Kronecker(primeDiscs[i], eulerPrimes[k]));
  constexpr size_t kSlices = 64;
  // Slice j takes entries j, j + 64, ... and writes to those alone, so no lock is needed.
  workers.ForEach(kSlices, [&](size_t slice) {
    std::vector<int> chi(eulerPrimes.size());
    for (size_t j = slice; j < all.size(); j += kSlices) {
      Discriminant& d = all[j];
      std::fill(chi.begin(), chi.end(), 1);
      for (uint16_t p : d.primes) {
        for (size_t k = 0; k < chi.size(); ++k) chi[k] *= symbol[p][k];
        d.mask[p / 64] |= uint64_t{1} << (p % 64);
      }
      double l = 1;
      for (size_t k = 0; k < chi.size(); ++k) l /= 1.0 - chi[k] / static_cast<double>(eulerPrimes[k]);
      // w counts the units of the quadratic order. For D = -4, 4 / (2 pi) * 2 * 0.785 gives about
      // 1, the true class number.
      const double w = d.d == -3 ? 6 : d.d == -4 ? 4 : 2;
      d.classEstimate = w / (2 * M_PI) * std::sqrt(static_cast<double>(-d.d)) * l;
      d.primeCount = static_cast<int>(d.primes.size());
    }
  });
  std::vector<Discriminant> kept;
  for (Discriminant& d : all)
    if (d.classEstimate <= kMaxClass) kept.push_back(std::move(d));
  std::sort(kept.begin(), kept.end(), [](const Discriminant& x, const Discriminant& y) {
    return x.classEstimate != y.classEstimate ? x.classEstimate < y.classEstimate : x.d > y.d;
  });
  return kept;
}

}  // namespace

const std::vector<int64_t>& PrimeDiscriminants() {
  static const std::vector<int64_t> list = MakePrimeDiscriminants();
  return list;
}

// The workers of later calls go unused.
const std::vector<Discriminant>& DiscriminantTable(Workers& workers) {
  static std::once_flag once;
  static std::vector<Discriminant> table;
  std::call_once(once, [&] { table = MakeTable(workers); });
  return table;
}

std::vector<ReducedForm> ReducedForms(int64_t d) {
  std::vector<ReducedForm> forms;
  const int64_t n = -d;
  // |b| <= a <= c gives |d| = 4ac - b^2 >= 3a^2, which bounds a. For d = -23 the forms are (1, 1,
  // 6), (2, -1, 3) and (2, 1, 3), so the class number is 3.
  for (int64_t a = 1; 3 * a * a <= n; ++a)
    for (int64_t b = -a + 1; b <= a; ++b) {
      // d = b^2 - 4ac forces b and d to the same parity.
      if (((b - d) & 1) != 0) continue;
      const int64_t num = b * b + n;
      if (num % (4 * a) != 0) continue;
      const int64_t c = num / (4 * a);
      if (c < a || (b < 0 && c == a)) continue;
      forms.push_back({a, b, c});
    }
  return forms;
}

int ClassNumber(int64_t d) { return static_cast<int>(ReducedForms(d).size()); }

}  // namespace prove
