// Montgomery products modulo one odd N through a floating-point transform: the method of choice
// for moduli of many thousands of digits, where GMP's exponentiation costs several times more.
#pragma once

#include <gmp.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "transform_check.h"
#include "transform_cyclic.h"
#include "transform_digits.h"
#include "transform_kernels.h"
#include "transform_plan.h"
#include "transform_team.h"

namespace mpug {

// How the products of one modulus went, for benchmarks and tests.
struct TransformStats {
  uint64_t products = 0;
  uint64_t redos = 0;             // products redone with GMP because a check failed
  double worst_round_error = 0;  // the largest distance of a transform output to its integer
};

// R = 2^(b L) + 1. A product is t = x y / R mod N: (x y + q N) / R with q = -x y / N mod R,
// where x y mod R comes from the same negacyclic transform as x y (a real transform of length 2m
// done as a complex one of length m with weights). Since x y + q N = t R, t is also
// (x y + q N) / 2 mod 2^(bL) - 1, and q N mod 2^(bL) - 1 is a cyclic product of half the long
// transform's length (CyclicProduct); the checks (ProductCheck) take a residue modulo the prime
// 2^61 - 1 of t R = x y + q N from the digits of x, y, q and t. This class drives the product's
// steps, alone or with a team of threads, and redoes with GMP a product that fails its checks.
class TransformModulus {
 public:
  // digitBits 0 chooses the digit size for the length; tests may force one. With stop, the
  // set-up's one long step (an extended gcd) ends as soon as stop is raised.
  explicit TransformModulus(mpz_srcptr n, const TransformKernels& kernels = BestKernels(),
                            int digitBits = 0, const std::atomic<bool>* stop = nullptr);
  ~TransformModulus();
  TransformModulus(const TransformModulus&) = delete;
  TransformModulus& operator=(const TransformModulus&) = delete;

  // False when N is even, below 2^64, or shares a factor with R: then use GMP. False as well
  // when the set-up was stopped.
  bool Usable() const { return usable_; }
  bool Stopped() const { return stopped_; }
  size_t Length() const { return digits_.Length(); }
  int DigitBits() const { return digits_.Bits(); }
  const TransformStats& Stats() const { return stats_; }
  // Tests lower the bound to force the fallback.
  void SetSafeRoundError(double bound) { check_.SetSafeRoundError(bound); }
  // Shares every transform with a team (null: this thread alone). The team must outlive its use.
  void SetTeam(TransformTeam* team) { team_ = team; }

  // x = v R mod N (v of any size and sign).
  void Enter(TransformResidue& x, mpz_srcptr v) const;
  // out = the value x stands for, in [0, N).
  void Leave(mpz_ptr out, const TransformResidue& x) const;

  // x = x^2 / R mod N, times 2 when doubled (a left-to-right step of 2^e).
  void Square(TransformResidue& x, bool doubled);
  // out = a b / R mod N (out may be a or b).
  void Multiply(TransformResidue& out, const TransformResidue& a, const TransformResidue& b);
  // square = a^2 / R mod N and product = a b / R mod N, with one transform of a for both (a
  // Lucas chain's step). Neither output may be a or b, nor the other output.
  void SquareAndMultiply(TransformResidue& square, TransformResidue& product,
                         const TransformResidue& a, const TransformResidue& b);
  // out = a - b, carried to balanced digits (out may be a or b); a and b below 2 N in size.
  void Subtract(TransformResidue& out, const TransformResidue& a, const TransformResidue& b) const;
  // True when x, below 2 N in size, stands for 0 mod N.
  bool IsZero(const TransformResidue& x) const;

 private:
  void Product(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
               double scale);
  // The rest of a product once lo_ + i hi_ hold the long one's halves (worst: its rounding
  // distance): q, t by the cyclic product, the checks and the redo.
  void Reduce(TransformResidue& out, double worst, const TransformResidue& a,
              const TransformResidue* b, double scale);
  // One negacyclic product of length n (L: the long one, inputs of L digits; L / 2: the short
  // one, inputs as two halves): a times b, or times the transform pre, or a^2 times scale.
  // lo + i hi receives the result's halves; returns the largest rounding distance.
  double Convolve(size_t n, const double* a, const double* a_hi, const double* b,
                  const double* b_hi, const double* pre_re, const double* pre_im, double scale,
                  double* lo, double* hi);
  // Counts the product; out = lo_ when it passed its checks, else the product redone by GMP.
  void Conclude(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
                double scale, bool checked, double worst);
  void Redo(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
            double scale);

  // The same product with every step shared by the team (transform_modulus_team.cpp): y by the
  // long transform, q by the short one and q N by the half-length cyclic product, checked by
  // the residue as well.
  bool TeamFits() const;
  void ProductTeam(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
                   double scale);
  // Convolve through the team; finish(run, at, count, lo_run, hi_run) runs, on the member that
  // unpacked them, for each run of `count` outputs from `at` as soon as they are written, in the
  // member's own buffers lo_run and hi_run, which go to lo + at and hi + at after finish; the
  // runs are numbered in the order of their digits.
  using RunFinish = std::function<void(size_t run, size_t at, size_t count, double* lo_run,
                                       double* hi_run)>;
  double ConvolveTeam(size_t n, const double* a, const double* a_hi, const double* b,
                      const double* b_hi, const double* pre_re, const double* pre_im,
                      double scale, double* lo, double* hi, const RunFinish& finish);
  // Adds carry[(i - 1) kApart] (first for run 0) at the start of each run i of digits (from
  // starts[i] to starts[i + 1]) and settles it, one group of runs per item; returns what
  // leaves the top.
  int64_t SettleRunsTeam(double* digits, const int64_t* carry, const std::vector<size_t>& starts,
                         int64_t first);
  // The cyclic product with every step shared by the team; its last step also halves and
  // carries lo_ by the runs of digits its bands write, all but each run's last digit (which
  // needs the next band's lowest bit), the carry out of each in the team's carries. Then
  // SettleCyclicTeam makes those last digits, settles the runs and takes the residues of x, y,
  // t and q by parts in one step, and checks the product as ProductCheck::Agrees does. The
  // members its pairs step leaves idle take the residues of x (a), y (b) and q by parts
  // meanwhile (the team's early residues), which SettleCyclicTeam then leaves out.
  double CyclicTimesNTeam(const TransformResidue& a, const TransformResidue* b);
  bool SettleCyclicTeam(const TransformResidue& a, const TransformResidue* b, double scale);

  const TransformKernels& k_;
  TransformPlan plan_;
  TransformDigits digits_;
  ProductCheck check_;
  CyclicProduct cyclic_;
  bool usable_ = false;
  bool stopped_ = false;
  TransformTeam* team_ = nullptr;
  TransformStats stats_;
  mpz_t n_, r_mod_n_, r_inverse_;
  std::vector<double> ni_re_, ni_im_;  // short transform of -1/N mod R
  std::vector<double> n_digits_;       // N in balanced digits
  std::vector<double> sm_re_, sm_im_;  // SquareAndMultiply's second transform
  std::vector<double> re_, im_, re2_, im2_, lo_, hi_, r_, q_;
  // The team's: each item's rounding distance, the carries out of each run of digits, what
  // settling runs leaves at the end of each group, the cyclic product's first segment of each
  // pair, where the runs of digits of a settling step start, each part's residue, and the same
  // taken in the pairs step with their count.
  struct TeamScratch {
    std::vector<double> worst;
    std::vector<int64_t> carry, spill;
    std::vector<size_t> segments, starts;
    std::vector<uint64_t> residues, early;
    size_t early_parts = 0;
  };
  TeamScratch team_scratch_;
};

}  // namespace mpug
