// The reduction's q N modulo 2^(bL) - 1 as a real cyclic product of half the long transform's
// length: since x y + q N = t R, that is all the reduction needs of q N to find t.
#pragma once

#include <cstddef>
#include <vector>

#include "transform_plan.h"

namespace mpug {

class CyclicProduct {
 public:
  // The set-up from N's L balanced digits: the spectra of N's even and odd digits.
  void SetUp(const TransformPlan& plan, const double* digits);

  // t = (y + q N) / 2 mod 2^(bL) - 1 into lo, its digits not yet balanced, with y = lo + 2^(bL)
  // hi and q of L digits; hi then holds y + q N. q N goes through the plan's transform of length
  // L / 2 in re, im. Returns its largest rounding distance.
  double Reduce(const TransformPlan& plan, double* re, double* im, const double* q, double* lo,
                double* hi, int bits) const;

  // The pairs of frequencies k and n - k (n = L / 2): runs of count pairs a + i and b - i whose
  // factors from N's spectra start at entry `at` of Factors() (six arrays of stride Stride(),
  // see TransformKernels::cyclic_pairs); positions 0 and 1 pair with themselves (SelfPairs).
  struct PairRun {
    size_t a, b, count, at;
  };
  const std::vector<PairRun>& Runs() const { return runs_; }
  const double* Factors() const { return cyc_.data(); }
  size_t Stride() const { return pairs_; }
  // The pairs step's two frequencies that pair with themselves (0 and n / 2, at 0 and 1).
  void SelfPairs(double* re, double* im) const;

 private:
  std::vector<PairRun> runs_;
  std::vector<double> cyc_;
  size_t pairs_ = 0;
  double self_[2][3] = {};  // the self-paired frequencies' (real) factors
};

}  // namespace mpug
