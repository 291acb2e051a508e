// The prover against PARI/GP's primecert, both on the first prime above 10^(d-1): PARI/GP on one
// processor (nbthreads = 1), ours on that one processor and then on every start-up processor, one
// after the other in the same run. The counters give the seconds and the ratios to PARI/GP's; the
// load average at the start is recorded, since the all-processor figure moves with other work.
// 2,000 digits is ours alone (PARI/GP takes over 20 minutes there): BM_ProveOnly.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "prove/prover.h"

namespace {

std::string PrimeText(int digits, prove::Num& n) {
  mpz_ui_pow_ui(n, 10, static_cast<unsigned long>(digits - 1));
  mpz_nextprime(n, n);
  return n.Text();
}

// The calling thread held to one processor while it lives (and the gp it starts): the one
// QZ_ONE_CPU names, else the first of its set.
struct OneProcessor {
  cpu_set_t before;
  OneProcessor() {
    sched_getaffinity(0, sizeof before, &before);
    int chosen = -1;
    if (const char* named = getenv("QZ_ONE_CPU")) chosen = atoi(named);
    for (int cpu = 0; cpu < CPU_SETSIZE && chosen < 0; ++cpu)
      if (CPU_ISSET(cpu, &before)) chosen = cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof before, &before); }
};

double OursSeconds(const prove::Num& n, int threads) {
  const auto start = std::chrono::steady_clock::now();
  const prove::ProveOutcome outcome = prove::Prove(n, threads, nullptr, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome.verdict == prove::ProveVerdict::kProven ? seconds : -1;
}

// primecert's own time in gp (read from getabstime), -1 when gp is missing or fails.
double PariSeconds(const std::string& number) {
  const std::string script = "/tmp/qz_prove_bench_" + std::to_string(getpid()) + ".gp";
  std::ofstream(script) << "default(nbthreads, 1);\nN = " << number
                        << ";\nt = getabstime(); c = primecert(N); t = getabstime() - t;\n"
                           "print(t, \" \", primecertisvalid(c));\nquit\n";
  std::FILE* pipe = popen(("gp -q -f -s 400000000 < " + script + " 2>/dev/null").c_str(), "r");
  long ms = -1, valid = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%ld %ld", &ms, &valid) != 2) ms = -1;
    pclose(pipe);
  }
  std::remove(script.c_str());
  return ms >= 0 && valid == 1 ? static_cast<double>(ms) / 1000.0 : -1;
}

void BM_ProveAgainstPari(benchmark::State& state) {
  prove::Num n;
  const std::string number = PrimeText(static_cast<int>(state.range(0)), n);
  double load[1] = {0};
  getloadavg(load, 1);
  for (auto _ : state) {
    double pari, one;
    {
      OneProcessor pinned;
      pari = PariSeconds(number);
      one = OursSeconds(n, 1);
    }
    const double all = OursSeconds(n, 0);
    if (pari <= 0 || one <= 0 || all <= 0) {
      state.SkipWithError("a proof failed or gp (pari-gp) is missing");
      break;
    }
    state.SetIterationTime(one);
    state.counters["pari_one_s"] = pari;
    state.counters["ours_one_s"] = one;
    state.counters["ours_all_s"] = all;
    state.counters["one_vs_pari"] = one / pari;
    state.counters["all_vs_pari_one"] = all / pari;
  }
  state.counters["load_avg"] = load[0];
}
BENCHMARK(BM_ProveAgainstPari)->Arg(300)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ProveOnly(benchmark::State& state) {
  prove::Num n;
  PrimeText(static_cast<int>(state.range(0)), n);
  double load[1] = {0};
  getloadavg(load, 1);
  for (auto _ : state) {
    double one;
    {
      OneProcessor pinned;
      one = OursSeconds(n, 1);
    }
    const double all = OursSeconds(n, 0);
    state.SetIterationTime(one);
    state.counters["ours_one_s"] = one;
    state.counters["ours_all_s"] = all;
  }
  state.counters["load_avg"] = load[0];
}
BENCHMARK(BM_ProveOnly)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
