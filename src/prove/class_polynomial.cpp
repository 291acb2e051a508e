// Arb evaluates j at the reduced forms of discriminant D with enough precision to round the
// product of (X - j) to integers.
#include "prove/class_polynomial.h"

#include <acb_modular.h>
#include <fmpz_poly.h>

#include <map>
#include <memory>
#include <mutex>

namespace prove {
namespace {

struct Cache {
  std::mutex mutex;
  std::map<int64_t, std::shared_ptr<const std::vector<Num>>> polys;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::vector<Num> Compute(int64_t d) {
  fmpz_poly_t poly;
  fmpz_poly_init(poly);
  acb_modular_hilbert_class_poly(poly, static_cast<slong>(d));
  std::vector<Num> out(static_cast<size_t>(fmpz_poly_length(poly)));
  for (size_t i = 0; i < out.size(); ++i) fmpz_poly_get_coeff_mpz(out[i], poly, static_cast<slong>(i));
  fmpz_poly_clear(poly);
  return out;
}

}  // namespace

const std::vector<Num>& HilbertClassPolynomial(int64_t d) {
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.polys.find(d);
    if (it != cache.polys.end()) return *it->second;
  }
  // Computed outside the lock; two threads asking for the same D at once both compute it once.
  auto poly = std::make_shared<const std::vector<Num>>(Compute(d));
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto inserted = cache.polys.emplace(d, std::move(poly));
  return *inserted.first->second;
}

}  // namespace prove
