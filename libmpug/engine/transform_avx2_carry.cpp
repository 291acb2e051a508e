// The carry's rounds in AVX2 + FMA vectors: the four quarters of the digits side by side, one in
// each lane, or one sweep with each vector's rounds skewed over the loop's turns.
#include "transform_avx2.h"

namespace mpug {
namespace MPUG_AVX2_SPACE {
namespace {

// Up to this many digits (numbers below about 12,000 decimal digits) Carry takes its rounds as four
// streams as well when the length allows, which is faster there than the skewed rounds.
constexpr size_t kSmallStreamCarryMax = 2048;

// From this many digits (a multiple of 16) the carry runs as four streams side by side.
constexpr size_t kStreamCarryMin = 4096;

// Adds carry at digit `from` and carries it on while anything is left; returns what leaves at n.
int64_t Settle(double* d, size_t from, size_t n, int64_t carry, int b) {
  const int64_t half = int64_t(1) << (b - 1), mask = (int64_t(1) << b) - 1;
  for (size_t j = from; j < n && carry != 0; ++j) {
    const int64_t v = int64_t(d[j]) + carry;
    const int64_t digit = ((v + half) & mask) - half;
    d[j] = double(digit);
    carry = (v - digit) >> b;
  }
  return carry;
}

// The same rounds (three for Carry) with the four quarters of the digits as the four lanes: the
// carry out of a digit goes to the same lane of the next vector, with no shuffle in the rounds,
// and each round's chain is shorter. Four vectors at a time are turned from rows of the quarters
// into columns and back. What each quarter's top hands on is added at the next quarter's foot
// and settled there (a few digits); balanced digits come out as from the one sweep below.
// d = a - s first (s may be null); returns the largest |d_j + 1/2| before the settling, which
// only balances the digits it touches.
template <int Rounds>
double StreamRounds(double* d, const double* a, const double* sub, size_t n, int b, double* top) {
  const double base = double(1ull << b), inv = 1.0 / base;
  const V vbase = _mm256_set1_pd(base), vinv = _mm256_set1_pd(inv);
  const V vnudge = _mm256_set1_pd(0.5 * inv), vhalf = _mm256_set1_pd(0.5);
  const V sign = _mm256_set1_pd(-0.0);
  const size_t s = n / 4;
  V carry[Rounds];
  for (V& c : carry) c = _mm256_setzero_pd();
  V worst = _mm256_setzero_pd();
  for (size_t i = 0; i < s; i += 4) {
    V x[4];
    for (size_t k = 0; k < 4; ++k)
      x[k] = sub ? _mm256_sub_pd(Load(a + k * s + i), Load(sub + k * s + i)) : Load(a + k * s + i);
    Transpose(x[0], x[1], x[2], x[3]);
    for (V& v : x) {
      for (int r = 0; r < Rounds; ++r) {
        const V q = _mm256_round_pd(_mm256_fmadd_pd(v, vinv, vnudge),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        v = _mm256_fnmadd_pd(q, vbase, _mm256_add_pd(v, carry[r]));
        carry[r] = q;
      }
      worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_add_pd(v, vhalf)));
    }
    Transpose(x[0], x[1], x[2], x[3]);
    for (size_t k = 0; k < 4; ++k) Store(d + k * s + i, x[k]);
  }
  alignas(32) double out[Rounds][4];
  for (int r = 0; r < Rounds; ++r) _mm256_store_pd(out[r], carry[r]);
  // Quarter k's top hands on to quarter k + 1's foot, the last one's to the top, and so does
  // whatever a settling carries out past the end.
  int64_t leaves = 0;
  for (size_t k = 0; k < 4; ++k) {
    int64_t c = 0;
    for (int r = 0; r < Rounds; ++r) c += int64_t(out[r][k]);
    leaves += k < 3 ? Settle(d, (k + 1) * s, n, c, b) : c;
  }
  *top = double(leaves);
  return Largest(worst);
}

bool CarryStreams(double* d, size_t n, int b, double* top) {
  return StreamRounds<3>(d, d, nullptr, n, b, top) <= 0.5 * double(1ull << b) - 0.5;
}

bool CarrySkewed(double* d, size_t n, int b, double* top);

// The carry kernel's three rounds (see transform_kernels.inc) as four streams where the length
// allows, else in one sweep with each vector's rounds skewed over the loop's turns.
bool Carry(double* d, double* /*h*/, size_t n, int b, double* top) {
  if (n % 16 == 0 && (n >= kStreamCarryMin || n <= kSmallStreamCarryMax))
    return CarryStreams(d, n, b, top);
  return CarrySkewed(d, n, b, top);
}

// Carry's rounds with the rounds of one vector spread over as many turns of the loop: each turn
// takes round 0 of vector v, round 1 of v - 1 and so on, short independent chains instead of one
// long one (a sweep that gives each vector all its rounds in turn waits on that whole chain and
// is slower). The same rounds in the same order for every vector, so the
// digits come out exactly as the loops' (d = a - s first, s may be null). Returns the largest |d_j
// + 1/2|, and the carry out of the top in top.
template <int Rounds>
double SkewedRounds(double* d, const double* a, const double* s, size_t n, int b, double* top) {
  const double base = double(1ull << b), inv = 1.0 / base;
  const double nudge = 0.5 * inv, magic = 6755399441055744.0;
  const V vbase = _mm256_set1_pd(base), vinv = _mm256_set1_pd(inv), vnudge = _mm256_set1_pd(nudge);
  const V vhalf = _mm256_set1_pd(0.5);
  const V sign = _mm256_set1_pd(-0.0);
  V worst = _mm256_setzero_pd();
  V c[Rounds], pending[Rounds];  // pending[k]: the vector k + 1 turns back, after k + 1 rounds
  for (int r = 0; r < Rounds; ++r) c[r] = pending[r] = worst;
  // One round of vector x with the previous vector's quotients c of the same round (as Carry).
  const auto round = [&](V& x, V& q_below) {
    const V q = _mm256_round_pd(_mm256_fmadd_pd(x, vinv, vnudge),
                                _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    x = _mm256_fnmadd_pd(q, vbase, x);
    const V t = _mm256_permute2f128_pd(q_below, q, 0x21);
    x = _mm256_add_pd(x, _mm256_shuffle_pd(t, q, 0x5));
    q_below = q;
  };
  const size_t vectors = n / 4;
  for (size_t t = 0; t < vectors + Rounds - 1; ++t) {
    for (int k = Rounds - 2; k >= 0; --k) {
      if (t < size_t(k) + 1 || t - 1 - size_t(k) >= vectors) continue;
      round(pending[k], c[k + 1]);
      if (k + 2 < Rounds) {
        pending[k + 1] = pending[k];
        continue;
      }
      Store(d + 4 * (t - 1 - size_t(k)), pending[k]);
      worst = _mm256_max_pd(worst, _mm256_andnot_pd(sign, _mm256_add_pd(pending[k], vhalf)));
    }
    if (t < vectors) {
      pending[0] = s ? _mm256_sub_pd(Load(a + 4 * t), Load(s + 4 * t)) : Load(a + 4 * t);
      round(pending[0], c[0]);
    }
  }
  double in[Rounds];
  for (int r = 0; r < Rounds; ++r) {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, c[r]);
    in[r] = vectors ? lanes[3] : 0;
  }
  double most = Largest(worst), out = 0;
  // The last digits one by one, the same rounds.
  for (size_t j = 4 * vectors; j < n; ++j) {
    double x = s ? a[j] - s[j] : a[j];
    for (int r = 0; r < Rounds; ++r) {
      const double q = ((x * inv + nudge) + magic) - magic;
      x = x - q * base + in[r];
      in[r] = q;
    }
    d[j] = x;
    const double e = __builtin_fabs(x + 0.5);
    most = e > most ? e : most;
  }
  for (int r = 0; r < Rounds; ++r) out += in[r];
  *top = out;
  return most;
}

bool CarrySkewed(double* d, size_t n, int b, double* top) {
  return SkewedRounds<3>(d, d, nullptr, n, b, top) <= 0.5 * double(1ull << b) - 0.5;
}

double LooseCarry(double* d, const double* a, const double* s, double* /*h*/, size_t n, int b,
                  double* top) {
  if (n % 16 == 0) return StreamRounds<2>(d, a, s, n, b, top);
  return SkewedRounds<2>(d, a, s, n, b, top);
}

}  // namespace

void AddCarry(TransformKernels& k) {
  k.core.carry = Carry;
  k.core.loose_carry = LooseCarry;
}

}  // namespace MPUG_AVX2_SPACE
}  // namespace mpug
