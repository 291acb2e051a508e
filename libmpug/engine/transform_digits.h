// The transform's number form: L balanced digits of b bits held in doubles, to and from GMP's
// integers, and the carries that bring a transform's output back to that form.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "transform_kernels.h"

namespace mpug {

// A residue in the transform's number form: L balanced digits of b bits (each in
// [-2^(b-1), 2^(b-1)), least significant first) whose value, of either sign, is below N in size
// (up to 3 N in size is allowed as a product's input).
using TransformResidue = std::vector<double>;

class TransformDigits {
 public:
  explicit TransformDigits(const TransformKernels& kernels) : k_(kernels) {}
  void SetUp(size_t length, int bits);

  size_t Length() const { return length_; }
  int Bits() const { return bits_; }

  void ToDigits(double* digits, mpz_srcptr v) const;  // |v| < 2^(bL-1)
  void FromDigits(mpz_ptr out, const double* digits) const;
  // Brings L digits to balanced form mod 2^(bL) - wrap: wrap -1 mod R, +1 mod 2^(bL) - 1.
  void NormalizeWrapped(double* digits, int64_t wrap = -1) const;
  // d = a - s mod R (s may be null; a may be d) in digits near balanced form, for a transform's
  // input: within 2^(b-1) (1 + 1/16) in size, which keeps the output of a product below N too.
  void LooseWrapped(double* d, const double* a, const double* s) const;
  // The same for n digits with n of scratch, mod nothing: returns the carry out of the top.
  int64_t LooseRange(double* d, const double* a, const double* s, size_t n,
                     double* scratch) const;
  // Brings L digits to balanced form; returns the carry out of the top digit.
  int64_t Carry(double* digits) const;
  // The same for n digits with n of scratch.
  int64_t CarryRange(double* digits, size_t n, double* scratch) const;
  // Adds carry at from and carries it on up to at most to, through every digit when whole,
  // else until nothing is left; returns what leaves at to.
  int64_t Propagate(double* digits, size_t from, size_t to, int64_t carry,
                    bool whole = false) const;
  // Sends a carry out of the top round to the bottom (2^(bL) = wrap, as NormalizeWrapped).
  void Wrap(double* digits, int64_t carry, int64_t wrap = -1) const;
  // The carry kernel's scratch from digit `at` on, for threads that carry runs of digits.
  double* Scratch(size_t at) const { return &scratch_[at]; }

 private:
  const TransformKernels& k_;
  size_t length_ = 0;
  int bits_ = 0;
  mutable std::vector<mp_limb_t> limbs_pos_, limbs_neg_;
  mutable std::vector<double> scratch_;  // the carry kernel's
};

}  // namespace mpug
