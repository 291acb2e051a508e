// j(tau) at the reduced forms of each genus by Arb, the genus polynomials as products of (X - j),
// and the principal genus's coefficients recovered from all of them through the genus characters:
// sum over genera G of chi_S(G) H_G[j] = 2^(k-1) c_S sqrt(d_S), an integer once times sqrt(d_S).
// The working precision follows the size of the j-values, and is doubled until every such number
// is a ball holding exactly one integer.
#include "prove/class_polynomial.h"

#include <acb_modular.h>
#include <acb_poly.h>
#include <arb.h>
#include <fmpz_poly.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "prove/discriminants.h"

namespace prove {
namespace {

using Form = ReducedForm;

int64_t Gcd(int64_t x, int64_t y) {
  while (y) {
    const int64_t t = x % y;
    x = y;
    y = t;
  }
  return x < 0 ? -x : x;
}

// Bit i set when the genus character of primeDiscs[i] is -1 on the form: (d_i / m) for a number m
// the form represents that is prime to d_i.
uint32_t GenusKey(const Form& f, const std::vector<int64_t>& primeDiscs) {
  uint32_t key = 0;
  const int64_t represented[] = {f.a, f.c, f.a + f.b + f.c, f.a - f.b + f.c};
  for (size_t i = 0; i < primeDiscs.size(); ++i) {
    for (int64_t m : represented) {
      if (m <= 0 || Gcd(m, primeDiscs[i]) != 1) continue;
      if (mpz_si_kronecker(primeDiscs[i], Num(static_cast<long>(m))) < 0) key |= 1u << i;
      break;
    }
  }
  return key;
}

// Fills g at `prec` bits; false when some value is not yet a ball around one integer.
bool Evaluate(int64_t d, const std::vector<int64_t>& primeDiscs, const std::vector<Form>& forms, slong prec,
              GenusPolynomial& g) {
  const size_t k = primeDiscs.size();
  std::map<uint32_t, std::vector<const Form*>> genera;
  for (const Form& f : forms) genera[GenusKey(f, primeDiscs)].push_back(&f);
  const size_t genusCount = size_t{1} << (k - 1);
  if (genera.size() != genusCount) return false;
  const size_t degree = forms.size() / genusCount;
  for (const auto& genus : genera)
    if (genus.second.size() != degree) return false;

  std::vector<acb_poly_struct> polys(genusCount);
  acb_t tau, sqrtD;
  acb_init(tau);
  acb_init(sqrtD);
  acb_set_si(sqrtD, d);
  acb_sqrt(sqrtD, sqrtD, prec);  // i sqrt|D|
  size_t gi = 0;
  std::vector<uint32_t> keys;
  for (const auto& genus : genera) {
    acb_ptr roots = _acb_vec_init(static_cast<slong>(degree));
    for (size_t r = 0; r < degree; ++r) {
      const Form& f = *genus.second[r];
      acb_set_si(tau, -f.b);
      acb_add(tau, tau, sqrtD, prec);
      acb_div_si(tau, tau, 2 * f.a, prec);
      acb_modular_j(roots + r, tau, prec);
    }
    acb_poly_init(&polys[gi]);
    acb_poly_product_roots(&polys[gi], roots, static_cast<slong>(degree), prec);
    _acb_vec_clear(roots, static_cast<slong>(degree));
    keys.push_back(genus.first);
    ++gi;
  }
  g = GenusPolynomial{};
  g.degree = static_cast<int>(degree);
  for (uint32_t s = 0; s < (1u << k); ++s) {
    int64_t product = 1;
    for (size_t i = 0; i < k; ++i)
      if (s >> i & 1) product *= primeDiscs[i];
    if (product <= 0) continue;
    g.subsets.push_back(s);
    g.products.push_back(product);
  }
  bool exact = true;
  arb_t sum, term, root;
  arb_init(sum);
  arb_init(term);
  arb_init(root);
  fmpz_t z;
  fmpz_init(z);
  g.e.assign(degree + 1, std::vector<Num>(g.subsets.size()));
  for (size_t j = 0; j <= degree && exact; ++j) {
    for (size_t si = 0; si < g.subsets.size() && exact; ++si) {
      arb_zero(sum);
      for (size_t gj = 0; gj < genusCount; ++gj) {
        acb_poly_get_coeff_acb(tau, &polys[gj], static_cast<slong>(j));
        // chi_S(G) = (-1)^(number of i in S whose character is -1 on G)
        const bool negative = __builtin_popcount(g.subsets[si] & keys[gj]) & 1;
        if (negative) arb_sub(sum, sum, acb_realref(tau), prec);
        else arb_add(sum, sum, acb_realref(tau), prec);
      }
      arb_sqrt_ui(root, static_cast<ulong>(g.products[si]), prec);
      arb_mul(term, sum, root, prec);
      exact = arb_get_unique_fmpz(z, term) != 0;
      if (exact) fmpz_get_mpz(g.e[j][si], z);
    }
  }
  fmpz_clear(z);
  arb_clear(sum);
  arb_clear(term);
  arb_clear(root);
  for (acb_poly_struct& p : polys) acb_poly_clear(&p);
  acb_clear(tau);
  acb_clear(sqrtD);
  return exact;
}

GenusPolynomial Compute(int64_t d, const std::vector<int64_t>& primeDiscs) {
  const std::vector<Form> forms = ReducedForms(d);
  // |j(tau)| is about e^(pi sqrt|D| / a): the products need that many bits, and some to spare.
  double bits = 0;
  for (const Form& f : forms) bits += M_PI * std::sqrt(static_cast<double>(-d)) / static_cast<double>(f.a) / M_LN2 + 2;
  GenusPolynomial g;
  slong prec = static_cast<slong>(bits) + 64 + 8 * static_cast<slong>(primeDiscs.size());
  for (int attempt = 0; attempt < 4; ++attempt, prec *= 2)
    if (Evaluate(d, primeDiscs, forms, prec, g)) return g;
  return GenusPolynomial{};
}

struct Cache {
  std::mutex mutex;
  std::map<int64_t, std::shared_ptr<const GenusPolynomial>> polys;
};

}  // namespace

const GenusPolynomial& GenusClassPolynomial(int64_t d, const std::vector<int64_t>& primeDiscs) {
  static Cache cache;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.polys.find(d);
    if (it != cache.polys.end()) return *it->second;
  }
  // Computed outside the lock; two threads asking for the same D at once both compute it.
  auto poly = std::make_shared<const GenusPolynomial>(Compute(d, primeDiscs));
  std::lock_guard<std::mutex> lock(cache.mutex);
  return *cache.polys.emplace(d, std::move(poly)).first->second;
}

std::vector<Num> GenusPolynomialModulo(const GenusPolynomial& g, const std::vector<int64_t>& primeDiscs,
                                       mpz_srcptr n, const std::vector<Num>& roots) {
  // sqrt(d_S), the positive root, is (-1)^(m/2) times the product of the principal roots of its
  // d_i, m of which are negative; so is its image.
  const size_t genusCount = size_t{1} << (primeDiscs.size() - 1);
  std::vector<Num> images(g.subsets.size());
  for (size_t si = 0; si < g.subsets.size(); ++si) {
    Num image(1L), scale(static_cast<long>(genusCount));
    int negatives = 0;
    for (size_t i = 0; i < primeDiscs.size(); ++i) {
      if (!(g.subsets[si] >> i & 1)) continue;
      mpz_mul(image, image, roots[i]);
      mpz_mod(image, image, n);
      negatives += primeDiscs[i] < 0;
    }
    if ((negatives / 2) & 1) mpz_neg(image, image);
    mpz_mul_si(scale, scale, g.products[si]);
    mpz_invert(scale, scale, n);
    mpz_mul(image, image, scale);
    mpz_mod(images[si], image, n);
  }
  std::vector<Num> coeffs(g.e.size());
  for (size_t j = 0; j < g.e.size(); ++j) {
    for (size_t si = 0; si < g.subsets.size(); ++si) mpz_addmul(coeffs[j], g.e[j][si], images[si]);
    mpz_mod(coeffs[j], coeffs[j], n);
  }
  return coeffs;
}

std::vector<Num> HilbertClassPolynomial(int64_t d) {
  fmpz_poly_t poly;
  fmpz_poly_init(poly);
  acb_modular_hilbert_class_poly(poly, static_cast<slong>(d));
  std::vector<Num> out(static_cast<size_t>(fmpz_poly_length(poly)));
  for (size_t i = 0; i < out.size(); ++i) fmpz_poly_get_coeff_mpz(out[i], poly, static_cast<slong>(i));
  fmpz_poly_clear(poly);
  return out;
}

}  // namespace prove
