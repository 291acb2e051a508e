// Montgomery products modulo one odd N through a floating-point transform: the method of choice
// for moduli of many thousands of digits, where GMP's exponentiation costs several times more.
#pragma once

#include <gmp.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "transform_kernels.h"
#include "transform_team.h"

namespace mpug {

// A residue in the transform's number form: L balanced digits of b bits (each in
// [-2^(b-1), 2^(b-1)), least significant first) whose value, of either sign, is below N in size
// (up to 3 N in size is allowed as a product's input).
using TransformResidue = std::vector<double>;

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
// transform's length; a residue modulo the prime 2^61 - 1 of t R = x y + q N, taken from the
// digits of x, y, q and t, checks the whole product.
class TransformModulus {
 public:
  // Rounding distance past which a product is taken as wrong and redone with GMP.
  static constexpr double kSafeRoundError = 0.4;

  // digitBits 0 chooses the digit size for the length; tests may force one. With stop, the
  // set-up's one long step (an extended gcd) ends as soon as stop is raised.
  explicit TransformModulus(mpz_srcptr n, const TransformKernels& kernels = BestKernels(),
                            int digitBits = 0, const std::atomic<bool>* stop = nullptr);

  // False when N is even, below 2^64, or shares a factor with R: then use GMP. False as well
  // when the set-up was stopped.
  bool Usable() const { return usable_; }
  bool Stopped() const { return stopped_; }
  size_t Length() const { return length_; }
  // A transform of length n goes by parts power-of-two transforms after its radix pass(es): 15
  // or 9 (an outer pass, then an inner one over each of its blocks), 5, 3 or 1.
  static size_t Parts(size_t n) {
    return n % 15 == 0 ? 15 : n % 9 == 0 ? 9 : n % 5 == 0 ? 5 : n % 3 == 0 ? 3 : 1;
  }
  // The radix of the first (outer) pass: for 15 parts 5 from fifths of 3,072 columns, where the
  // radix-5 pass takes pack's and unpack's sweeps into it (0.94-0.96 of a squaring's time at
  // 150,000-170,000 digits, both transforms so; 0.97-1.01 at 80,000-86,000, the long one alone;
  // both at 20,000-40,000 digits 1.015-1.024), else 3.
  static size_t OuterRadix(size_t n) {
    const size_t parts = Parts(n);
    if (parts == 15) return n / 5 >= 3072 ? 5 : 3;
    return parts == 9 ? 3 : parts;
  }
  // The part that holds the frequencies pairing with part p's (k with n - k, mirrored within
  // the part): part p holds the frequencies parts k + p, but for two passes, where part b r + s
  // holds parts k + a s + r (the outer radix-a pass takes r, the inner radix-b one s).
  static size_t PairedPart(size_t n, size_t p) {
    const size_t parts = Parts(n);
    if (p == 0) return 0;
    if (parts != 9 && parts != 15) return parts - p;
    const size_t a = OuterRadix(n), b = parts / a;
    const size_t paired = parts - (a * (p % b) + p / b);  // the frequency class it pairs with
    return b * (paired % a) + paired / a;
  }
  int DigitBits() const { return bits_; }
  const TransformStats& Stats() const { return stats_; }
  // Tests lower the bound to force the fallback.
  void SetSafeRoundError(double bound) { safe_ = bound; }
  // Shares every transform with a team (null: this thread alone). The team must outlive its use.
  void SetTeam(TransformTeam* team) { team_ = team; }
  // True: q N by the half-length cyclic product with the residue check (the default, except
  // where 2^61 - 1 would divide 2^(bL) - 1, which no length and digit size chosen here gives).
  // False: q N by the long transform, checked by y + q N = t 2^(bL) + t repeating its halves
  // and by the same residue.
  // Benchmarks compare the two on one modulus.
  bool CyclicReduction() const { return cyclic_; }
  void SetCyclicReduction(bool on) { cyclic_ = on && cyclic_allowed_; }
  // Tests make each product's x y off by one before its reduction (either way of reducing, or
  // the team's), so that only the residue check can see it.
  void SetProductFaultForTests(bool on) { fault_ = on; }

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
  // The two ways to finish a product once lo_ + 2^(bL) hi_ = x y and q_ = q: the result into
  // lo_; false when its check fails. worst takes the largest rounding distance.
  bool FinishLong(const TransformResidue& a, const TransformResidue* b, double scale,
                  double& worst);
  bool FinishCyclic(const TransformResidue& a, const TransformResidue* b, double scale,
                    double& worst);
  // The cyclic product's set-up from N's digits: the spectra of N's even and odd digits.
  void SetUpCyclic(const double* digits);
  // lo_ = (y + q N) / 2 mod 2^(bL) - 1 with y = lo_ + 2^(bL) hi_ and q from q_, digits not yet
  // balanced; q N through the transform of length L / 2. Returns its largest rounding distance.
  double CyclicTimesN();
  // The pairs pass's two frequencies that pair with themselves (0 and n / 2, at 0 and 1).
  void SelfPairs(double* re, double* im) const;
  // CyclicTimesN with every step shared by the team; its last step also halves and carries
  // lo_ by the runs of digits its bands write, all but each run's last digit (which needs the
  // next band's lowest bit), the carry out of each in team_carry_. Then SettleCyclicTeam makes
  // those last digits, settles the runs and takes the residues of x, y, t and q by parts in one
  // step, and checks the product as ResidueAgrees does. The members its pairs step leaves
  // idle take the residues of x (a), y (b) and q by parts meanwhile (team_early_), which
  // SettleCyclicTeam then leaves out.
  double CyclicTimesNTeam(const TransformResidue& a, const TransformResidue* b);
  bool SettleCyclicTeam(const TransformResidue& a, const TransformResidue* b, double scale);
  // The whole product's check, whichever way it was reduced: t R = x y scale + q N mod 2^61 - 1,
  // with t in lo_ (balanced), x = a, y = b (a when null) and rq = q mod 2^61 - 1.
  bool ResidueAgrees(const TransformResidue& a, const TransformResidue* b, double scale,
                     uint64_t rq) const;
  // The same check from the four residues (rx, ry of the inputs, rt of t, rq of q).
  bool ResiduesAgree(uint64_t rx, uint64_t ry, uint64_t rt, uint64_t rq, double scale) const;
  // The value mod 2^61 - 1 of count digits from `from` weighed as in the whole number (all ones
  // when inexact), and sum += part mod 2^61 - 1 (false for an inexact part).
  uint64_t ResiduePart(const double* digits, size_t from, size_t count) const;
  static bool AddResidue(uint64_t& sum, uint64_t part);
  // The value of L digits mod 2^61 - 1; false when digits too large make it inexact.
  bool Residue(const double* digits, uint64_t& residue) const;
  // The rest of a product once lo_ + i hi_ hold the long one's halves (worst: its rounding
  // distance): the reduction, its checks and the redo.
  void Reduce(TransformResidue& out, double worst, const TransformResidue& a,
              const TransformResidue* b, double scale);
  // One negacyclic product of length n (L: the long one, inputs of L digits; L / 2: the short
  // one, inputs as two halves): a times b, or times the transform pre, or a^2 times scale.
  // lo + i hi receives the result's halves; returns the largest rounding distance.
  double Convolve(size_t n, const double* a, const double* a_hi, const double* b,
                  const double* b_hi, const double* pre_re, const double* pre_im, double scale,
                  double* lo, double* hi);
  // The same product with every step shared by the team (transform_modulus_team.cpp): y by the
  // long transform, q by the short one and q N as the reduction in use has it (the half-length
  // cyclic product, or the long one, whose halves must repeat); the residue checks it as well.
  bool TeamFits() const;
  void ProductTeam(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
                   double scale);
  // Convolve through the team; finish(run, at, count, lo_run, hi_run) runs, on the member that
  // unpacked them, for each run of `count` outputs from `at` as soon as they are written; the
  // runs are numbered in the order of their digits. lo_run and hi_run are lo + at and hi + at,
  // or with stream_out the member's own buffers, which go to lo + at and hi + at after finish.
  using RunFinish = std::function<void(size_t run, size_t at, size_t count, double* lo_run,
                                       double* hi_run)>;
  double ConvolveTeam(size_t n, const double* a, const double* a_hi, const double* b,
                      const double* b_hi, const double* pre_re, const double* pre_im,
                      double scale, double* lo, double* hi, const RunFinish& finish,
                      bool stream_out = false);
  // Adds carry[(i - 1) kApart] (first for run 0) at the start of each run i of digits (from
  // starts[i] to starts[i + 1]) and settles it, one group of runs per item; returns what
  // leaves the top. With differ, the digits are compared with other's and differ raised where
  // they are not the same.
  int64_t SettleRunsTeam(double* digits, const int64_t* carry, const std::vector<size_t>& starts,
                         int64_t first, std::atomic<bool>* differ = nullptr,
                         const double* other = nullptr);
  // Counts the product; out = lo_ when it passed its checks, else the product redone by GMP.
  void Conclude(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
                double scale, bool checked, double worst);
  void Redo(TransformResidue& out, const TransformResidue& a, const TransformResidue* b,
            double scale);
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
  // Transforms of the long (n = L) or the short (n = L / 2) length.
  void Forward(double* re, double* im, size_t n) const;
  void Inverse(double* re, double* im, size_t n) const;
  // Forward's power-of-two transforms of the parts, once its radix pass(es) are done.
  void ForwardParts(double* re, double* im, size_t n) const;
  void InverseParts(double* re, double* im, size_t n) const;
  // The radix-3 or radix-5 pass that comes first in Forward (OuterRadix; last in Inverse), and
  // a length 9m's or 15m's inner passes over its blocks (after it forward, before it inverse).
  void OuterPass(double* re, double* im, size_t n, bool forward) const;
  void InnerPasses(double* re, double* im, size_t n, bool forward) const;
  // pack then the forward transform, and the inverse then unpack (the worst distance), of length
  // n with their first and last sweeps fused where the kernels allow, as Cycle has them.
  void PackForward(double* re, double* im, const double* a, const double* a_hi, size_t n) const;
  double InverseUnpack(double* re, double* im, double* lo, double* hi, size_t n) const;
  // The weights, the shape and the fused forms for a length (in transform_modulus.cpp).
  struct Sweeps;
  Sweeps SweepsFor(size_t n) const;
  void PackFirstPass(double* re, double* im, const double* a, const double* a_hi,
                     const Sweeps& s) const;
  double LastPassUnpack(double* re, double* im, double* lo, double* hi, const Sweeps& s) const;
  // Convolve's steps where the kernels have cycle: pack a (and a_hi) into re_, im_, forward,
  // times b (or scale z^2 when b is null), inverse, unpack into lo, hi; the worst distance.
  double Cycle(size_t n, const double* a, const double* a_hi, const double* b_re,
               const double* b_im, double scale, double* lo, double* hi);

  const TransformKernels& k_;
  bool usable_ = false;
  bool stopped_ = false;
  size_t length_ = 0;  // L: 2^k, 3 2^k, 5 2^k, 9 2^k or 15 2^k
  int bits_ = 0;
  double safe_ = kSafeRoundError;
  TransformTeam* team_ = nullptr;
  TransformStats stats_;
  bool cyclic_allowed_ = false, cyclic_ = false, fault_ = false;
  mpz_t n_, r_mod_n_, r_inverse_;
  // Twiddles up to length L; weights for the long (2L real) and the short (L real) transform,
  // forward and inverse (the inverse ones divided by the length).
  // For 9 or 15 parts, r3 or r5 is the outer pass's and inner the inner pass's (of the outer
  // pass's blocks' length).
  std::vector<double> tw_re_, tw_im_, r3_long_, r3_short_, r5_long_, r5_short_;
  std::vector<double> inner_long_, inner_short_;
  std::vector<double> wl_re_, wl_im_, wli_re_, wli_im_, ws_re_, ws_im_, wsi_re_, wsi_im_;
  std::vector<double> n_re_, n_im_;    // long transform of N
  std::vector<double> ni_re_, ni_im_;  // short transform of -1/N mod R
  // The cyclic product's pairs of frequencies k and n - k (n = L / 2): runs of count pairs
  // a + i and b - i whose factors from N's spectra start at entry `at` of cyc_ (six arrays
  // of stride pairs_, see TransformKernels::cyclic_pairs); positions 0 and 1 pair with
  // themselves, their (real) factors in self_.
  struct PairRun {
    size_t a, b, count, at;
  };
  std::vector<PairRun> runs_;
  std::vector<double> cyc_;
  size_t pairs_ = 0;
  double self_[2][3] = {};
  uint64_t n_mod_p_ = 0, r_mod_p_ = 0;  // N and R mod 2^61 - 1
  uint64_t shifts_[61] = {};            // b r mod 61: digit j weighs 2^shifts_(j mod 61) mod it
  std::vector<double> n_digits_;       // N in balanced digits
  std::vector<double> sm_re_, sm_im_;  // SquareAndMultiply's second transform
  std::vector<double> re_, im_, re2_, im2_, lo_, hi_, r_, q_;
  TransformResidue in_a_, in_b_;
  mutable std::vector<mp_limb_t> limbs_pos_, limbs_neg_;
  mutable std::vector<double> scratch_;  // the carry kernel's
  // The team's: each item's rounding distance, the carries out of each run of digits, and what
  // settling runs leaves at the end of each group.
  std::vector<double> team_worst_;
  std::vector<int64_t> team_carry_, team_carry2_, team_spill_;
  std::vector<size_t> team_segments_;  // the cyclic product's first segment of each pair
  std::vector<size_t> team_starts_;  // where the runs of digits of a settling step start
  std::vector<uint64_t> team_residues_;  // each part's residue
  std::vector<uint64_t> team_early_;     // the same, taken in the pairs step, and their count
  size_t team_early_parts_ = 0;

 public:
  ~TransformModulus();
  TransformModulus(const TransformModulus&) = delete;
  TransformModulus& operator=(const TransformModulus&) = delete;
};

}  // namespace mpug
