// The exponentiation engine's methods against mpz_powm(2, e, m) on the same modulus in the same
// iteration, per exponent bit on one thread: the figures behind the crossovers in power_engine.h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "engine/bench_operands.h"
#include "engine/lucas_chain.h"
#include "engine/mont52.h"
#include "engine/processor_set.h"
#include "engine/power_engine.h"
#include "engine/team_trial.h"

namespace {

using bench::Operands;
using bench::ThreadCpuSeconds;

// The exponent's length per size: long enough that the modulus' set-up (an extended gcd and N's
// transforms, tens of milliseconds at 100,000 digits) is a few per cent of the transform's time,
// as in a real base-2 test, whose exponent is as long as the modulus.
unsigned long ExponentBits(long digits) {
  return digits >= 20000 ? 2000 : digits >= 10000 ? 1500 : 3000;
}

// One iteration: mpz_powm, then each method of the engine, then the transform's set-up alone;
// counters in µs per exponent bit, the set-up in ms per modulus, and the transform's steady
// state (its time less the set-up's) per bit.
void BM_PowerOfTwoVersusPowm(benchmark::State& state) {
  const long digits = state.range(0);
  const unsigned long bits = ExponentBits(digits);
  Operands o(digits, bits);
  struct Way {
    const char* name;
    mpug::PowerMethod method;
    double cpu = 0;
  } ways[] = {{"auto", mpug::PowerMethod::kAuto},
              {"gmp", mpug::PowerMethod::kGmp},
              {"transform", mpug::PowerMethod::kTransform},
              {"ifma", mpug::PowerMethod::kIfma}};
  const bool ifma = mpug::Mont52Worthwhile(mpz_sizeinbase(o.m, 2));
  // Without a stop the engine's GMP form is mpz_powm itself: from 10,000 digits, where it takes
  // seconds, it is not run twice.
  auto runs = [&](const Way& w) {
    return !(w.method == mpug::PowerMethod::kIfma && !ifma) &&
           !(w.method == mpug::PowerMethod::kGmp && digits >= 10000);
  };
  double powm = 0, setup = 0;
  mpz_t want;
  mpz_init(want);
  for (auto _ : state) {
    double t = ThreadCpuSeconds();
    mpz_powm(want, o.two, o.e, o.m);
    powm += ThreadCpuSeconds() - t;
    for (Way& w : ways) {
      if (!runs(w)) continue;
      mpug::PowerRun run;
      run.method = w.method;
      t = ThreadCpuSeconds();
      mpug::PowerOfTwoMod(o.r, o.e, o.m, nullptr, run);
      w.cpu += ThreadCpuSeconds() - t;
      if (mpz_cmp(o.r, want) != 0) state.SkipWithError("a residue differs from mpz_powm's");
    }
    t = ThreadCpuSeconds();
    { mpug::TransformModulus form(o.m); }
    setup += ThreadCpuSeconds() - t;
    state.SetIterationTime(ways[0].cpu);
  }
  mpz_clear(want);
  const double iterations = double(state.iterations());
  const double per = 1e6 / iterations / double(bits);
  state.counters["exponent_bits"] = double(bits);
  state.counters["powm_us_per_bit"] = powm * per;
  for (const Way& w : ways) {
    if (!runs(w)) continue;
    state.counters[std::string(w.name) + "_us_per_bit"] = w.cpu * per;
    state.counters[std::string(w.name) + "_vs_powm"] = w.cpu / powm;
  }
  const double steady = ways[2].cpu - setup;
  state.counters["setup_ms"] = setup * 1e3 / iterations;
  state.counters["transform_steady_us_per_bit"] = steady * per;
  state.counters["transform_steady_vs_powm"] = steady / powm;
}

BENCHMARK(BM_PowerOfTwoVersusPowm)
    ->ArgName("digits")
    ->Arg(1000)->Arg(1250)->Arg(1350)->Arg(1400)->Arg(1500)->Arg(2000)->Arg(2500)->Arg(3000)
    ->Arg(4000)->Arg(5000)->Arg(7000)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One number, every start-up processor against one thread, taking turns on the same modulus;
// wall time, since the team's work is spread over threads. The exponent is long enough that the
// modulus' set-up (the same for both) is a small part of the time.
void BM_TransformTeamVersusOneThread(benchmark::State& state) {
  constexpr unsigned long kBits = 1000;
  Operands o(state.range(0), kBits);
  double one = 0, all = 0;
  uint64_t redos = 0;
  for (auto _ : state) {
    for (int threads : {1, 0}) {
      mpug::TransformStats stats;
      mpug::PowerRun run;
      run.method = mpug::PowerMethod::kTransform;
      run.threads = threads;
      run.team_min_bits = 0;  // the team at every size measured, below kTeamMinBits too
      run.stats = &stats;
      const auto t0 = std::chrono::steady_clock::now();
      mpug::PowerOfTwoMod(o.r, o.e, o.m, nullptr, run);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      (threads == 1 ? one : all) += s;
      redos += stats.redos;
    }
    state.SetIterationTime(all);
  }
  state.counters["team_size"] = double(mpug::TeamSize(0));
  state.counters["one_thread_us_per_bit"] = one * 1e6 / double(state.iterations()) / kBits;
  state.counters["team_us_per_bit"] = all * 1e6 / double(state.iterations()) / kBits;
  state.counters["speedup"] = one / all;
  state.counters["redos"] = double(redos);
}
BENCHMARK(BM_TransformTeamVersusOneThread)->ArgName("digits")->Arg(50000)
    ->Arg(100000)->Arg(200000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Bursts of squarings of one start value on one modulus, one thread: the counters take the
// fastest burst.
void BM_Squaring(benchmark::State& state) {
  const long digits = state.range(0);
  const int squarings = digits >= 50000 ? 20 : digits >= 5000 ? 60 : 400;
  Operands o(digits, 300);
  mpug::TransformModulus form(o.m);
  mpug::TransformResidue start, x;
  form.Enter(start, o.e);
  mpz_t want;
  mpz_init(want);
  // The residue of `squarings` squarings of e, from GMP.
  mpz_set_ui(want, 2);
  mpz_pow_ui(want, want, unsigned(squarings));
  mpz_powm(want, o.e, want, o.m);
  double best = 1e300;
  for (auto _ : state) {
    for (int burst = 0; burst < 3; ++burst) {
      x = start;
      const double t = ThreadCpuSeconds();
      for (int i = 0; i < squarings; ++i) form.Square(x, false);
      best = std::min(best, ThreadCpuSeconds() - t);
      form.Leave(o.r, x);
      if (mpz_cmp(o.r, want) != 0) state.SkipWithError("a residue differs from GMP's");
    }
    state.SetIterationTime(best);
  }
  state.counters["length"] = double(form.Length());
  state.counters["us_per_squaring"] = best * 1e6 / squarings;
  state.counters["redos"] = double(form.Stats().redos);
  mpz_clear(want);
}
BENCHMARK(BM_Squaring)
    ->ArgName("digits")->Arg(1000)->Arg(1500)->Arg(2000)->Arg(7000)->Arg(20000)->Arg(50000)
    ->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Bursts of kTeamBurst squarings of one start value, `ways` ways in turn: 0 by `alone`, the others
// by `shared` after prepare(way); best[way] the fastest burst of each (wall time, since the
// team's work is spread over threads), every team way's result checked against one thread's.
// With `warm`, each burst's first squaring is not timed.
constexpr int kTeamBurst = 16;
void TeamBursts(benchmark::State& state, Operands& o, mpug::TransformModulus& alone,
                mpug::TransformModulus& shared, int ways, int bursts, bool warm,
                const std::function<void(int way)>& prepare, double* best) {
  mpug::TransformResidue start, x;
  alone.Enter(start, o.e);
  mpz_t other;
  mpz_init(other);
  std::fill(best, best + ways, 1e300);
  for (auto _ : state) {
    for (int burst = 0; burst < bursts; ++burst)
      for (int way = 0; way < ways; ++way) {
        mpug::TransformModulus& form = way == 0 ? alone : shared;
        prepare(way);
        x = start;
        if (warm) form.Square(x, false);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kTeamBurst; ++i) form.Square(x, false);
        best[way] = std::min(
            best[way], std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        form.Leave(way == 0 ? o.r : other, x);
        if (way != 0 && mpz_cmp(o.r, other) != 0) state.SkipWithError("the team's result differs");
      }
    state.SetIterationTime(best[ways - 1]);
  }
  mpz_clear(other);
}

// One thread, then the whole team, taking turns in bursts of squarings on one modulus (wall
// time, the fastest burst of each).
void BM_TeamSquaringVersusOneThread(benchmark::State& state) {
  Operands o(state.range(0), 300);
  mpug::TransformModulus alone(o.m), shared(o.m);
  mpug::TransformTeam team(mpug::TeamSize(0));
  shared.SetTeam(&team);
  double best[2];
  TeamBursts(state, o, alone, shared, 2, 5, false, [](int) {}, best);
  state.counters["team_size"] = double(team.Size());
  state.counters["one_thread_us"] = best[0] * 1e6 / kTeamBurst;
  state.counters["team_us"] = best[1] * 1e6 / kTeamBurst;
  state.counters["speedup"] = best[0] / best[1];
  state.counters["redos"] = double(shared.Stats().redos);
}
BENCHMARK(BM_TeamSquaringVersusOneThread)->ArgName("digits")->Arg(20000)->Arg(30000)
    ->Arg(50000)->Arg(70000)->Arg(100000)->Arg(200000)
    ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One thread, the whole team, and the members among which the length's parts share out evenly
// (TeamTrial::EvenMembers: 9 of 10 for ninths), taking turns in bursts of squarings on one
// modulus (wall time, the fastest burst of each).
void BM_TeamEvenMembersVersusAll(benchmark::State& state) {
  Operands o(state.range(0), 300);
  mpug::TransformModulus alone(o.m), shared(o.m);
  mpug::TransformTeam team(mpug::TeamSize(0));
  const int even = mpug::TeamTrial::EvenMembers(shared.Length(), team.Size());
  if (even == 0) {
    state.SkipWithError("the length's parts share out evenly among no smaller team");
    return;
  }
  shared.SetTeam(&team);
  double best[3];
  // A changed cut: the first squaring after it moves the arrays' parts, so it is not timed.
  TeamBursts(state, o, alone, shared, 3, 7, true,
             [&](int way) { team.SetMembers(way == 1 ? team.Size() : even); }, best);
  state.counters["length"] = double(shared.Length());
  state.counters["team_size"] = double(team.Size());
  state.counters["even_members"] = double(even);
  state.counters["one_thread_us"] = best[0] * 1e6 / kTeamBurst;
  state.counters["all_us"] = best[1] * 1e6 / kTeamBurst;
  state.counters["even_us"] = best[2] * 1e6 / kTeamBurst;
  state.counters["even_vs_all"] = best[2] / best[1];
  state.counters["redos"] = double(shared.Stats().redos);
}
BENCHMARK(BM_TeamEvenMembersVersusAll)->ArgName("digits")->Arg(50000)->Arg(100000)->Arg(200000)
    ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The strong Lucas chain (over a d of the exponent's length, s = 1) in GMP's form and in the
// transform's, against mpz_powm(2, e, m) and the transform's 2^e mod m on the same modulus, one
// thread: per exponent bit, and the chain's cost in base-2 steps.
void BM_LucasChainVersusPowm(benchmark::State& state) {
  const long digits = state.range(0);
  const unsigned long bits = digits >= 10000 ? 600 : 2000;
  Operands o(digits, bits);
  mpz_setbit(o.e, 0);  // d is odd
  double powm = 0, square = 0, lucas[2] = {0, 0};
  bool verdict[2] = {false, false};
  for (auto _ : state) {
    double t = ThreadCpuSeconds();
    mpz_powm(o.r, o.two, o.e, o.m);
    powm += ThreadCpuSeconds() - t;
    mpug::PowerRun run;
    run.method = mpug::PowerMethod::kTransform;
    t = ThreadCpuSeconds();
    mpug::PowerOfTwoMod(o.r, o.e, o.m, nullptr, run);
    square += ThreadCpuSeconds() - t;
    for (int k = 0; k < 2; ++k) {
      run.method = k ? mpug::PowerMethod::kTransform : mpug::PowerMethod::kGmp;
      t = ThreadCpuSeconds();
      verdict[k] = mpug::StrongLucasChain(o.m, 2, o.e, 1, nullptr, run);
      lucas[k] += ThreadCpuSeconds() - t;
    }
    if (verdict[0] != verdict[1]) state.SkipWithError("the two chains' verdicts differ");
    state.SetIterationTime(lucas[1]);
  }
  const double per = 1e6 / double(state.iterations()) / double(bits);
  state.counters["powm_us_per_bit"] = powm * per;
  state.counters["gmp_lucas_us_per_bit"] = lucas[0] * per;
  state.counters["transform_lucas_us_per_bit"] = lucas[1] * per;
  state.counters["transform_lucas_vs_gmp_lucas"] = lucas[1] / lucas[0];
  state.counters["transform_lucas_vs_powm"] = lucas[1] / powm;
  state.counters["transform_lucas_in_base2_steps"] = lucas[1] / square;
}
BENCHMARK(BM_LucasChainVersusPowm)->ArgName("digits")->Arg(500)->Arg(1000)->Arg(1500)->Arg(2000)
    ->Arg(2500)->Arg(3000)->Arg(5000)->Arg(7000)->Arg(20000)
    ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
