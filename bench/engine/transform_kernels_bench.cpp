// The sets of the transform's loops against each other, taking turns in one run: the hand-written
// avx2 transforms against the compiler-vectorised avx2 loops (a forward + inverse pair, and
// forward + square + inverse, the fused cycle, over the power-of-two parts of the long transform),
// and 2^e mod m through the transform with every set this processor runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/bench_operands.h"
#include "engine/cpu_features.h"
#include "engine/power_engine.h"
#include "engine/transform_modulus.h"

namespace {

using bench::ThreadCpuSeconds;

// The sets this processor runs, the portable one first.
std::vector<const mpug::TransformKernels*> RunnableSets() {
  std::vector<const mpug::TransformKernels*> sets{&mpug::PortableKernels()};
#if MPUG_X86
  if (mpug::CpuHasAvx2Fma()) {
    sets.push_back(&mpug::Avx2LoopKernels());
    sets.push_back(&mpug::Avx2Kernels());
  }
#endif
  return sets;
}

// A set's name as a counter's: letters, digits and underscores.
std::string CounterName(const char* name) {
  std::string s(name);
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

#if MPUG_X86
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
#endif

void BM_TransformKernelVersusLoops(benchmark::State& state) {
#if MPUG_X86
  if (!mpug::CpuHasAvx2Fma()) {
    state.SkipWithError("this processor has no avx2");
    return;
  }
  const size_t n = LongLength(long(state.range(0)));
  const size_t parts = mpug::TransformPlan::Parts(n), m = n / parts;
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
      k.core.forward(re.data() + p * m, im.data() + p * m, m, tw_re.data(), tw_im.data());
      k.core.inverse(re.data() + p * m, im.data() + p * m, m, tw_re.data(), tw_im.data());
    }
  };
  auto squared = [&](const mpug::TransformKernels& k) {
    for (size_t p = 0; p < parts; ++p) {
      double* r = re.data() + p * m;
      double* i = im.data() + p * m;
      if (k.fused.cycle) {
        k.fused.cycle(r, i, m, tw_re.data(), tw_im.data(), nullptr, nullptr, scale);
      } else {
        k.core.forward(r, i, m, tw_re.data(), tw_im.data());
        k.core.square(r, i, m, scale);
        k.core.inverse(r, i, m, tw_re.data(), tw_im.data());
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
  state.SetLabel(std::string(loops.name) + " vs " + fast.name);
#else
  state.SkipWithError("this build has no x86 kernels");
#endif
}
BENCHMARK(BM_TransformKernelVersusLoops)
    ->ArgName("digits")->Arg(2000)->Arg(20000)->Arg(100000)
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 2^e mod m through the transform with each set of loops this processor runs, taking turns on
// one modulus in every iteration, one thread: µs per exponent bit of each set, its ratio to the
// set BestKernels() picks, and in the label the names of the sets that gave the results (as the
// engine reports them) and of the one BestKernels() picks.
void BM_KernelSetsPowerOfTwo(benchmark::State& state) {
  constexpr unsigned long kBits = 2000;
  bench::Operands o(long(state.range(0)), kBits);
  mpz_t want;
  mpz_init(want);
  mpz_powm(want, o.two, o.e, o.m);
  struct Set {
    const mpug::TransformKernels* kernels;
    double cpu = 0;
    const char* ran = "none";
  };
  std::vector<Set> sets;
  for (const mpug::TransformKernels* k : RunnableSets()) sets.push_back({k});
  size_t turn = 0;
  for (auto _ : state) {
    double spent = 0;
    // Each iteration starts with the next set, so none is always first after the others.
    for (size_t i = 0; i < sets.size(); ++i) {
      Set& set = sets[(turn + i) % sets.size()];
      mpug::PowerRun run;
      run.method = mpug::PowerMethod::kTransform;
      run.kernels = set.kernels;
      run.ran = &set.ran;
      mpug::TransformStats stats;
      run.stats = &stats;
      const double t0 = ThreadCpuSeconds();
      mpug::PowerOfTwoMod(o.r, o.e, o.m, nullptr, run);
      const double t = ThreadCpuSeconds() - t0;
      set.cpu += t;
      spent += t;
      if (mpz_cmp(o.r, want) != 0 || stats.redos != 0)
        state.SkipWithError("a set's residue differs from mpz_powm's or was redone");
    }
    ++turn;
    state.SetIterationTime(spent);
  }
  const double per = 1e6 / double(state.iterations()) / double(kBits);
  double best = 0;
  for (const Set& set : sets)
    if (set.kernels == &mpug::BestKernels()) best = set.cpu;
  std::string label = "ran:";
  for (const Set& set : sets) {
    const std::string name = CounterName(set.kernels->name);
    state.counters[name + "_us_per_bit"] = set.cpu * per;
    if (best > 0) state.counters[name + "_vs_best"] = set.cpu / best;
    label += std::string(" ") + set.ran;
  }
  state.SetLabel(label + "; best: " + mpug::BestKernels().name);
  mpz_clear(want);
}
BENCHMARK(BM_KernelSetsPowerOfTwo)
    ->ArgName("digits")->Arg(1000)->Arg(2000)->Arg(4000)->Arg(7000)->Arg(20000)->Arg(100000)
    ->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
