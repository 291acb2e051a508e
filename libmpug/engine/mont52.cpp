// Radix-2^52 Montgomery multiplication: the checks and scalar carry passes around the kernel.
#include "mont52.h"

#include <algorithm>
#include <cstdlib>

#include "cpu_features.h"

namespace mpug {

namespace {

constexpr uint64_t kMask = (uint64_t(1) << 52) - 1;

uint64_t MulMod(uint64_t x, uint64_t y) {
  const unsigned __int128 p = (unsigned __int128)x * y;
  uint64_t r = (uint64_t(p) & kCheckPrime) + uint64_t(p >> 61);
  r = (r & kCheckPrime) + (r >> 61);
  return r >= kCheckPrime ? r - kCheckPrime : r;
}

uint64_t AddMod(uint64_t x, uint64_t y) {
  const uint64_t r = x + y;
  return r >= kCheckPrime ? r - kCheckPrime : r;
}

uint64_t Fold(unsigned __int128 x) {
  uint64_t r = (uint64_t(x) & kCheckPrime) + (uint64_t(x >> 61) & kCheckPrime) + uint64_t(x >> 122);
  r = (r & kCheckPrime) + (r >> 61);
  return r >= kCheckPrime ? r - kCheckPrime : r;
}

// The value of 52-bit digits mod 2^61 - 1.
uint64_t Residue(const Mont52& m, const uint64_t* d) {
  unsigned __int128 sum = 0;
  for (int i = 0; i < m.digits; ++i) sum += (unsigned __int128)d[i] * m.pow52[size_t(i)];
  return Fold(sum);
}

// Carries the unnormalised lanes into 52-bit digits; returns the residue of their value.
uint64_t Normalise(const Mont52& m, const uint64_t* acc, uint64_t* out) {
  uint64_t carry = 0;
  unsigned __int128 sum = 0;
  for (int i = 0; i < m.digits; ++i) {
    const uint64_t v = acc[i] + carry;
    const uint64_t d = v & kMask;
    carry = v >> 52;
    sum += (unsigned __int128)d * m.pow52[size_t(i)];
    out[i] = d;
  }
  return Fold(sum);
}

void Import(const Mont52& m, mpz_ptr out, const uint64_t* d) {
  mpz_import(out, size_t(m.digits), -1, sizeof(uint64_t), 0, 12, d);
}

void Export(const Mont52& m, uint64_t* out, mpz_srcptr v) {
  std::fill(out, out + m.digits, 0);
  size_t count = 0;
  mpz_export(out, &count, -1, sizeof(uint64_t), 0, 12, v);
}

// out = (twice ? 2 : 1) a b / R mod N through GMP, for a product whose check failed. The kernel
// is switched off for the rest of the process; the run in progress goes on, every product still
// checked.
void Redo(Mont52& m, uint64_t* out, const uint64_t* a, const uint64_t* b, bool twice) {
  ++m.failed_products;
  const char* expected = nullptr;
  m.kernel->switched_off.compare_exchange_strong(
      expected, "a product failed its check modulo 2^61 - 1 and was redone with GMP");
  if (mpz_sgn(m.r_inverse) == 0) mpz_invert(m.r_inverse, m.r_mod_n, m.n);
  mpz_t x, y;
  mpz_inits(x, y, nullptr);
  Import(m, x, a);
  Import(m, y, b);
  mpz_mul(x, x, y);
  mpz_mod(x, x, m.n);
  mpz_mul(x, x, m.r_inverse);
  if (twice) mpz_mul_2exp(x, x, 1);
  mpz_mod(x, x, m.n);
  Export(m, out, x);
  mpz_clears(x, y, nullptr);
}

// acc R = a b + q N holds modulo 2^61 - 1, which a wrong lane or carry breaks but for a chance
// of about 2^-61.
bool Holds(const Mont52& m, uint64_t acc, uint64_t a, uint64_t b, uint64_t q) {
  return MulMod(acc, m.r_residue) == AddMod(MulMod(a, b), MulMod(q, m.n_residue));
}

}  // namespace

bool CpuHasIfma() {
  static const bool has = [] {
    // MPUG_PORTABLE=1 keeps to GMP's arithmetic, so tests can cover that path on any processor.
    const char* portable = std::getenv("MPUG_PORTABLE");
    if (portable && *portable && *portable != '0') return false;
    return CpuHasAvx512Ifma();
  }();
  return has;
}

Mont52::Mont52() { mpz_inits(n, r_mod_n, r_inverse, nullptr); }
Mont52::~Mont52() { mpz_clears(n, r_mod_n, r_inverse, nullptr); }

bool Mont52Takes(const Mont52Kernel& kernel, size_t bits) {
  return (bits + 6 + 51) / 52 <= size_t(kMont52MaxDigits) && kernel.switched_off.load() == nullptr;
}

bool Mont52Worthwhile(size_t bits) {
  return bits >= kIfmaMinBits && bits < kIfmaMaxBits && CpuHasIfma() &&
         Mont52Takes(IfmaKernel(), bits);
}

void Mont52Setup(Mont52& m, mpz_srcptr n, Mont52Kernel& kernel) {
  m.kernel = &kernel;
  const size_t bits = mpz_sizeinbase(n, 2);
  int digits = int((bits + 6 + 51) / 52);  // 2^(52 digits) >= 64 N
  digits = (digits + 7) / 8 * 8;
  m.digits = digits;
  m.modulus.assign(size_t(digits), 0);
  mpz_set(m.n, n);
  Export(m, m.modulus.data(), n);
  // Newton's iteration for 1/N mod 2^64: each step doubles the correct low bits.
  const uint64_t n0 = mpz_getlimbn(n, 0);
  uint64_t inv = n0;  // correct to 3 bits for odd n0
  for (int k = 0; k < 5; ++k) inv *= 2 - n0 * inv;
  m.neg_inverse = (0 - inv) & kMask;
  mpz_set_ui(m.r_mod_n, 1);
  mpz_mul_2exp(m.r_mod_n, m.r_mod_n, 52ul * unsigned(digits));
  mpz_mod(m.r_mod_n, m.r_mod_n, n);
  mpz_set_ui(m.r_inverse, 0);
  m.pow52.resize(size_t(digits) + 1);
  m.pow52[0] = 1;
  const uint64_t step = uint64_t(1) << 52;
  for (size_t i = 1; i <= size_t(digits); ++i) m.pow52[i] = MulMod(m.pow52[i - 1], step);
  m.r_residue = m.pow52[size_t(digits)];
  m.pow52.pop_back();
  m.n_residue = Residue(m, m.modulus.data());
  m.failed_products = 0;
}

void Mont52Mul(Mont52& m, uint64_t* out, const uint64_t* a, const uint64_t* b, bool twice) {
  alignas(64) uint64_t acc[kMont52MaxDigits];
  uint64_t* accs[1] = {acc};
  unsigned __int128 q = 0;
  // The product goes to scratch first: out may alias a and b, which a redo needs.
  const uint64_t ra = Residue(m, a);
  const uint64_t rb = b == a ? ra : Residue(m, b);
  m.kernel->mul1(accs, &a, &b, m.modulus.data(), m.digits, m.neg_inverse, m.pow52.data(), &q);
  if (!Holds(m, Normalise(m, acc, acc), ra, rb, Fold(q))) {
    Redo(m, out, a, b, twice);
  } else if (twice) {
    uint64_t top = 0;  // bit 51 of the previous digit
    for (int i = 0; i < m.digits; ++i) {
      out[i] = ((acc[i] << 1) & kMask) | top;
      top = acc[i] >> 51;
    }
  } else {
    std::copy(acc, acc + m.digits, out);
  }
}

void Mont52Mul3(Mont52& m, uint64_t* const out[3], const uint64_t* const a[3],
                const uint64_t* const b[3]) {
  alignas(64) uint64_t acc[3][kMont52MaxDigits];
  uint64_t* accs[3] = {acc[0], acc[1], acc[2]};
  uint64_t ra[3], rb[3];
  unsigned __int128 q[3];
  for (int k = 0; k < 3; ++k) {
    ra[k] = Residue(m, a[k]);
    rb[k] = b[k] == a[k] ? ra[k] : Residue(m, b[k]);
  }
  m.kernel->mul3(accs, a, b, m.modulus.data(), m.digits, m.neg_inverse, m.pow52.data(), q);
  // Every product is settled in scratch before any output is written: outputs may alias the
  // inputs of the other products.
  for (int k = 0; k < 3; ++k) {
    if (!Holds(m, Normalise(m, acc[k], acc[k]), ra[k], rb[k], Fold(q[k])))
      Redo(m, acc[k], a[k], b[k], false);
  }
  for (int k = 0; k < 3; ++k) std::copy(acc[k], acc[k] + m.digits, out[k]);
}

void Mont52SubMul(const Mont52& m, uint64_t* out, const uint64_t* x, const uint64_t* y, int c) {
  int64_t carry = 0;
  const uint64_t* n = m.modulus.data();
  for (int i = 0; i < m.digits; ++i) {
    const int64_t v = int64_t(x[i]) + 4 * int64_t(n[i]) - c * int64_t(y[i]) + carry;
    out[i] = uint64_t(v) & kMask;
    carry = v >> 52;  // arithmetic shift: a borrow is -1
  }
}

void Mont52Enter(const Mont52& m, uint64_t* out, mpz_srcptr v) {
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, v, m.r_mod_n);
  mpz_mod(t, t, m.n);
  Export(m, out, t);
  mpz_clear(t);
}

void Mont52LeaveMontgomeryForm(const Mont52& m, mpz_ptr out, const uint64_t* d) {
  Import(m, out, d);
  mpz_mod(out, out, m.n);
}

void Mont52LeaveToPlain(Mont52& m, mpz_ptr out, const uint64_t* d) {
  std::vector<uint64_t> one(size_t(m.digits), 0), plain(size_t(m.digits));
  one[0] = 1;
  Mont52Mul(m, plain.data(), d, one.data(), false);
  Mont52LeaveMontgomeryForm(m, out, plain.data());
}

}  // namespace mpug
