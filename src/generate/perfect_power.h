// The perfect-power test of the large-number procedure: is x a p-th power for one of the 1000 prime
// exponents p of the small-prime table? Each exponent is first screened by p-th power residues
// modulo a few primes q = kp + 1; an exact root is computed only when the screen cannot rule p out,
// so the outcome is exactly that of the 1000 exact-root checks in order.
#pragma once

#include "engine/gmp_include.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bigint.h"

namespace gen {

inline constexpr int kPowerExponents = 1000;

// The exponents 1..1000 (entry 0 unused) with their screening primes, built once.
class PowerScreen {
 public:
  explicit PowerScreen(const std::array<int64_t, 1001>& exponents);

  int64_t Exponent(int j) const { return exponents_[static_cast<size_t>(j)]; }
  size_t ModulusCount() const { return moduli_.size(); }

  // residues[i] = x mod prime i, non-negative for x of any sign: the one pass over x.
  std::vector<uint64_t> Residues(mpz_srcptr x) const;
  // False when the residues prove that x is not a p-th power for exponent j. Never false for a
  // true p-th power: if x = y^p and q does not divide x, then x^((q-1)/p) = y^(q-1) = 1 mod q.
  bool MayBePower(int j, const std::vector<uint64_t>& residues) const;

 private:
  struct Check {
    uint32_t modulus;  // index into moduli_
    uint64_t power;    // (q - 1) / p
  };
  std::array<int64_t, 1001> exponents_{};
  std::vector<uint64_t> moduli_;
  std::array<std::vector<Check>, 1001> checks_;
  // x is reduced by the product of all moduli, then by the products of groups of them.
  std::unique_ptr<BigInt> allProduct_;
  std::vector<std::unique_ptr<BigInt>> groupProducts_;
  size_t groupSize_ = 32;
};

// True when x is an exact p-th power: the exact root the screen stands in for.
bool IsExactPower(mpz_srcptr x, int64_t p);

// The index j of the first exponent for which x is an exact power, or 0 when there is none.
int FirstPowerIndex(mpz_srcptr x, const PowerScreen& screen);

}  // namespace gen
