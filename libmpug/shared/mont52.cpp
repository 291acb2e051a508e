// Radix-2^52 Montgomery multiplication: the vector kernel and the scalar carry passes around it.
#include "mont52.h"

// GCC 12 reports the intrinsics' own undefined-vector helpers as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mpug {

namespace {

constexpr uint64_t kMask = (uint64_t(1) << 52) - 1;
// Every lane accumulates at most four 52-bit terms per digit step, so 960 digits keep the
// accumulators below 2^64.
constexpr int kMaxDigits = 960;
constexpr size_t kMinBits = 1100;  // below this GMP's exponentiation is as fast

bool CpuHasIfma() {
  static const bool has = [] {
    // MPUG_PORTABLE=1 keeps to GMP's arithmetic, so tests can cover that path on any processor.
    const char* portable = std::getenv("MPUG_PORTABLE");
    if (portable && *portable && *portable != '0') return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
  }();
  return has;
}

// Word-serial almost-Montgomery multiplication: acc = (a*b + q*N) / R, lanes left unnormalised.
// K independent products run interleaved, which hides the latency of the digit-serial chain.
template <int K>
__attribute__((target("avx512f,avx512ifma"))) void MulKernel(uint64_t* const* acc_out,
                                                              const uint64_t* const* a,
                                                              const uint64_t* const* b,
                                                              const uint64_t* np, int digits,
                                                              uint64_t ninv) {
  const int m = digits / 8;
  __m512i acc[K][kMaxDigits / 8 + 1];
  _Pragma("GCC unroll 4") for (int k = 0; k < K; ++k)
    for (int j = 0; j <= m; ++j) acc[k][j] = _mm512_setzero_si512();
  const uint64_t n0 = np[0];
  for (int i = 0; i < digits; ++i) {
    __m512i av[K], qv[K], cur[K];
    uint64_t carry[K];
    _Pragma("GCC unroll 4") for (int k = 0; k < K; ++k) {
      const uint64_t ai = a[k][i];
      // Lane 0 decides q; its low 52 bits become zero and its high bits carry into the next digit.
      const uint64_t x = uint64_t(_mm_cvtsi128_si64(_mm512_castsi512_si128(acc[k][0])));
      const uint64_t t = x + ((ai * b[k][0]) & kMask);
      const uint64_t q = (t * ninv) & kMask;
      carry[k] = (t + ((q * n0) & kMask)) >> 52;
      av[k] = _mm512_set1_epi64(int64_t(ai));
      qv[k] = _mm512_set1_epi64(int64_t(q));
      cur[k] = _mm512_madd52lo_epu64(acc[k][0], av[k], _mm512_loadu_si512(b[k]));
      cur[k] = _mm512_madd52lo_epu64(cur[k], qv[k], _mm512_loadu_si512(np));
    }
    for (int j = 0; j < m; ++j) {
      const __m512i nj = _mm512_loadu_si512(np + 8 * j);
      const __m512i nn = j + 1 < m ? _mm512_loadu_si512(np + 8 * j + 8) : _mm512_setzero_si512();
      _Pragma("GCC unroll 4") for (int k = 0; k < K; ++k) {
        __m512i next = _mm512_setzero_si512();
        if (j + 1 < m) {
          next = _mm512_madd52lo_epu64(acc[k][j + 1], av[k], _mm512_loadu_si512(b[k] + 8 * j + 8));
          next = _mm512_madd52lo_epu64(next, qv[k], nn);
        }
        // Shift down one digit (the division by 2^52), then add the high halves at their new place.
        __m512i sh = _mm512_alignr_epi64(next, cur[k], 1);
        sh = _mm512_madd52hi_epu64(sh, av[k], _mm512_loadu_si512(b[k] + 8 * j));
        acc[k][j] = _mm512_madd52hi_epu64(sh, qv[k], nj);
        cur[k] = next;
      }
    }
    _Pragma("GCC unroll 4") for (int k = 0; k < K; ++k)
      acc[k][0] = _mm512_mask_add_epi64(acc[k][0], 1, acc[k][0], _mm512_set1_epi64(int64_t(carry[k])));
  }
  _Pragma("GCC unroll 4") for (int k = 0; k < K; ++k)
    for (int j = 0; j < m; ++j) _mm512_storeu_si512(acc_out[k] + 8 * j, acc[k][j]);
}

// Carries the unnormalised lanes into 52-bit digits, doubling on the way when asked.
void Normalise(const uint64_t* acc, uint64_t* out, int digits, bool twice) {
  uint64_t carry = 0;
  uint64_t top = 0;  // bit 51 of the previous digit, when doubling
  for (int i = 0; i < digits; ++i) {
    const uint64_t v = acc[i] + carry;
    const uint64_t d = v & kMask;
    carry = v >> 52;
    if (twice) {
      out[i] = ((d << 1) & kMask) | top;
      top = d >> 51;
    } else {
      out[i] = d;
    }
  }
}

}  // namespace

Mont52::Mont52() { mpz_init(r_mod_n); }
Mont52::~Mont52() { mpz_clear(r_mod_n); }

bool Mont52Worthwhile(size_t bits) {
  return bits >= kMinBits && (bits + 6 + 51) / 52 <= size_t(kMaxDigits) && CpuHasIfma();
}

void Mont52Setup(Mont52& m, mpz_srcptr n) {
  const size_t bits = mpz_sizeinbase(n, 2);
  int digits = int((bits + 6 + 51) / 52);  // 2^(52 digits) >= 64 N
  digits = (digits + 7) / 8 * 8;
  m.digits = digits;
  m.modulus.assign(size_t(digits), 0);
  size_t count = 0;
  mpz_export(m.modulus.data(), &count, -1, sizeof(uint64_t), 0, 12, n);
  // Newton's iteration for 1/N mod 2^64: each step doubles the correct low bits.
  const uint64_t n0 = mpz_getlimbn(n, 0);
  uint64_t inv = n0;  // correct to 3 bits for odd n0
  for (int k = 0; k < 5; ++k) inv *= 2 - n0 * inv;
  m.neg_inverse = (0 - inv) & kMask;
  mpz_set_ui(m.r_mod_n, 1);
  mpz_mul_2exp(m.r_mod_n, m.r_mod_n, 52ul * unsigned(digits));
  mpz_mod(m.r_mod_n, m.r_mod_n, n);
}

void Mont52Mul(const Mont52& m, uint64_t* out, const uint64_t* a, const uint64_t* b, bool twice) {
  alignas(64) uint64_t acc[kMaxDigits];
  uint64_t* accs[1] = {acc};
  MulKernel<1>(accs, &a, &b, m.modulus.data(), m.digits, m.neg_inverse);
  Normalise(acc, out, m.digits, twice);
}

void Mont52Mul3(const Mont52& m, uint64_t* const out[3], const uint64_t* const a[3],
                const uint64_t* const b[3]) {
  alignas(64) uint64_t acc[3][kMaxDigits];
  uint64_t* accs[3] = {acc[0], acc[1], acc[2]};
  MulKernel<3>(accs, a, b, m.modulus.data(), m.digits, m.neg_inverse);
  for (int k = 0; k < 3; ++k) Normalise(acc[k], out[k], m.digits, false);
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

void Mont52Enter(const Mont52& m, uint64_t* out, mpz_srcptr v, mpz_srcptr n) {
  mpz_t t;
  mpz_init(t);
  mpz_mul(t, v, m.r_mod_n);
  mpz_mod(t, t, n);
  std::fill(out, out + m.digits, 0);
  size_t count = 0;
  mpz_export(out, &count, -1, sizeof(uint64_t), 0, 12, t);
  mpz_clear(t);
}

void Mont52LeaveMontgomeryForm(const Mont52& m, mpz_ptr out, const uint64_t* d, mpz_srcptr n) {
  mpz_import(out, size_t(m.digits), -1, sizeof(uint64_t), 0, 12, d);
  mpz_mod(out, out, n);
}

void Mont52LeaveToPlain(const Mont52& m, mpz_ptr out, const uint64_t* d, mpz_srcptr n) {
  std::vector<uint64_t> one(size_t(m.digits), 0), plain(size_t(m.digits));
  one[0] = 1;
  Mont52Mul(m, plain.data(), d, one.data(), false);
  Mont52LeaveMontgomeryForm(m, out, plain.data(), n);
}

}  // namespace mpug
