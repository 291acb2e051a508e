// The hand-written avx2 transforms against the compiler-vectorised avx2 loops, alternated on the
// same data in one run: a forward + inverse pair, and forward + square + inverse (the fused cycle),
// over the power-of-two parts of the long transform of a modulus of 2,000 / 20,000 / 100,000 digits.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/transform_modulus.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The long transform's length for a modulus of this many digits.
size_t LongLength(long digits) {
  mpz_t m;
  mpz_init(m);
  mpz_ui_pow_ui(m, 10, unsigned(digits - 1));
  mpz_mul_ui(m, m, 7);
  mpz_add_ui(m, m, 1);
  const size_t length = mpug::TransformModulus(m).Length();
  mpz_clear(m);
  return length;
}

void BM_TransformKernelVersusLoops(benchmark::State& state) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    state.SkipWithError("this processor has no avx2");
    return;
  }
  const size_t n = LongLength(long(state.range(0)));
  const size_t parts = mpug::TransformModulus::Parts(n), m = n / parts;
  std::vector<double> tw_re(m), tw_im(m), re(n), im(n);
  for (size_t h = 1; h < m; h *= 2)
    for (size_t j = 0; j < h; ++j) {
      tw_re[h + j] = std::cos(-M_PI * double(j) / double(h));
      tw_im[h + j] = std::sin(-M_PI * double(j) / double(h));
    }
  const mpug::TransformKernels& loops = mpug::Avx2LoopKernels();
  const mpug::TransformKernels& fast = mpug::Avx2Kernels();
  const double scale = 1.0 / double(m);
  // Every repeat starts from the same values (a copy, counted alike for both ways), so nothing
  // grows out of range.
  std::vector<double> start_re(n), start_im(n);
  for (size_t j = 0; j < n; ++j) {
    start_re[j] = double(j % 7) - 3;
    start_im[j] = double(j % 5) - 2;
  }
  auto reset = [&] {
    std::copy(start_re.begin(), start_re.end(), re.begin());
    std::copy(start_im.begin(), start_im.end(), im.begin());
  };
  auto pair = [&](const mpug::TransformKernels& k) {
    for (size_t p = 0; p < parts; ++p) {
      k.forward(re.data() + p * m, im.data() + p * m, m, tw_re.data(), tw_im.data());
      k.inverse(re.data() + p * m, im.data() + p * m, m, tw_re.data(), tw_im.data());
    }
  };
  auto squared = [&](const mpug::TransformKernels& k) {
    for (size_t p = 0; p < parts; ++p) {
      double* r = re.data() + p * m;
      double* i = im.data() + p * m;
      if (k.cycle) {
        k.cycle(r, i, m, tw_re.data(), tw_im.data(), nullptr, nullptr, scale);
      } else {
        k.forward(r, i, m, tw_re.data(), tw_im.data());
        k.square(r, i, m, scale);
        k.inverse(r, i, m, tw_re.data(), tw_im.data());
      }
    }
  };
  // Bursts of repeats, alternating; the fastest burst of each counts.
  const int repeats = int(std::max<size_t>(1, 400000 / n));
  double best[4] = {1e9, 1e9, 1e9, 1e9};
  for (auto _ : state) {
    double spent = 0;
    for (int way = 0; way < 4; ++way) {
      const double t0 = ThreadCpuSeconds();
      for (int r = 0; r < repeats; ++r) {
        reset();
        if (way < 2)
          pair(way == 0 ? loops : fast);
        else
          squared(way == 2 ? loops : fast);
      }
      const double t = (ThreadCpuSeconds() - t0) / repeats;
      best[way] = std::min(best[way], t);
      spent += t;
    }
    benchmark::DoNotOptimize(re.data());
    state.SetIterationTime(spent);
  }
  state.counters["length"] = double(n);
  state.counters["loops_pair_us"] = best[0] * 1e6;
  state.counters["avx2_pair_us"] = best[1] * 1e6;
  state.counters["pair_vs_loops"] = best[1] / best[0];
  state.counters["loops_square_us"] = best[2] * 1e6;
  state.counters["avx2_cycle_us"] = best[3] * 1e6;
  state.counters["cycle_vs_loops"] = best[3] / best[2];
}
BENCHMARK(BM_TransformKernelVersusLoops)
    ->ArgName("digits")->Arg(2000)->Arg(20000)->Arg(100000)
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
