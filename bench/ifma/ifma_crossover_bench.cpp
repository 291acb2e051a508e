// Where the IFMA Montgomery form pays on a processor that has it: 2^e mod m per exponent bit on
// one thread against mpz_powm (its lower end) and against the transform with the hand-written
// AVX2 + FMA kernels (its upper end), the three taking turns on one modulus in every iteration.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "shared/mont52.h"
#include "shared/power_engine.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_IfmaAgainstPowmAndTransform(benchmark::State& state) {
  if (!mpug::CpuHasIfma()) {
    state.SkipWithError("this processor lacks AVX-512 IFMA");
    return;
  }
  const long digits = state.range(0);
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, 7000 + digits);
  mpz_t m, e, two, want, got, low;
  mpz_inits(m, e, two, want, got, low, nullptr);
  mpz_ui_pow_ui(m, 10, unsigned(digits - 1));
  mpz_urandomm(low, rs, m);
  mpz_mul_ui(m, m, 9);
  mpz_add(m, m, low);
  mpz_setbit(m, 0);
  const unsigned long bits = 4000;
  mpz_urandomb(e, rs, bits);
  mpz_setbit(e, bits - 1);
  mpz_set_ui(two, 2);
  const mpug::TransformKernels& avx2 = mpug::Avx2Kernels();
  double powm = 0, ifma = 0, transform = 0;
  for (auto _ : state) {
    double t = ThreadCpuSeconds();
    mpz_powm(want, two, e, m);
    powm += ThreadCpuSeconds() - t;
    mpug::PowerRun run;
    run.method = mpug::PowerMethod::kIfma;
    run.mont52 = &mpug::IfmaKernel();
    t = ThreadCpuSeconds();
    mpug::PowerOfTwoMod(got, e, m, nullptr, run);
    ifma += ThreadCpuSeconds() - t;
    if (mpz_cmp(got, want) != 0) state.SkipWithError("the IFMA residue differs from mpz_powm's");
    run.method = mpug::PowerMethod::kTransform;
    run.kernels = &avx2;
    t = ThreadCpuSeconds();
    mpug::PowerOfTwoMod(got, e, m, nullptr, run);
    transform += ThreadCpuSeconds() - t;
    if (mpz_cmp(got, want) != 0) state.SkipWithError("the transform residue differs from mpz_powm's");
    state.SetIterationTime(ifma);
  }
  const double per = 1e6 / double(state.iterations()) / double(bits);
  state.counters["powm_us_per_bit"] = powm * per;
  state.counters["ifma_us_per_bit"] = ifma * per;
  state.counters["transform_us_per_bit"] = transform * per;
  state.counters["ifma_vs_powm"] = ifma / powm;
  state.counters["ifma_vs_transform"] = ifma / transform;
  state.SetLabel(std::string("transform kernels: ") + avx2.name + ", auto takes " +
                 (mpug::PowerMethodForBits(mpz_sizeinbase(m, 2)) == mpug::PowerMethod::kIfma
                      ? "ifma"
                      : mpug::PowerMethodForBits(mpz_sizeinbase(m, 2)) == mpug::PowerMethod::kTransform
                            ? "transform"
                            : "gmp"));
  mpz_clears(m, e, two, want, got, low, nullptr);
  gmp_randclear(rs);
}

BENCHMARK(BM_IfmaAgainstPowmAndTransform)
    ->ArgName("digits")
    ->Arg(340)->Arg(400)->Arg(440)->Arg(480)->Arg(520)->Arg(560)->Arg(700)->Arg(1000)
    ->Arg(1500)->Arg(2000)->Arg(2100)->Arg(2200)->Arg(2300)->Arg(2400)->Arg(2500)->Arg(2600)
    ->Arg(2800)->Arg(3000)->Arg(4000)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
