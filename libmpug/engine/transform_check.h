// The two checks every product of the transform passes before it is used, so that a wrong one is
// redone with GMP: its rounding distance, and a residue modulo 2^61 - 1 of the whole product.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>

#include "transform_kernels.h"

namespace mpug {

class ProductCheck {
 public:
  // Rounding distance past which a product is taken as wrong and redone with GMP.
  static constexpr double kSafeRoundError = 0.4;

  explicit ProductCheck(const TransformKernels& kernels) : k_(kernels) {}
  // For L digits of b bits modulo n, R = 2^(bL) + 1. False where 2^61 - 1 divides 2^(bL) - 1,
  // whose residue could not tell t from t + 2^(bL) - 1 (no length and digit size chosen gives
  // that: 61 divides neither b, below 61, nor L, 2^k times 1, 3, 5, 9 or 15).
  bool SetUp(mpz_srcptr n, size_t length, int bits);

  // Tests lower the bound to force the fallback.
  void SetSafeRoundError(double bound) { safe_ = bound; }
  bool RoundingSafe(double worst) const { return worst <= safe_; }

  // t R = x y scale + q N mod 2^61 - 1 with x = a, y = b (a when null), t and rq = q mod 2^61 - 1.
  bool Agrees(const double* a, const double* b, const double* t, double scale,
              uint64_t rq) const;
  // The same check from the four residues (rx, ry of the inputs, rt of t, rq of q).
  bool ResiduesAgree(uint64_t rx, uint64_t ry, uint64_t rt, uint64_t rq, double scale) const;
  // The value mod 2^61 - 1 of count digits from `from` weighed as in the whole number (all ones
  // when inexact), and sum += part mod 2^61 - 1 (false for an inexact part).
  uint64_t ResiduePart(const double* digits, size_t from, size_t count) const;
  static bool AddResidue(uint64_t& sum, uint64_t part);
  // The value of L digits mod 2^61 - 1; false when digits too large make it inexact.
  bool Residue(const double* digits, uint64_t& residue) const;

 private:
  const TransformKernels& k_;
  size_t length_ = 0;
  int bits_ = 0;
  double safe_ = kSafeRoundError;
  uint64_t n_mod_p_ = 0, r_mod_p_ = 0;  // N and R mod 2^61 - 1
  uint64_t shifts_[61] = {};            // b r mod 61: digit j weighs 2^shifts_(j mod 61) mod it
};

}  // namespace mpug
