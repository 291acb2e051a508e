// Where the IFMA Montgomery form pays on a processor that has it: 2^e mod m per exponent bit on
// one thread against mpz_powm (its lower end) and against the transform with the hand-written
// AVX2 + FMA kernels (its upper end), and the strong Lucas chain against GMP's chain and the
// transform's; the contenders take turns on one modulus in every iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/bench_operands.h"
#include "engine/lucas_chain.h"
#include "engine/mont52.h"
#include "engine/power_engine.h"

namespace {

using bench::ThreadCpuSeconds;

// Every contender works on the same modulus and exponent and adds its time to its own running sum,
// and mpz_powm goes first because its residue is the reference for the other two.
void BM_IfmaAgainstPowmAndTransform(benchmark::State& state) {
  // Leaves before any operand exists, so there is nothing to free on this path.
  if (!mpug::CpuHasIfma()) {
    state.SkipWithError("this processor lacks AVX-512 IFMA");
    return;
  }
  const long digits = state.range(0);
  // The exponent length is the same at every modulus size, so the counters can compare sizes by
  // their cost per exponent bit.
  const unsigned long bits = 4000;
  bench::Operands o(digits, bits);
  mpz_srcptr m = o.m, e = o.e, two = o.two;
  mpz_ptr got = o.r;
  mpz_t want;
  mpz_init(want);
  // The kernels are named here, not left to the engine's choice, so the transform figures belong
  // to one known set, and the label prints its name.
  const mpug::TransformKernels& avx2 = mpug::Avx2Kernels();
  double powm = 0, ifma = 0, transform = 0;
  for (auto _ : state) {
    double t = ThreadCpuSeconds();
    mpz_powm(want, two, e, m);
    powm += ThreadCpuSeconds() - t;
    // A fresh run in each iteration, because the transform's turn below changes the method and the
    // kernels.
    mpug::PowerRun run;
    run.method = mpug::PowerMethod::kIfma;
    run.mont52 = &mpug::IfmaKernel();
    t = ThreadCpuSeconds();
    mpug::PowerOfTwoMod(got, e, m, nullptr, run);
    ifma += ThreadCpuSeconds() - t;
    // The comparison comes after the clock has been read, so checking costs the contender nothing.
    if (mpz_cmp(got, want) != 0) state.SkipWithError("the IFMA residue differs from mpz_powm's");
    run.method = mpug::PowerMethod::kTransform;
    run.kernels = &avx2;
    t = ThreadCpuSeconds();
    mpug::PowerOfTwoMod(got, e, m, nullptr, run);
    transform += ThreadCpuSeconds() - t;
    if (mpz_cmp(got, want) != 0) state.SkipWithError("the transform residue differs from mpz_powm's");
    state.SetIterationTime(ifma);
  }
  // Turns summed seconds into microseconds per exponent bit: over 8 iterations of 4000 bits the
  // factor is 31.25, so a sum of 0.032 s gives 1 us per bit.
  const double per = 1e6 / double(state.iterations()) / double(bits);
  state.counters["powm_us_per_bit"] = powm * per;
  state.counters["ifma_us_per_bit"] = ifma * per;
  state.counters["transform_us_per_bit"] = transform * per;
  // Both sums cover the same iterations, so the ratio needs no scaling; below 1 the IFMA form is
  // the faster.
  state.counters["ifma_vs_powm"] = ifma / powm;
  state.counters["ifma_vs_transform"] = ifma / transform;
  state.SetLabel(std::string("transform kernels: ") + avx2.name + ", auto takes " +
                 (mpug::PowerMethodForBits(mpz_sizeinbase(m, 2)) == mpug::PowerMethod::kIfma
                      ? "ifma"
                      : mpug::PowerMethodForBits(mpz_sizeinbase(m, 2)) == mpug::PowerMethod::kTransform
                            ? "transform"
                            : "gmp"));
  mpz_clear(want);
}

// The sizes lie close together near the two ends, 40 digits apart from 400 to 560 and 100 apart
// from 2000 to 2600, and are sparse between.
BENCHMARK(BM_IfmaAgainstPowmAndTransform)
    ->ArgName("digits")
    ->Arg(340)->Arg(400)->Arg(440)->Arg(480)->Arg(520)->Arg(560)->Arg(700)->Arg(1000)
    ->Arg(1500)->Arg(2000)->Arg(2100)->Arg(2200)->Arg(2300)->Arg(2400)->Arg(2500)->Arg(2600)
    ->Arg(2800)->Arg(3000)->Arg(4000)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole strong Lucas test of a prime of `digits` digits (so the chain runs to its end), with
// Selfridge's Q, on the three forms.
void BM_LucasIfmaAgainstGmpAndTransform(benchmark::State& state) {
  if (!mpug::CpuHasIfma()) {
    state.SkipWithError("this processor lacks AVX-512 IFMA");
    return;
  }
  bench::Operands o(state.range(0), 64);
  mpz_t n, d, disc;
  mpz_inits(n, d, disc, nullptr);
  mpz_nextprime(n, o.m);
  // Writes n + 1 as d * 2^s with d odd, the form the chain takes: n = 23 would give 24 = 3 * 2^3.
  mpz_add_ui(d, n, 1);
  const mp_bitcnt_t s = mpz_scan1(d, 0);
  mpz_tdiv_q_2exp(d, d, s);
  long q = 0;
  // Every D tried is 1 mod 4, so the division by 4 is exact: D = 5 gives Q = -1, D = -7 gives 2.
  // The loop has no bound of its own; it ends because n is prime and so not a square.
  for (long p = 5;; p = p > 0 ? -p - 2 : -p + 2) {  // D = 5, -7, 9, -11, ...: (D / n) = -1
    mpz_set_si(disc, p);
    if (mpz_jacobi(disc, n) == -1) {
      q = (1 - p) / 4;
      break;
    }
  }
  // The order fixes the indexes used below: cpu[0] is GMP, cpu[1] IFMA and cpu[2] the transform.
  const mpug::PowerMethod methods[3] = {mpug::PowerMethod::kGmp, mpug::PowerMethod::kIfma,
                                        mpug::PowerMethod::kTransform};
  double cpu[3] = {0, 0, 0};
  for (auto _ : state) {
    for (int w = 0; w < 3; ++w) {
      mpug::PowerRun run;
      run.method = methods[w];
      run.mont52 = &mpug::IfmaKernel();
      run.kernels = &mpug::Avx2Kernels();
      const double t = ThreadCpuSeconds();
      // A prime passes the strong Lucas test, and with no stop flag nothing can cut the chain
      // short, so false means wrong arithmetic in that form.
      if (!mpug::StrongLucasChain(n, q, d, s, nullptr, run)) state.SkipWithError("a prime failed");
      cpu[w] += ThreadCpuSeconds() - t;
    }
    state.SetIterationTime(cpu[1]);
  }
  // Milliseconds for one whole test: 0.006 s summed over 3 iterations gives 2.
  const double per = 1e3 / double(state.iterations());
  state.counters["gmp_ms"] = cpu[0] * per;
  state.counters["ifma_ms"] = cpu[1] * per;
  state.counters["transform_ms"] = cpu[2] * per;
  state.counters["ifma_vs_gmp"] = cpu[1] / cpu[0];
  state.counters["ifma_vs_transform"] = cpu[1] / cpu[2];
  state.SetLabel(std::string("auto takes ") +
                 (mpug::LucasMethodForBits(mpz_sizeinbase(n, 2)) == mpug::PowerMethod::kIfma
                      ? "ifma"
                      : mpug::LucasMethodForBits(mpz_sizeinbase(n, 2)) == mpug::PowerMethod::kTransform
                            ? "transform"
                            : "gmp"));
  mpz_clears(n, d, disc, nullptr);
}

BENCHMARK(BM_LucasIfmaAgainstGmpAndTransform)
    ->ArgName("digits")
    ->Arg(150)->Arg(200)->Arg(250)->Arg(300)->Arg(1000)->Arg(1300)->Arg(1400)->Arg(1500)
    ->Arg(1800)->Arg(2000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
