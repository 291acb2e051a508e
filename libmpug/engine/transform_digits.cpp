// Balanced digits to and from GMP's limbs, and the carries through the kernel set with their
// exact sequential fallback.
#include "transform_digits.h"

#include <algorithm>

namespace mpug {

namespace {

// Balanced digit of v: v - d is a multiple of 2^b and d lies in [-2^(b-1), 2^(b-1)).
inline int64_t Balanced(int64_t v, int b) {
  const int64_t half = int64_t(1) << (b - 1);
  return ((v + half) & ((int64_t(1) << b) - 1)) - half;
}

}  // namespace

void TransformDigits::SetUp(size_t length, int bits) {
  length_ = length;
  bits_ = bits;
  scratch_.assign(length, 0);
  limbs_pos_.assign(size_t(bits) * length / 64 + 3, 0);
  limbs_neg_.assign(limbs_pos_.size(), 0);
}

void TransformDigits::ToDigits(double* digits, mpz_srcptr v) const {
  std::fill(limbs_pos_.begin(), limbs_pos_.end(), 0);
  const size_t size = mpz_size(v);
  for (size_t i = 0; i < size && i < limbs_pos_.size(); ++i)
    limbs_pos_[i] = mpz_getlimbn(v, mp_size_t(i));
  const int b = bits_;
  const uint64_t mask = (uint64_t(1) << b) - 1;
  const int64_t half = int64_t(1) << (b - 1);
  int64_t carry = 0;
  for (size_t j = 0; j < length_; ++j) {
    const size_t p = size_t(b) * j, w = p / 64, s = p % 64;
    uint64_t field = limbs_pos_[w] >> s;
    if (s + size_t(b) > 64) field |= limbs_pos_[w + 1] << (64 - s);
    int64_t t = int64_t(field & mask) + carry;
    carry = 0;
    if (t >= half && j + 1 < length_) {  // the top digit takes what is left
      t -= int64_t(1) << b;
      carry = 1;
    }
    digits[j] = double(t);
  }
  if (mpz_sgn(v) < 0)
    for (size_t j = 0; j < length_; ++j) digits[j] = -digits[j];
}

void TransformDigits::FromDigits(mpz_ptr out, const double* digits) const {
  std::fill(limbs_pos_.begin(), limbs_pos_.end(), 0);
  std::fill(limbs_neg_.begin(), limbs_neg_.end(), 0);
  const int b = bits_;
  for (size_t j = 0; j + 1 < length_; ++j) {
    const int64_t d = int64_t(digits[j]);
    if (d == 0) continue;
    std::vector<mp_limb_t>& into = d > 0 ? limbs_pos_ : limbs_neg_;
    const uint64_t u = uint64_t(d > 0 ? d : -d);
    const size_t p = size_t(b) * j, w = p / 64, s = p % 64;
    into[w] |= u << s;
    if (s + size_t(b) > 64) into[w + 1] |= u >> (64 - s);
  }
  mpz_t neg;
  mpz_init(neg);
  const mp_size_t count = mp_size_t(limbs_pos_.size());
  mpz_import(out, size_t(count), -1, sizeof(mp_limb_t), 0, 0, limbs_pos_.data());
  mpz_import(neg, size_t(count), -1, sizeof(mp_limb_t), 0, 0, limbs_neg_.data());
  mpz_sub(out, out, neg);
  // The top digit may be larger than the others (see NormalizeWrapped).
  mpz_set_si(neg, long(digits[length_ - 1]));
  mpz_mul_2exp(neg, neg, mp_bitcnt_t(b) * (length_ - 1));
  mpz_add(out, out, neg);
  mpz_clear(neg);
}

int64_t TransformDigits::Carry(double* digits) const {
  return CarryRange(digits, length_, scratch_.data());
}

int64_t TransformDigits::CarryRange(double* digits, size_t n, double* scratch) const {
  double top = 0;
  if (k_.core.carry(digits, scratch, n, bits_, &top)) return int64_t(top);
  // A digit at the edge of its range: the sequential pass (rare).
  return Propagate(digits, 0, n, 0, true) + int64_t(top);
}

int64_t TransformDigits::Propagate(double* digits, size_t from, size_t to, int64_t carry,
                                   bool whole) const {
  const int b = bits_;
  for (size_t j = from; j < to && (whole || carry != 0); ++j) {
    const int64_t v = int64_t(digits[j]) + carry;
    const int64_t d = Balanced(v, b);
    digits[j] = double(d);
    carry = (v - d) >> b;
  }
  return carry;
}

void TransformDigits::NormalizeWrapped(double* digits, int64_t wrap) const {
  Wrap(digits, Carry(digits), wrap);
}

void TransformDigits::LooseWrapped(double* d, const double* a, const double* s) const {
  Wrap(d, LooseRange(d, a, s, length_, scratch_.data()));
}

int64_t TransformDigits::LooseRange(double* d, const double* a, const double* s, size_t n,
                                    double* scratch) const {
  // y mod R and q get two of the carry's three rounds: digits near balanced serve a transform's
  // input as well, and the third round costs a few per cent of a squaring.
  double top = 0;
  const double widest = k_.core.loose_carry(d, a, s, scratch, n, bits_, &top);
  // Digits wider than that (inputs near 2^51 with small digits) take the whole carry.
  if (!(widest <= 0x1.1p-1 * double(int64_t(1) << bits_))) top += double(CarryRange(d, n, scratch));
  return int64_t(top);
}

void TransformDigits::Wrap(double* digits, int64_t carry, int64_t wrap) const {
  // 2^(bL) = wrap: what leaves the top comes back at the bottom, negated mod R.
  for (int pass = 0; carry != 0 && pass < 4; ++pass)
    carry = Propagate(digits, 0, length_, carry * wrap);
  // Only a value at the very edge of the range cycles; keep it whole in the top digit.
  if (carry != 0) digits[length_ - 1] += double(carry) * double(int64_t(1) << bits_);
}

}  // namespace mpug
