// Baillie-PSW on GMP integers: the base-2 step on the exponentiation engine, the Lucas step with
// the fast Montgomery form for large odd n where the processor has it.
#include "bpsw.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shared/mont52.h"
#include "shared/power_engine.h"

namespace mpug {

namespace {

constexpr unsigned kTrialPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                     43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Keeps a few GMP temporaries together so every exit frees them.
struct Temps {
  mpz_t a, b, c, d;
  Temps() { mpz_inits(a, b, c, d, nullptr); }
  ~Temps() { mpz_clears(a, b, c, d, nullptr); }
};

// Selfridge's method A: the first D in 5, -7, 9, -11, ... with Jacobi(D/n) = -1.
// Returns 0 when n has a factor in common with some D (so n is composite).
long SelfridgeD(mpz_srcptr n) {
  for (long d = 5;; d = d > 0 ? -(d + 2) : -d + 2) {
    const int j = mpz_si_kronecker(d, n);
    if (j == -1) return d;
    if (j == 0 && mpz_cmpabs_ui(n, static_cast<unsigned long>(std::labs(d))) != 0) return 0;
  }
}

// U_d == 0 or V_(d 2^r) == 0 for some 0 <= r < s, with the ladder (V_k, V_k+1, Q^k) over d.
bool StrongLucasPortable(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s, const std::atomic<bool>* stop) {
  Temps t;
  mpz_t v, v1, qk;
  mpz_inits(v, v1, qk, nullptr);
  mpz_set_ui(v, 2);
  mpz_set_ui(v1, 1);
  mpz_set_ui(qk, 1);
  auto reduce = [&](mpz_ptr x) { mpz_mod(x, x, n); };
  for (size_t bit = mpz_sizeinbase(d, 2); bit-- > 0 && !Stopped(stop);) {
    // t.a = V_k V_k+1 - Q^k = V_2k+1 (P = 1)
    mpz_mul(t.a, v, v1);
    mpz_sub(t.a, t.a, qk);
    reduce(t.a);
    if (mpz_tstbit(d, bit)) {
      mpz_mul_si(t.b, qk, q);  // Q^(k+1)
      reduce(t.b);
      mpz_mul(v1, v1, v1);  // V_2k+2 = V_k+1^2 - 2 Q^(k+1)
      mpz_submul_ui(v1, t.b, 2);
      reduce(v1);
      mpz_swap(v, t.a);
      mpz_mul(qk, qk, t.b);  // Q^(2k+1)
      reduce(qk);
    } else {
      mpz_mul(v, v, v);  // V_2k = V_k^2 - 2 Q^k
      mpz_submul_ui(v, qk, 2);
      reduce(v);
      mpz_swap(v1, t.a);
      mpz_mul(qk, qk, qk);
      reduce(qk);
    }
  }
  // D U_d = 2 V_d+1 - P V_d, and D is prime to n.
  mpz_mul_2exp(t.c, v1, 1);
  mpz_sub(t.c, t.c, v);
  bool pass = mpz_divisible_p(t.c, n) || mpz_sgn(v) == 0;
  for (mp_bitcnt_t r = 1; r < s && !pass && !Stopped(stop); ++r) {
    mpz_mul(v, v, v);
    mpz_submul_ui(v, qk, 2);
    reduce(v);
    if (mpz_sgn(v) == 0) pass = true;
    mpz_mul(qk, qk, qk);
    reduce(qk);
  }
  mpz_clears(v, v1, qk, nullptr);
  return pass && !Stopped(stop);
}

bool StrongLucasFast(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s, const std::atomic<bool>* stop) {
  Mont52 m;
  Mont52Setup(m, n);
  const size_t len = size_t(m.digits);
  std::vector<uint64_t> v(len), v1(len), qk(len), qk1(len), mq(len), tmp(len);
  Temps t;
  mpz_set_ui(t.a, 2);
  Mont52Enter(m, v.data(), t.a, n);
  mpz_set_ui(t.a, 1);
  Mont52Enter(m, v1.data(), t.a, n);
  Mont52Enter(m, qk.data(), t.a, n);
  mpz_set_si(t.a, q);
  mpz_mod(t.a, t.a, n);
  Mont52Enter(m, mq.data(), t.a, n);
  std::vector<uint64_t> qn(len);
  for (size_t bit = mpz_sizeinbase(d, 2); bit-- > 0 && !Stopped(stop);) {
    // The three products of a step are independent and go through the kernel together.
    if (mpz_tstbit(d, bit)) {
      Mont52Mul(m, qk1.data(), qk.data(), mq.data(), false);  // Q^(k+1)
      uint64_t* out[3] = {tmp.data(), v1.data(), qn.data()};
      const uint64_t* a[3] = {v.data(), v1.data(), qk.data()};
      const uint64_t* b[3] = {v1.data(), v1.data(), qk1.data()};
      Mont52Mul3(m, out, a, b);
      Mont52SubMul(m, tmp.data(), tmp.data(), qk.data(), 1);  // V_2k+1 = V_k V_k+1 - Q^k
      Mont52SubMul(m, v1.data(), v1.data(), qk1.data(), 2);  // V_2k+2 = V_k+1^2 - 2 Q^(k+1)
      v.swap(tmp);
    } else {
      uint64_t* out[3] = {tmp.data(), v.data(), qn.data()};
      const uint64_t* a[3] = {v.data(), v.data(), qk.data()};
      const uint64_t* b[3] = {v1.data(), v.data(), qk.data()};
      Mont52Mul3(m, out, a, b);
      Mont52SubMul(m, tmp.data(), tmp.data(), qk.data(), 1);  // V_2k+1
      Mont52SubMul(m, v.data(), v.data(), qk.data(), 2);  // V_2k = V_k^2 - 2 Q^k
      v1.swap(tmp);
    }
    qk.swap(qn);  // Q^(2k+1) or Q^2k
  }
  Mont52Leave(m, t.a, v.data(), n);
  Mont52Leave(m, t.b, v1.data(), n);
  mpz_mul_2exp(t.c, t.b, 1);
  mpz_sub(t.c, t.c, t.a);
  bool pass = mpz_divisible_p(t.c, n) || mpz_sgn(t.a) == 0;
  for (mp_bitcnt_t r = 1; r < s && !pass && !Stopped(stop); ++r) {
    // The SubMul inputs must be products (below 2N), so square first.
    Mont52Mul(m, v.data(), v.data(), v.data(), false);
    Mont52SubMul(m, v.data(), v.data(), qk.data(), 2);
    Mont52Leave(m, t.a, v.data(), n);
    if (mpz_sgn(t.a) == 0) pass = true;
    Mont52Mul(m, qk.data(), qk.data(), qk.data(), false);
  }
  return pass && !Stopped(stop);
}

}  // namespace

bool StrongProbablePrimeBase2(mpz_srcptr n, const std::atomic<bool>* stop) {
  Temps t;
  mpz_sub_ui(t.a, n, 1);  // n - 1
  const mp_bitcnt_t s = mpz_scan1(t.a, 0);
  mpz_tdiv_q_2exp(t.b, t.a, s);  // odd part
  if (!PowerOfTwoMod(t.c, t.b, n, stop)) return false;
  if (mpz_cmp_ui(t.c, 1) == 0 || mpz_cmp(t.c, t.a) == 0) return true;
  for (mp_bitcnt_t r = 1; r < s; ++r) {
    mpz_mul(t.c, t.c, t.c);
    mpz_mod(t.c, t.c, n);
    if (mpz_cmp(t.c, t.a) == 0) return true;
    if (mpz_cmp_ui(t.c, 1) == 0) return false;
  }
  return false;
}

bool StrongLucasProbablePrime(mpz_srcptr n, const std::atomic<bool>* stop) {
  const long dd = SelfridgeD(n);
  if (dd == 0) return false;
  const long q = (1 - dd) / 4;
  // Q must be prime to n as well; n > |Q| here unless n is tiny, which callers rule out.
  if (q != 1 && q != -1 && mpz_gcd_ui(nullptr, n, static_cast<unsigned long>(std::labs(q))) != 1)
    return mpz_cmpabs_ui(n, static_cast<unsigned long>(std::labs(q))) == 0;
  mpz_t d;
  mpz_init(d);
  mpz_add_ui(d, n, 1);
  const mp_bitcnt_t s = mpz_scan1(d, 0);
  mpz_tdiv_q_2exp(d, d, s);
  const bool pass = Mont52Worthwhile(mpz_sizeinbase(n, 2)) ? StrongLucasFast(n, q, d, s, stop)
                                                           : StrongLucasPortable(n, q, d, s, stop);
  mpz_clear(d);
  return pass;
}

bool BpswWithoutSmallFactors(mpz_srcptr n, const std::atomic<bool>* stop) {
  if (!StrongProbablePrimeBase2(n, stop)) return false;
  if (mpz_perfect_square_p(n)) return false;
  return StrongLucasProbablePrime(n, stop);
}

bool IsBpswProbablePrime(mpz_srcptr n) {
  if (mpz_cmp_ui(n, 2) < 0) return false;
  for (unsigned p : kTrialPrimes) {
    if (mpz_cmp_ui(n, p) == 0) return true;
    if (mpz_divisible_ui_p(n, p)) return false;
  }
  if (mpz_cmp_ui(n, 97 * 97) < 0) return true;  // no factor below its square root
  return BpswWithoutSmallFactors(n);
}

}  // namespace mpug
