// The residue of a product's digits modulo the prime 2^61 - 1, in parts for threads that each
// take some of them, and the comparison of both sides of t R = x y + q N.
#include "transform_check.h"

namespace mpug {

namespace {

constexpr uint64_t kP = (uint64_t(1) << 61) - 1;

uint64_t Fold(unsigned __int128 v) {
  uint64_t r = uint64_t(v & kP) + uint64_t(v >> 61);  // below 2^62 for v below 2^122
  r = (r & kP) + (r >> 61);
  return r >= kP ? r - kP : r;
}

uint64_t MulMod(uint64_t a, uint64_t b) { return Fold((unsigned __int128)a * b); }

}  // namespace

bool ProductCheck::SetUp(mpz_srcptr n, size_t length, int bits) {
  length_ = length;
  bits_ = bits;
  // 2^(bL) mod p = 2^(bL mod 61).
  const unsigned e = unsigned((uint64_t(bits) * length) % 61);
  r_mod_p_ = ((uint64_t(1) << e) + 1) % kP;
  for (size_t r = 0; r < 61; ++r) shifts_[r] = (uint64_t(bits) * r) % 61;
  n_mod_p_ = mpz_fdiv_ui(n, kP);
  return e != 0;
}

bool ProductCheck::Agrees(const double* a, const double* b, const double* t, double scale,
                          uint64_t rq) const {
  uint64_t rx = 0, ry = 0, rt = 0;
  if (!Residue(a, rx) || (b && !Residue(b, ry)) || !Residue(t, rt)) return false;
  return ResiduesAgree(rx, b ? ry : rx, rt, rq, scale);
}

bool ProductCheck::ResiduesAgree(uint64_t rx, uint64_t ry, uint64_t rt, uint64_t rq,
                                 double scale) const {
  // t R = x y scale + q N mod p with x and y from the inputs' own digits.
  const uint64_t right =
      Fold((unsigned __int128)MulMod(MulMod(rx, ry), uint64_t(scale)) + MulMod(rq, n_mod_p_));
  return MulMod(rt, r_mod_p_) == right;
}

uint64_t ProductCheck::ResiduePart(const double* digits, size_t from, size_t count) const {
  const uint64_t r = k_.core.residue(digits + from, count, shifts_);
  if (r >= kP) return r;  // too large to be exact
  // Digit from + i weighs 2^(b from) 2^(b i), and 2^61 = 1 mod p.
  return MulMod(r, uint64_t(1) << ((uint64_t(bits_) * from) % 61));
}

bool ProductCheck::AddResidue(uint64_t& sum, uint64_t part) {
  if (part >= kP) return false;
  sum += part;
  if (sum >= kP) sum -= kP;
  return true;
}

bool ProductCheck::Residue(const double* digits, uint64_t& residue) const {
  residue = k_.core.residue(digits, length_, shifts_);
  return residue < kP;
}

}  // namespace mpug
