// The strong Lucas chain over the bits of d in GMP's form, the IFMA Montgomery form and the
// transform's form, and the choice between them.
#include "lucas_chain.h"

#include <cstdint>
#include <vector>

#include "mont52.h"
#include "transform_modulus.h"

namespace mpug {

namespace {

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// U_d == 0 or V_(d 2^r) == 0 for some 0 <= r < s, with the ladder (V_k, V_k+1, Q^k) over d.
bool StrongLucasGmp(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s, const std::atomic<bool>* stop) {
  mpz_t v, v1, qk, a, b, c;
  mpz_inits(v, v1, qk, a, b, c, nullptr);
  mpz_set_ui(v, 2);
  mpz_set_ui(v1, 1);
  mpz_set_ui(qk, 1);
  auto reduce = [&](mpz_ptr x) { mpz_mod(x, x, n); };
  for (size_t bit = mpz_sizeinbase(d, 2); bit-- > 0 && !Stopped(stop);) {
    // a = V_k V_k+1 - Q^k = V_2k+1 (P = 1)
    mpz_mul(a, v, v1);
    mpz_sub(a, a, qk);
    reduce(a);
    if (mpz_tstbit(d, bit)) {
      mpz_mul_si(b, qk, q);  // Q^(k+1)
      reduce(b);
      mpz_mul(v1, v1, v1);  // V_2k+2 = V_k+1^2 - 2 Q^(k+1)
      mpz_submul_ui(v1, b, 2);
      reduce(v1);
      mpz_swap(v, a);
      mpz_mul(qk, qk, b);  // Q^(2k+1)
      reduce(qk);
    } else {
      mpz_mul(v, v, v);  // V_2k = V_k^2 - 2 Q^k
      mpz_submul_ui(v, qk, 2);
      reduce(v);
      mpz_swap(v1, a);
      mpz_mul(qk, qk, qk);
      reduce(qk);
    }
  }
  // D U_d = 2 V_d+1 - P V_d, and D is prime to n.
  mpz_mul_2exp(c, v1, 1);
  mpz_sub(c, c, v);
  bool pass = mpz_divisible_p(c, n) || mpz_sgn(v) == 0;
  for (mp_bitcnt_t r = 1; r < s && !pass && !Stopped(stop); ++r) {
    mpz_mul(v, v, v);
    mpz_submul_ui(v, qk, 2);
    reduce(v);
    if (mpz_sgn(v) == 0) pass = true;
    mpz_mul(qk, qk, qk);
    reduce(qk);
  }
  mpz_clears(v, v1, qk, a, b, c, nullptr);
  return pass && !Stopped(stop);
}

bool StrongLucasIfma(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s, const std::atomic<bool>* stop,
                     Mont52Kernel& kernel) {
  Mont52 m;
  Mont52Setup(m, n, kernel);
  const size_t len = size_t(m.digits);
  std::vector<uint64_t> v(len), v1(len), qk(len), qk1(len), mq(len), tmp(len);
  mpz_t a, b, c;
  mpz_inits(a, b, c, nullptr);
  mpz_set_ui(a, 2);
  Mont52Enter(m, v.data(), a);
  mpz_set_ui(a, 1);
  Mont52Enter(m, v1.data(), a);
  Mont52Enter(m, qk.data(), a);
  mpz_set_si(a, q);
  mpz_mod(a, a, n);
  Mont52Enter(m, mq.data(), a);
  std::vector<uint64_t> qn(len);
  for (size_t bit = mpz_sizeinbase(d, 2); bit-- > 0 && !Stopped(stop);) {
    // The three products of a step are independent and go through the kernel together.
    if (mpz_tstbit(d, bit)) {
      Mont52Mul(m, qk1.data(), qk.data(), mq.data(), false);  // Q^(k+1)
      uint64_t* out[3] = {tmp.data(), v1.data(), qn.data()};
      const uint64_t* x[3] = {v.data(), v1.data(), qk.data()};
      const uint64_t* y[3] = {v1.data(), v1.data(), qk1.data()};
      Mont52Mul3(m, out, x, y);
      Mont52SubMul(m, tmp.data(), tmp.data(), qk.data(), 1);  // V_2k+1 = V_k V_k+1 - Q^k
      Mont52SubMul(m, v1.data(), v1.data(), qk1.data(), 2);  // V_2k+2 = V_k+1^2 - 2 Q^(k+1)
      v.swap(tmp);
    } else {
      uint64_t* out[3] = {tmp.data(), v.data(), qn.data()};
      const uint64_t* x[3] = {v.data(), v.data(), qk.data()};
      const uint64_t* y[3] = {v1.data(), v.data(), qk.data()};
      Mont52Mul3(m, out, x, y);
      Mont52SubMul(m, tmp.data(), tmp.data(), qk.data(), 1);  // V_2k+1
      Mont52SubMul(m, v.data(), v.data(), qk.data(), 2);  // V_2k = V_k^2 - 2 Q^k
      v1.swap(tmp);
    }
    qk.swap(qn);  // Q^(2k+1) or Q^2k
  }
  Mont52LeaveMontgomeryForm(m, a, v.data());
  Mont52LeaveMontgomeryForm(m, b, v1.data());
  mpz_mul_2exp(c, b, 1);
  mpz_sub(c, c, a);
  bool pass = mpz_divisible_p(c, n) || mpz_sgn(a) == 0;
  for (mp_bitcnt_t r = 1; r < s && !pass && !Stopped(stop); ++r) {
    // The SubMul inputs must be products (below 2N), so square first.
    Mont52Mul(m, v.data(), v.data(), v.data(), false);
    Mont52SubMul(m, v.data(), v.data(), qk.data(), 2);
    Mont52LeaveMontgomeryForm(m, a, v.data());
    if (mpz_sgn(a) == 0) pass = true;
    Mont52Mul(m, qk.data(), qk.data(), qk.data(), false);
  }
  mpz_clears(a, b, c, nullptr);
  return pass && !Stopped(stop);
}

// The transform's chain runs on W_k = V_k(p, 1). Every value stays below 2 N in size: each is a
// product (below N) less a residue of [0, N), which a product, Subtract and IsZero all take.
struct LucasOnTransform {
  TransformModulus form;
  TransformResidue p, two;  // the residues of p and of 2

  LucasOnTransform(mpz_srcptr n, mpz_srcptr pv, const PowerRun& run, const std::atomic<bool>* stop)
      : form(n, KernelsOf(run), 0, stop) {
    if (!form.Usable()) return;
    form.SetSafeRoundError(run.safe_round_error);
    form.Enter(p, pv);
    mpz_t t;
    mpz_init_set_ui(t, 2);
    form.Enter(two, t);
    mpz_clear(t);
  }

  // (w, w1) = (W_m, W_m+1) from (W_0, W_1) = (2, p), the top bit of m first:
  // W_2k = W_k^2 - 2, W_2k+1 = W_k W_k+1 - p, W_2k+2 = W_k+1^2 - 2. False when stopped.
  bool Ladder(TransformResidue& w, TransformResidue& w1, mpz_srcptr m, const std::atomic<bool>* stop) {
    w = two;
    w1 = p;
    TransformResidue square, product;
    for (size_t bit = mpz_sgn(m) ? mpz_sizeinbase(m, 2) : 0; bit-- > 0;) {
      if (Stopped(stop)) return false;
      const bool one = mpz_tstbit(m, bit) != 0;
      // One transform of the value squared serves the product with the other as well.
      form.SquareAndMultiply(square, product, one ? w1 : w, one ? w : w1);
      form.Subtract(one ? w : w1, product, p);
      form.Subtract(one ? w1 : w, square, two);
    }
    return true;
  }
};

// 1 = passes, 0 = fails, -1 = stopped, -2 = the transform cannot take n.
// With alpha, beta the roots of x^2 - x + Q, W_k = (alpha / beta)^k + (beta / alpha)^k is the
// sequence (p, 1) with p = 1 / Q - 2, and for d = 2 m + 1:
//   V_d = Q^(m+1) (W_m + W_m+1),  D U_d = Q^(m+1) (W_m+1 - W_m),  V_(d 2^r) = Q^(d 2^(r-1)) W_(d 2^(r-1)).
// Q and D are prime to n, so the zeros mod n are the same and no power of Q is needed: two
// products a bit instead of three.
int StrongLucasTransform(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s,
                         const std::atomic<bool>* stop, const PowerRun& run) {
  mpz_t p, m, a, b;
  mpz_inits(p, m, a, b, nullptr);
  mpz_set_si(p, q);
  mpz_mod(p, p, n);
  if (mpz_invert(p, p, n) == 0) {  // callers rule this out; GMP's form decides then
    mpz_clears(p, m, a, b, nullptr);
    return -2;
  }
  mpz_sub_ui(p, p, 2);
  mpz_mod(p, p, n);
  mpz_tdiv_q_2exp(m, d, 1);  // (d - 1) / 2
  LucasOnTransform chain(n, p, run, stop);
  int outcome = chain.form.Stopped() ? -1 : chain.form.Usable() ? 0 : -2;
  TransformResidue w, w1;
  if (outcome == 0 && !chain.Ladder(w, w1, m, stop)) outcome = -1;
  if (outcome == 0) {
    chain.form.Leave(a, w);
    chain.form.Leave(b, w1);
    bool pass = mpz_cmp(a, b) == 0;  // U_d = 0
    mpz_add(a, a, b);
    pass = pass || mpz_sgn(a) == 0 || mpz_cmp(a, n) == 0;  // V_d = 0
    if (!pass && s > 1) {
      TransformResidue v;  // W_(d 2^(r-1)), starting at W_d = W_m W_m+1 - p
      chain.form.Multiply(v, w, w1);
      chain.form.Subtract(v, v, chain.p);
      for (mp_bitcnt_t r = 1; r < s && !pass; ++r) {
        if (Stopped(stop)) {
          outcome = -1;
          break;
        }
        if (r > 1) {
          chain.form.Square(v, false);
          chain.form.Subtract(v, v, chain.two);
        }
        pass = chain.form.IsZero(v);
      }
    }
    if (outcome == 0) outcome = pass ? 1 : 0;
  }
  if (run.stats) *run.stats = chain.form.Stats();
  mpz_clears(p, m, a, b, nullptr);
  return outcome;
}

}  // namespace

PowerMethod LucasMethodForBits(size_t bits) {
  if (bits >= kLucasIfmaMinBits && bits < kLucasIfmaMaxBits && CpuHasIfma() && Mont52Takes(IfmaKernel(), bits))
    return PowerMethod::kIfma;
  const PowerMethod power = PowerMethodForBits(bits);
  if (power != PowerMethod::kIfma) return power;
  return TransformSwitchedOff() ? PowerMethod::kIfma : PowerMethod::kTransform;
}

bool StrongLucasChain(mpz_srcptr n, long q, mpz_srcptr d, mp_bitcnt_t s,
                      const std::atomic<bool>* stop, const PowerRun& run) {
  const size_t bits = mpz_sizeinbase(n, 2);
  const PowerMethod method = run.method == PowerMethod::kAuto ? LucasMethodForBits(bits) : run.method;
  if (method == PowerMethod::kIfma) {
    if (Mont52Kernel* kernel = IfmaKernelFor(run, bits)) {
      if (run.ran) *run.ran = kernel->name;
      return StrongLucasIfma(n, q, d, s, stop, *kernel);
    }
  }
  if (method == PowerMethod::kTransform) {
    const int outcome = StrongLucasTransform(n, q, d, s, stop, run);
    if (outcome != -2) {
      if (run.ran) *run.ran = KernelsOf(run).name;
      return outcome == 1;
    }
  }
  if (run.ran) *run.ran = "gmp";
  return StrongLucasGmp(n, q, d, s, stop);
}

bool LucasPairOnTransform(mpz_ptr vm, mpz_ptr vm1, mpz_srcptr p, mpz_srcptr m, mpz_srcptr n,
                          const std::atomic<bool>* stop, const PowerRun& run) {
  mpz_t pr;
  mpz_init(pr);
  mpz_mod(pr, p, n);
  LucasOnTransform chain(n, pr, run, stop);
  mpz_clear(pr);
  if (!chain.form.Usable()) return false;
  TransformResidue w, w1;
  if (!chain.Ladder(w, w1, m, stop)) return false;
  chain.form.Leave(vm, w);
  chain.form.Leave(vm1, w1);
  if (run.stats) *run.stats = chain.form.Stats();
  return true;
}

}  // namespace mpug
