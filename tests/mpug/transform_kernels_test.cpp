// The hand-written AVX2 + FMA transforms, on the processor's instructions and on their exact
// emulation, against the portable loops at every length shape the transform uses (2^k, 3 2^k,
// 5 2^k): the same outputs to rounding, n times the input after a round trip, and the fused steps
// (cycle; pack with the radix-3/5 pass; that pass with unpack) equal to the steps they join; and
// the two builds of that source giving the same bits where the processor has the instructions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "avx2_emulation/transform_kernels_emulated.h"
#include "mpug/kernel_paths.h"
#include "engine/transform_kernels.h"

namespace {

constexpr double kPi = 3.14159265358979323846264338327950288;

struct Tables {
  std::vector<double> tw_re, tw_im, w;  // twiddles of the power-of-two part; radix-3/5 ones
  size_t parts, m;
  explicit Tables(size_t n) : parts(n % 5 == 0 ? 5 : n % 3 == 0 ? 3 : 1), m(n / parts) {
    size_t size = 2;  // the power-of-two passes' table, m itself for a power of two
    while (size < m) size *= 2;
    tw_re.assign(size, 0);
    tw_im.assign(tw_re.size(), 0);
    for (size_t h = 1; h < m; h *= 2)
      for (size_t j = 0; j < h; ++j) {
        tw_re[h + j] = std::cos(-kPi * double(j) / double(h));
        tw_im[h + j] = std::sin(-kPi * double(j) / double(h));
      }
    // W^(r j) for r = 1 .. parts - 1: real parts at (2 r - 2) m + j, imaginary at (2 r - 1) m + j.
    w.assign(2 * (parts - 1) * m, 0);
    for (size_t r = 1; r < parts; ++r)
      for (size_t j = 0; j < m; ++j) {
        const double a = -2 * kPi * double(r * j) / double(n);
        w[(2 * r - 2) * m + j] = std::cos(a);
        w[(2 * r - 1) * m + j] = std::sin(a);
      }
  }
};

// The radix-3/5 pass of a length 3m or 5m alone (nothing for a power of two).
void RadixForward(const mpug::TransformKernels& k, const Tables& t, double* re, double* im) {
  const size_t m = t.m;
  const double* w = t.w.data();
  if (t.parts == 3) k.core.forward3(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
  if (t.parts == 5) k.core.forward5(re, im, m, w);
}

void RadixInverse(const mpug::TransformKernels& k, const Tables& t, double* re, double* im) {
  const size_t m = t.m;
  const double* w = t.w.data();
  if (t.parts == 3) k.core.inverse3(re, im, m, m, w, w + m, w + 2 * m, w + 3 * m);
  if (t.parts == 5) k.core.inverse5(re, im, m, w);
}

// The whole transform of length n as TransformModulus runs it: the radix-3/5 pass, then the
// power-of-two transforms of the parts (and the reverse).
void Forward(const mpug::TransformKernels& k, const Tables& t, double* re, double* im) {
  RadixForward(k, t, re, im);
  for (size_t p = 0; p < t.parts; ++p)
    k.core.forward(re + p * t.m, im + p * t.m, t.m, t.tw_re.data(), t.tw_im.data());
}

void Inverse(const mpug::TransformKernels& k, const Tables& t, double* re, double* im) {
  for (size_t p = 0; p < t.parts; ++p)
    k.core.inverse(re + p * t.m, im + p * t.m, t.m, t.tw_re.data(), t.tw_im.data());
  RadixInverse(k, t, re, im);
}

struct Signal {
  std::vector<double> re, im;
  Signal(size_t n, std::mt19937_64& rng) : re(n), im(n) {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (size_t j = 0; j < n; ++j) {
      re[j] = d(rng);
      im[j] = d(rng);
    }
  }
};

// The largest difference over the largest value.
double Distance(const Signal& a, const Signal& b, double factor = 1) {
  double most = 0, diff = 0;
  for (size_t j = 0; j < a.re.size(); ++j) {
    most = std::fmax(most, std::fmax(std::fabs(b.re[j]), std::fabs(b.im[j])));
    diff = std::fmax(diff, std::fmax(std::fabs(a.re[j] * factor - b.re[j]),
                                     std::fabs(a.im[j] * factor - b.im[j])));
  }
  return diff / most;
}

std::vector<size_t> Lengths() {
  std::vector<size_t> lengths;
  for (size_t p = 2; p <= (size_t(1) << 17); p *= 2)
    for (size_t n : {p, 3 * p / 2, p >= 4 ? 5 * p / 4 : 0})
      if (n >= 2 && n <= (size_t(1) << 17)) lengths.push_back(n);
  return lengths;
}

// The hand-written set on one path (its instructions, or their emulation).
class Avx2Transform : public KernelPathTest {
 protected:
  const mpug::TransformKernels& avx2() const { return *kernels_; }
  const mpug::TransformKernels& portable_ = mpug::PortableKernels();
};

INSTANTIATE_TEST_SUITE_P(Paths, Avx2Transform, ::testing::Values(kAvx2Path, kAvx2EmulatedPath),
                         KernelPathParam);

TEST_P(Avx2Transform, EqualsThePortableLoopsAndRoundTrips) {
  std::mt19937_64 rng(17);
  for (size_t n : Lengths()) {
    const Tables t(n);
    const Signal in(n, rng);
    Signal fast = in, slow = in;
    Forward(avx2(), t, fast.re.data(), fast.im.data());
    Forward(portable_, t, slow.re.data(), slow.im.data());
    EXPECT_LT(Distance(fast, slow), 1e-14) << "forward, length " << n;
    Signal back = fast;
    Inverse(avx2(), t, back.re.data(), back.im.data());
    EXPECT_LT(Distance(in, back, double(n)), 1e-14) << "round trip, length " << n;
    Inverse(portable_, t, fast.re.data(), fast.im.data());
    EXPECT_LT(Distance(back, fast), 1e-14) << "inverse, length " << n;
  }
}

// cycle = forward, the pointwise product (or the scaled square), inverse; on the power-of-two
// parts, so every length of part is tried.
TEST_P(Avx2Transform, CycleEqualsItsThreeSteps) {
  ASSERT_NE(avx2().fused.cycle, nullptr);
  std::mt19937_64 rng(29);
  for (size_t n = 1; n <= (size_t(1) << 17); n *= 2) {
    const Tables t(n);
    const Signal in(n, rng), b(n, rng);
    for (bool square : {true, false}) {
      Signal fused = in, steps = in;
      const double* br = square ? nullptr : b.re.data();
      const double* bi = square ? nullptr : b.im.data();
      avx2().fused.cycle(fused.re.data(), fused.im.data(), n, t.tw_re.data(), t.tw_im.data(), br,
                         bi, 2.0);
      portable_.core.forward(steps.re.data(), steps.im.data(), n, t.tw_re.data(), t.tw_im.data());
      if (square)
        portable_.core.square(steps.re.data(), steps.im.data(), n, 2.0);
      else
        portable_.core.multiply(steps.re.data(), steps.im.data(), br, bi, n);
      portable_.core.inverse(steps.re.data(), steps.im.data(), n, t.tw_re.data(), t.tw_im.data());
      EXPECT_LT(Distance(fused, steps), 1e-13)
          << (square ? "square" : "product") << ", length " << n;
    }
  }
}

// A radix-3/5 inverse pass with unpack (inverse_unpack, weights wi of the whole length, of which
// it may read only part) against the portable pass, then unpack: integers (one 0.375 off) times
// pre (unpack's weights' inverse), through the forward pass and over the parts, come back as the
// same integers from both, with the same worst distance.
void ExpectUnpackEqualsTheSteps(const mpug::TransformKernels& portable,
                                decltype(mpug::FusedKernels::inverse5_unpack) inverse_unpack,
                                const Tables& t, const Signal& pre, const Signal& wi,
                                double tolerance, std::mt19937_64& rng, const std::string& where) {
  const size_t n = t.parts * t.m;
  std::uniform_int_distribution<int> d(-1000000, 1000000);
  Signal z(n, rng), got(n, rng), want(n, rng);
  for (size_t j = 0; j < n; ++j) {
    const double x = d(rng) + (j == n / 2 ? 0.375 : 1e-3 * double(j % 7));
    const double y = d(rng) - 1e-3 * double(j % 5);
    z.re[j] = (x * pre.re[j] - y * pre.im[j]) / double(t.parts);
    z.im[j] = (x * pre.im[j] + y * pre.re[j]) / double(t.parts);
  }
  RadixForward(portable, t, z.re.data(), z.im.data());
  Signal copy = z;
  const double worst = inverse_unpack(z.re.data(), z.im.data(), got.re.data(), got.im.data(),
                                      wi.re.data(), wi.im.data(), t.m, t.w.data());
  RadixInverse(portable, t, copy.re.data(), copy.im.data());
  const double steps_worst = portable.core.unpack(copy.re.data(), copy.im.data(), want.re.data(),
                                             want.im.data(), wi.re.data(), wi.im.data(), n);
  EXPECT_EQ(got.re, want.re) << "unpack, " << where;
  EXPECT_EQ(got.im, want.im) << "unpack, " << where;
  EXPECT_NEAR(worst, steps_worst, tolerance) << "unpack, " << where;
  EXPECT_NEAR(worst, 0.375, tolerance) << "unpack, " << where;
}

// pack_cycle_unpack gives exactly what pack, cycle and unpack give one after another (the same
// arithmetic), at every power of two the transform uses it for and either side of its branches.
TEST_P(Avx2Transform, PackCycleUnpackEqualsItsThreeSteps) {
  ASSERT_NE(avx2().fused.pack_cycle_unpack, nullptr);
  std::mt19937_64 rng(43);
  for (size_t n = 4; n <= 4096; n *= 2) {
    const Tables t(n);
    const Signal digits(n, rng), b(n, rng), w(n, rng), wi(n, rng);
    for (bool square : {true, false})
      for (bool with_hi : {false, true}) {
        const std::string where = std::string(square ? "square" : "product") +
                                  (with_hi ? ", hi" : "") + ", length " + std::to_string(n);
        const double* br = square ? nullptr : b.re.data();
        const double* bi = square ? nullptr : b.im.data();
        const double* a_hi = with_hi ? digits.im.data() : nullptr;
        Signal work(n, rng), fused(n, rng), steps(n, rng);
        const double worst = avx2().fused.pack_cycle_unpack(
            work.re.data(), work.im.data(), digits.re.data(), a_hi, fused.re.data(),
            fused.im.data(), w.re.data(), w.im.data(), wi.re.data(), wi.im.data(), n,
            t.tw_re.data(), t.tw_im.data(), br, bi, 2.0);
        avx2().core.pack(work.re.data(), work.im.data(), digits.re.data(), a_hi, w.re.data(),
                   w.im.data(), n);
        avx2().fused.cycle(work.re.data(), work.im.data(), n, t.tw_re.data(), t.tw_im.data(), br,
                           bi, 2.0);
        const double want = avx2().core.unpack(work.re.data(), work.im.data(), steps.re.data(),
                                         steps.im.data(), wi.re.data(), wi.im.data(), n);
        EXPECT_EQ(fused.re, steps.re) << where;
        EXPECT_EQ(fused.im, steps.im) << where;
        EXPECT_EQ(worst, want) << where;
      }
  }
}

// pack_forward5/3 = pack, then forward5/3 and inverse5/3_unpack = inverse5/3, then unpack: the
// same values, and the same integers with the same worst distance from them.
TEST_P(Avx2Transform, RadixPassesWithPackAndUnpackEqualTheSteps) {
  struct Radix {
    size_t parts;
    decltype(mpug::FusedKernels::pack_forward5) pack_forward;
    decltype(mpug::FusedKernels::inverse5_unpack) inverse_unpack;
  };
  const Radix radices[] = {{5, avx2().fused.pack_forward5, avx2().fused.inverse5_unpack},
                           {3, avx2().fused.pack_forward3, avx2().fused.inverse3_unpack}};
  std::mt19937_64 rng(41);
  for (const Radix& radix : radices) {
    ASSERT_NE(radix.pack_forward, nullptr);
    ASSERT_NE(radix.inverse_unpack, nullptr);
    // Powers of two, and parts that are no multiple of the passes' column chunks.
    for (size_t m : {4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 516, 2052}) {
      const size_t n = radix.parts * m;
      const Tables t(n);
      const std::string where = "length " + std::to_string(n);
      const Signal digits(n, rng), weights(n, rng);
      {
        Signal fast = digits, slow = digits;
        RadixForward(avx2(), t, fast.re.data(), fast.im.data());
        RadixForward(portable_, t, slow.re.data(), slow.im.data());
        EXPECT_LT(Distance(fast, slow), 1e-14) << "forward pass, " << where;
        fast = slow = digits;
        RadixInverse(avx2(), t, fast.re.data(), fast.im.data());
        RadixInverse(portable_, t, slow.re.data(), slow.im.data());
        EXPECT_LT(Distance(fast, slow), 1e-14) << "inverse pass, " << where;
      }
      for (bool with_hi : {false, true}) {
        Signal fused(n, rng), steps(n, rng);
        const double* hi = with_hi ? digits.im.data() : nullptr;
        radix.pack_forward(fused.re.data(), fused.im.data(), digits.re.data(), hi,
                           weights.re.data(), weights.im.data(), m, t.w.data());
        portable_.core.pack(steps.re.data(), steps.im.data(), digits.re.data(), hi,
                            weights.re.data(), weights.im.data(), n);
        RadixForward(portable_, t, steps.re.data(), steps.im.data());
        EXPECT_LT(Distance(fused, steps), 1e-14) << "pack, " << where;
      }
      Signal ones(n, rng);
      for (size_t j = 0; j < n; ++j) {
        ones.re[j] = 1;
        ones.im[j] = 0;
      }
      ExpectUnpackEqualsTheSteps(portable_, radix.inverse_unpack, t, ones, ones, 1e-9, rng, where);
    }
  }
}

// pack_forward5_fifth and inverse5_unpack_fifth of the portable and the avx2 build, given the
// first fifth of the transform's weights, equal the portable pack, forward5 and inverse5, unpack
// with the whole tables: the same values to rounding, the same integers, the same worst distance.
TEST_P(Avx2Transform, RadixFivePassesWithAFifthOfTheWeightsEqualTheWholeTables) {
  std::mt19937_64 rng(43);
  std::uniform_int_distribution<int> d(-1000000, 1000000);
  for (const mpug::TransformKernels* k : {&portable_, &avx2()}) {
    ASSERT_NE(k->fused.pack_forward5_fifth, nullptr) << k->name;
    ASSERT_NE(k->fused.inverse5_unpack_fifth, nullptr) << k->name;
    for (size_t m : {2, 4, 64, 512, 2048}) {
      const size_t n = 5 * m;
      const Tables t(n);
      const std::string where = std::string(k->name) + ", length " + std::to_string(n);
      // pack's weights w, unpack's conj(w) / n, and n w, their inverse.
      Signal w(n, rng), wi(n, rng), pre(n, rng);
      for (size_t j = 0; j < n; ++j) {
        const double a = kPi * double(j) / double(2 * n);
        w.re[j] = std::cos(a);
        w.im[j] = std::sin(a);
        wi.re[j] = w.re[j] / double(n);
        wi.im[j] = -w.im[j] / double(n);
        pre.re[j] = w.re[j] * double(n);
        pre.im[j] = w.im[j] * double(n);
      }
      Signal digits(n, rng);
      for (size_t j = 0; j < n; ++j) {
        digits.re[j] = d(rng);
        digits.im[j] = d(rng);
      }
      for (bool with_hi : {false, true}) {
        Signal fifth(n, rng), whole(n, rng);
        const double* hi = with_hi ? digits.im.data() : nullptr;
        k->fused.pack_forward5_fifth(fifth.re.data(), fifth.im.data(), digits.re.data(), hi,
                               w.re.data(), w.im.data(), m, t.w.data());
        portable_.core.pack(whole.re.data(), whole.im.data(), digits.re.data(), hi, w.re.data(),
                       w.im.data(), n);
        RadixForward(portable_, t, whole.re.data(), whole.im.data());
        EXPECT_LT(Distance(fifth, whole), 1e-14) << "pack, " << where;
      }
      ExpectUnpackEqualsTheSteps(portable_, k->fused.inverse5_unpack_fifth, t, pre, wi, 1e-6, rng,
                                 where);
    }
  }
}

// interleaved_forward5, interleaved_forward3 and interleaved_forward of the portable and the avx2
// build equal q's even and odd values put into re and im, then the portable forward5, forward3
// or forward (lengths where the first power-of-two pass is of radix 2 or 4, within a block of the
// avx2 transforms or above, and radix passes below and above a stride of 4 KB).
TEST_P(Avx2Transform, InterleavedForwardsEqualTheSteps) {
  std::mt19937_64 rng(53);
  for (const mpug::TransformKernels* k : {&portable_, &avx2()}) {
    ASSERT_NE(k->core.interleaved_forward5, nullptr) << k->name;
    ASSERT_NE(k->core.interleaved_forward3, nullptr) << k->name;
    ASSERT_NE(k->core.interleaved_forward, nullptr) << k->name;
    for (size_t parts : {5, 3, 1})
      for (size_t m : {2, 4, 32, 64, 128, 512, 2048, 4096}) {
        const size_t n = parts * m;
        const Tables t(n);
        const Signal q(2 * n, rng);  // its re: the 2n reals
        Signal got(n, rng), want(n, rng);
        if (parts == 5)
          k->core.interleaved_forward5(got.re.data(), got.im.data(), q.re.data(), m, t.w.data());
        else if (parts == 3)
          k->core.interleaved_forward3(got.re.data(), got.im.data(), q.re.data(), m, t.w.data());
        else
          k->core.interleaved_forward(got.re.data(), got.im.data(), q.re.data(), n, t.tw_re.data(),
                                 t.tw_im.data());
        for (size_t j = 0; j < n; ++j) {
          want.re[j] = q.re[2 * j];
          want.im[j] = q.re[2 * j + 1];
        }
        if (parts > 1)
          RadixForward(portable_, t, want.re.data(), want.im.data());
        else
          portable_.core.forward(want.re.data(), want.im.data(), n, t.tw_re.data(), t.tw_im.data());
        EXPECT_LT(Distance(got, want), 1e-14) << k->name << ", length " << n;
      }
  }
}

// The end of the cyclic reduction of the avx2 build equals the portable loops': the same sums
// into hi, the same halved digits (into another array, or into lo itself) and the same worst
// distance, on lengths with and without a tail below a whole vector.
TEST_P(Avx2Transform, CyclicUnpackEqualsThePortableLoops) {
  std::mt19937_64 rng(47);
  std::uniform_int_distribution<long> big(-(1l << 40), 1l << 40);
  std::uniform_real_distribution<double> off(-0.3, 0.3);
  for (size_t n : {2, 4, 6, 64, 1024, 5120})
    for (bool into_lo : {false, true}) {
      const std::string where = "n " + std::to_string(n) + (into_lo ? ", into lo" : "");
      std::vector<double> re(n), im(n), lo(2 * n), hi(2 * n);
      for (size_t j = 0; j < n; ++j) {
        re[j] = double(big(rng)) + off(rng);
        im[j] = double(big(rng)) + off(rng);
      }
      for (size_t k = 0; k < 2 * n; ++k) {
        lo[k] = double(big(rng));
        hi[k] = double(big(rng));
      }
      std::vector<double> lo_fast = lo, hi_fast = hi, t_fast(2 * n), lo_slow = lo, hi_slow = hi,
                          t_slow(2 * n);
      double* into_fast = into_lo ? lo_fast.data() : t_fast.data();
      double* into_slow = into_lo ? lo_slow.data() : t_slow.data();
      const double fast = avx2().core.cyclic_unpack(re.data(), im.data(), lo_fast.data(),
                                              hi_fast.data(), into_fast, n, 17);
      const double slow = portable_.core.cyclic_unpack(re.data(), im.data(), lo_slow.data(),
                                                  hi_slow.data(), into_slow, n, 17);
      EXPECT_EQ(hi_fast, hi_slow) << where;
      EXPECT_EQ(std::vector<double>(into_fast, into_fast + 2 * n),
                std::vector<double>(into_slow, into_slow + 2 * n))
          << where;
      EXPECT_EQ(fast, slow) << where;
    }
}

// The hand-written entries of the two builds of that source, on the same inputs, give the same
// bits where this processor has the instructions: the emulation computes what they compute. (The
// other entries are the loops, built with and without fused multiply-adds, so they round apart.)
class Workspace {
 public:
  Workspace(size_t n, uint64_t seed) : arrays_(14, std::vector<double>(10 * n + 16)) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (auto& a : arrays_)
      for (double& x : a) x = d(rng);
  }
  double* operator[](size_t i) { return arrays_[i].data(); }
  // Array i as integers below 2^40 in size, each off by up to 0.3 when `off`.
  double* Integers(size_t i, bool off) {
    for (double& x : arrays_[i]) x = std::round(x * 0x1p40) + (off ? 0.3 * x : 0.0);
    return arrays_[i].data();
  }
  bool SameBits(const Workspace& o) const {
    for (size_t i = 0; i < arrays_.size(); ++i)
      if (std::memcmp(arrays_[i].data(), o.arrays_[i].data(), arrays_[i].size() * sizeof(double)))
        return false;
    return true;
  }

 private:
  std::vector<std::vector<double>> arrays_;
};

using K = mpug::TransformKernels;
struct Entry {
  const char* name;
  std::vector<size_t> lengths;  // n: a power of two, or m of a length 3m or 5m
  std::function<double(const K&, Workspace&, size_t n)> run;  // its result, if any
};

const std::vector<size_t> kPowers = {2, 4, 8, 16, 32, 64, 128, 512, 1024, 2048, 8192};
const std::vector<size_t> kColumns = {4, 8, 16, 64, 516, 1024, 2052};

const std::vector<Entry>& HandWrittenEntries() {
  static const std::vector<Entry> entries = {
      {"forward", kPowers, [](const K& k, Workspace& w, size_t n) {
         k.core.forward(w[0], w[1], n, w[2], w[3]);
         return 0.0;
       }},
      {"inverse", kPowers, [](const K& k, Workspace& w, size_t n) {
         k.core.inverse(w[0], w[1], n, w[2], w[3]);
         return 0.0;
       }},
      {"cycle, square", kPowers, [](const K& k, Workspace& w, size_t n) {
         k.fused.cycle(w[0], w[1], n, w[2], w[3], nullptr, nullptr, 0.75);
         return 0.0;
       }},
      {"cycle, product", kPowers, [](const K& k, Workspace& w, size_t n) {
         k.fused.cycle(w[0], w[1], n, w[2], w[3], w[4], w[5], 1.0);
         return 0.0;
       }},
      // Below 32 values interleaved_forward is the loops'.
      {"interleaved_forward", {32, 64, 512, 2048}, [](const K& k, Workspace& w, size_t n) {
         k.core.interleaved_forward(w[0], w[1], w[6], n, w[2], w[3]);
         return 0.0;
       }},
      {"pack_cycle_unpack", {4, 8, 16, 32, 64, 128, 512, 1024, 2048},
       [](const K& k, Workspace& w, size_t n) {  // a square with a_hi, a product without
         const double square = k.fused.pack_cycle_unpack(w[0], w[1], w[6], w[7], w[8], w[9], w[10],
                                                    w[11], w[4], w[5], n, w[2], w[3], nullptr,
                                                    nullptr, 0.5);
         return square + k.fused.pack_cycle_unpack(w[0], w[1], w[6], nullptr, w[12], w[13], w[10],
                                             w[11], w[4], w[5], n, w[2], w[3], w[4], w[5], 1.0);
       }},
      {"pack, unpack", {16, 1024, 4096}, [](const K& k, Workspace& w, size_t n) {
         k.core.pack(w[0], w[1], w[6], w[7], w[2], w[3], n);
         k.core.pack(w[8], w[9], w[6], nullptr, w[2], w[3], n);
         for (size_t j = 0; j < n; ++j) w[0][j] *= 1e6;
         return k.core.unpack(w[0], w[1], w[10], w[11], w[4], w[5], n);
       }},
      {"forward3, inverse3", kColumns, [](const K& k, Workspace& w, size_t m) {
         k.core.forward3(w[0], w[1], m, m, w[2], w[3], w[4], w[5]);
         k.core.inverse3(w[6], w[7], m, m, w[2], w[3], w[4], w[5]);
         return 0.0;
       }},
      {"forward5, inverse5", kColumns, [](const K& k, Workspace& w, size_t m) {
         k.core.forward5(w[0], w[1], m, w[2]);
         k.core.inverse5(w[6], w[7], m, w[2]);
         return 0.0;
       }},
      {"pack_forward3, inverse3_unpack", kColumns, [](const K& k, Workspace& w, size_t m) {
         k.fused.pack_forward3(w[0], w[1], w[6], w[7], w[4], w[5], m, w[2]);
         return k.fused.inverse3_unpack(w[8], w[9], w[10], w[11], w[4], w[5], m, w[2]);
       }},
      {"pack_forward5, inverse5_unpack", kColumns, [](const K& k, Workspace& w, size_t m) {
         k.fused.pack_forward5(w[0], w[1], w[6], nullptr, w[4], w[5], m, w[2]);
         return k.fused.inverse5_unpack(w[8], w[9], w[10], w[11], w[4], w[5], m, w[2]);
       }},
      {"pack_forward5_fifth, inverse5_unpack_fifth", kColumns,
       [](const K& k, Workspace& w, size_t m) {
         k.fused.pack_forward5_fifth(w[0], w[1], w[6], w[7], w[4], w[5], m, w[2]);
         return k.fused.inverse5_unpack_fifth(w[8], w[9], w[10], w[11], w[4], w[5], m, w[2]);
       }},
      {"interleaved_forward3, interleaved_forward5", kColumns,
       [](const K& k, Workspace& w, size_t m) {
         k.core.interleaved_forward3(w[0], w[1], w[6], m, w[2]);
         k.core.interleaved_forward5(w[8], w[9], w[6], m, w[2]);
         return 0.0;
       }},
      {"carry, loose_carry", {16, 1000, 4099}, [](const K& k, Workspace& w, size_t n) {
         double top = 0, loose_top = 0;
         const bool balanced = k.core.carry(w.Integers(0, false), w[1], n, 17, &top);
         const double widest = k.core.loose_carry(w[2], w.Integers(3, false), w.Integers(4, false),
                                             w[5], n, 19, &loose_top);
         return (balanced ? 1 : -1) * (top + 3 * loose_top + 5 * widest);
       }},
      {"cyclic_unpack", {4, 64, 1024, 5120}, [](const K& k, Workspace& w, size_t n) {
         return k.core.cyclic_unpack(w.Integers(0, true), w.Integers(1, true), w.Integers(2, false),
                                w.Integers(3, false), w[4], n, 17);
       }},
  };
  return entries;
}

TEST(Avx2AgainstEmulated, HandWrittenEntriesGiveTheSameBits) {
  const std::string reason = SkipReason(kAvx2Path);
  if (!reason.empty()) GTEST_SKIP() << reason;
  const K& real = kAvx2Path.kernels();
  const K& emulated = mpug::Avx2KernelsEmulated();
  ASSERT_STREQ(real.name, kAvx2Path.name);
  ASSERT_STREQ(emulated.name, kAvx2EmulatedPath.name);
  NoteKernelPathRan(kAvx2Path);
  NoteKernelPathRan(kAvx2EmulatedPath);
  for (const Entry& entry : HandWrittenEntries())
    for (size_t n : entry.lengths) {
      Workspace a(n, n), b(n, n);
      const double got = entry.run(real, a, n), want = entry.run(emulated, b, n);
      EXPECT_TRUE(a.SameBits(b)) << entry.name << ", " << n;
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << entry.name << ", " << n;
    }
}

}  // namespace
