// The Montgomery product's steps on one thread: the modulus' set-up, y by the long transform, q by
// the short one, t by the cyclic product, the checks, and the redo with GMP.
#include "transform_modulus.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace mpug {

namespace {

// Above this size the extended gcd takes tens of milliseconds and waits on a helper thread, so
// a stop is seen within a millisecond.
constexpr size_t kHelperGcdBits = 150000;

// r_inv = 1/R mod N and n_inv = 1/N mod R from N s + R t = 1. 1 done, 0 no inverse (a common
// factor), -1 stop was raised while the gcd ran (the helper then finishes on its own copies).
int Inverses(mpz_ptr r_inv, mpz_ptr n_inv, mpz_srcptr n, mpz_srcptr r,
             const std::atomic<bool>* stop) {
  struct Job {
    mpz_t n, r, g, s, t;
    std::atomic<bool> done{false};
    Job(mpz_srcptr nn, mpz_srcptr rr) {
      mpz_init_set(n, nn);
      mpz_init_set(r, rr);
      mpz_inits(g, s, t, nullptr);
    }
    ~Job() { mpz_clears(n, r, g, s, t, nullptr); }
    void Run() {
      mpz_gcdext(g, s, t, n, r);
      done.store(true, std::memory_order_release);
    }
  };
  auto job = std::make_shared<Job>(n, r);
  bool inline_run = !stop || mpz_sizeinbase(n, 2) < kHelperGcdBits;
  if (!inline_run) {
    try {
      std::thread([job] { job->Run(); }).detach();
    } catch (const std::system_error&) {
      inline_run = true;
    }
  }
  if (inline_run) {
    job->Run();
  } else {
    while (!job->done.load(std::memory_order_acquire)) {
      if (stop->load(std::memory_order_relaxed)) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (mpz_cmp_ui(job->g, 1) != 0) return 0;
  mpz_mod(n_inv, job->s, r);
  mpz_mod(r_inv, job->t, n);
  return 1;
}

}  // namespace

TransformModulus::TransformModulus(mpz_srcptr n, const TransformKernels& kernels, int digitBits,
                                   const std::atomic<bool>* stop)
    : k_(kernels), plan_(kernels), digits_(kernels), check_(kernels) {
  mpz_inits(n_, r_mod_n_, r_inverse_, nullptr);
  mpz_set(n_, n);
  const size_t nbits = mpz_sizeinbase(n, 2);
  if (mpz_sgn(n) <= 0 || mpz_even_p(n) || nbits <= 64) return;
  const TransformShape shape = TransformPlan::ShapeFor(nbits, digitBits);
  if (shape.length == 0) return;
  const size_t length = shape.length;
  const int bits = shape.bits;
  digits_.SetUp(length, bits);
  if (!check_.SetUp(n_, length, bits)) return;

  mpz_t r, t;
  mpz_inits(r, t, nullptr);
  mpz_setbit(r, mp_bitcnt_t(bits) * length);
  mpz_add_ui(r, r, 1);
  mpz_mod(r_mod_n_, r, n_);
  // 1/R mod N and 1/N mod R (into t) from one extended gcd.
  const int inverses = Inverses(r_inverse_, t, n_, r, stop);
  stopped_ = inverses < 0;
  usable_ = inverses > 0;
  if (!usable_) {
    mpz_clears(r, t, nullptr);
    return;
  }

  plan_.Build(length);
  const size_t half = length / 2;
  re_.assign(length, 0);
  im_.assign(length, 0);
  re2_.assign(length, 0);
  im2_.assign(length, 0);
  lo_.assign(length, 0);
  hi_.assign(length, 0);
  r_.assign(length, 0);
  q_.assign(length, 0);

  // N's digits for the cyclic product, and the short transform of -1/N mod R, in balanced form.
  std::vector<double> digits(length);
  digits_.ToDigits(digits.data(), n_);
  n_digits_ = digits;
  cyclic_.SetUp(plan_, digits.data());
  mpz_sub(t, r, t);  // -1/N mod R, in (0, R)
  mpz_tdiv_q_2exp(r, r, 1);
  if (mpz_cmp(t, r) > 0) {  // the representative nearer 0: at most 2^(bL-1) in size
    mpz_mul_2exp(r, r, 1);
    mpz_add_ui(r, r, 1);
    mpz_sub(t, t, r);
  }
  digits_.ToDigits(digits.data(), t);
  ni_re_.resize(half);
  ni_im_.resize(half);
  const TransformPlan::Tables w = plan_.For(half);
  k_.core.pack(ni_re_.data(), ni_im_.data(), digits.data(), digits.data() + half, w.w_re, w.w_im,
               half);
  plan_.Forward(ni_re_.data(), ni_im_.data(), half);
  mpz_clears(r, t, nullptr);
}

TransformModulus::~TransformModulus() { mpz_clears(n_, r_mod_n_, r_inverse_, nullptr); }

void TransformModulus::Enter(TransformResidue& x, mpz_srcptr v) const {
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, v, r_mod_n_);
  mpz_mod(t, t, n_);
  x.assign(Length(), 0);
  digits_.ToDigits(x.data(), t);
  mpz_clear(t);
}

void TransformModulus::Leave(mpz_ptr out, const TransformResidue& x) const {
  digits_.FromDigits(out, x.data());
  mpz_mul(out, out, r_inverse_);
  mpz_mod(out, out, n_);
}

void TransformModulus::Square(TransformResidue& x, bool doubled) {
  Product(x, x, nullptr, doubled ? 2.0 : 1.0);
}

void TransformModulus::Multiply(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue& b) {
  Product(out, a, &b, 1.0);
}

double TransformModulus::Convolve(size_t n, const double* a, const double* a_hi, const double* b,
                                  const double* b_hi, const double* pre_re, const double* pre_im,
                                  double scale, double* lo, double* hi) {
  if (k_.fused.cycle) {
    if (b) {
      plan_.PackForward(re2_.data(), im2_.data(), b, b_hi, n);
      pre_re = re2_.data();
      pre_im = im2_.data();
    }
    return plan_.Cycle(re_.data(), im_.data(), n, a, a_hi, pre_re, pre_im, scale, lo, hi);
  }
  const TransformPlan::Tables w = plan_.For(n);
  k_.core.pack(re_.data(), im_.data(), a, a_hi, w.w_re, w.w_im, n);
  plan_.Forward(re_.data(), im_.data(), n);
  if (b) {
    k_.core.pack(re2_.data(), im2_.data(), b, b_hi, w.w_re, w.w_im, n);
    plan_.Forward(re2_.data(), im2_.data(), n);
    k_.core.multiply(re_.data(), im_.data(), re2_.data(), im2_.data(), n);
  } else if (pre_re) {
    k_.core.multiply(re_.data(), im_.data(), pre_re, pre_im, n);
  } else {
    k_.core.square(re_.data(), im_.data(), n, scale);
  }
  plan_.Inverse(re_.data(), im_.data(), n);
  return k_.core.unpack(re_.data(), im_.data(), lo, hi, w.wi_re, w.wi_im, n);
}

void TransformModulus::Product(TransformResidue& out, const TransformResidue& a,
                               const TransformResidue* b, double scale) {
  if (TeamFits()) {
    ProductTeam(out, a, b, scale);
    return;
  }
  // y = a b (times scale) by the long transform: lo_ = its low L coefficients, hi_ the high ones.
  const double worst = Convolve(Length(), a.data(), nullptr, b ? b->data() : nullptr, nullptr,
                                nullptr, nullptr, scale, lo_.data(), hi_.data());
  Reduce(out, worst, a, b, scale);
}

void TransformModulus::SquareAndMultiply(TransformResidue& square, TransformResidue& product,
                                         const TransformResidue& a, const TransformResidue& b) {
  if (TeamFits()) {  // the team's transforms take one input at a time
    Product(square, a, nullptr, 1.0);
    Product(product, a, &b, 1.0);
    return;
  }
  const size_t L = Length();
  sm_re_.resize(L);
  sm_im_.resize(L);
  plan_.PackForward(re_.data(), im_.data(), a.data(), nullptr, L);
  plan_.PackForward(sm_re_.data(), sm_im_.data(), b.data(), nullptr, L);
  k_.core.multiply(sm_re_.data(), sm_im_.data(), re_.data(), im_.data(), L);
  k_.core.square(re_.data(), im_.data(), L, 1.0);
  double worst = plan_.InverseUnpack(re_.data(), im_.data(), lo_.data(), hi_.data(), L);
  Reduce(square, worst, a, nullptr, 1.0);
  worst = plan_.InverseUnpack(sm_re_.data(), sm_im_.data(), lo_.data(), hi_.data(), L);
  Reduce(product, worst, a, &b, 1.0);
}

void TransformModulus::Subtract(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue& b) const {
  const size_t L = Length();
  out.resize(L);
  for (size_t j = 0; j < L; ++j) out[j] = a[j] - b[j];
  // Below 4 N in size nothing leaves the top; should it, the top digit keeps the value whole.
  const int64_t carry = digits_.Carry(out.data());
  if (carry != 0) out[L - 1] += double(carry) * double(int64_t(1) << digits_.Bits());
}

bool TransformModulus::IsZero(const TransformResidue& x) const {
  // Below 2 N in size, 0 mod N means x is 0, N or -N; the sign of x is that of its top digit
  // that is not 0.
  const size_t L = Length();
  const int bits = digits_.Bits();
  size_t top = L;
  while (top > 0 && x[top - 1] == 0) --top;
  if (top == 0) return true;
  const int64_t sign = x[top - 1] > 0 ? 1 : -1;
  // x - sign N is 0 when every digit, with the carry that comes into it, is a multiple of 2^b
  // and nothing is left at the top.
  const int64_t mask = (int64_t(1) << bits) - 1;
  int64_t carry = 0;
  for (size_t j = 0; j < L; ++j) {
    const int64_t v = int64_t(x[j]) - sign * int64_t(n_digits_[j]) + carry;
    if (v & mask) return false;
    carry = v >> bits;
  }
  return carry == 0;
}

void TransformModulus::Reduce(TransformResidue& out, double worst, const TransformResidue& a,
                              const TransformResidue* b, double scale) {
  const size_t h = Length() / 2;
  // y mod R, then q = -y / N mod R by the short transform.
  digits_.LooseWrapped(r_.data(), lo_.data(), hi_.data());
  worst = std::max(worst, Convolve(h, r_.data(), r_.data() + h, nullptr, nullptr, ni_re_.data(),
                                   ni_im_.data(), 1.0, q_.data(), q_.data() + h));
  digits_.LooseWrapped(q_.data(), q_.data(), nullptr);
  // t = (y + q N) / 2 mod 2^(bL) - 1 into lo_; |t| < N is far below (2^(bL) - 1) / 2, so the
  // balanced digits stand for t itself.
  worst = std::max(worst, cyclic_.Reduce(plan_, re_.data(), im_.data(), q_.data(), lo_.data(),
                                         hi_.data(), digits_.Bits()));
  digits_.NormalizeWrapped(lo_.data(), 1);
  uint64_t rq = 0;
  const bool checked = check_.Residue(q_.data(), rq) &&
                       check_.Agrees(a.data(), b ? b->data() : nullptr, lo_.data(), scale, rq);
  Conclude(out, a, b, scale, checked, worst);
}

void TransformModulus::Conclude(TransformResidue& out, const TransformResidue& a,
                                const TransformResidue* b, double scale, bool checked,
                                double worst) {
  ++stats_.products;
  stats_.worst_round_error = std::max(stats_.worst_round_error, worst);
  if (!checked || !check_.RoundingSafe(worst)) {
    ++stats_.redos;
    Redo(out, a, b, scale);
    return;
  }
  if (out.size() == Length()) out.swap(lo_);  // a and b are no longer read
  else out.assign(lo_.begin(), lo_.end());
}

void TransformModulus::Redo(TransformResidue& out, const TransformResidue& a,
                            const TransformResidue* b, double scale) {
  mpz_t x, y;
  mpz_inits(x, y, nullptr);
  digits_.FromDigits(x, a.data());
  if (b) {
    digits_.FromDigits(y, b->data());
    mpz_mul(x, x, y);
  } else {
    mpz_mul(x, x, x);
  }
  if (scale != 1.0) mpz_mul_ui(x, x, (unsigned long)scale);
  mpz_mod(x, x, n_);
  mpz_mul(x, x, r_inverse_);
  mpz_mod(x, x, n_);
  out.assign(Length(), 0);
  digits_.ToDigits(out.data(), x);
  mpz_clears(x, y, nullptr);
}

}  // namespace mpug
