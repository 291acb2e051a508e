// Previous prime timings: the naive loop (odd numbers downward, GMP's test with 25 repetitions)
// against our library on one thread and on all cores, on seeded random inputs and one fixed input.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <thread>
#include <vector>

#include "mpug.h"

namespace {

constexpr int kRandomInputs = 20;
constexpr unsigned long kSeed = 20240917;
const char kPiBlock[] = "31415926535897932384626433832795028841971693993751";

// Owns one mpz_t for its lifetime. Copying is deleted because two owners of the same limbs would
// both clear them.
struct Number {
  mpz_t v;
  Number() { mpz_init(v); }
  ~Number() { mpz_clear(v); }
  Number(const Number&) = delete;
};

// The seed depends only on the digit count, so each way of searching gets the same list, which the
// comparison of answers in Run relies on. Adding lo to a value in [0, 9 * lo) gives exactly the
// digits asked for: with 3 digits, 0..899 becomes 100..999.
std::vector<std::string> RandomInputs(int digits) {
  gmp_randstate_t rs;
  gmp_randinit_mt(rs);
  gmp_randseed_ui(rs, kSeed + unsigned(digits));
  Number lo, span, x;
  mpz_ui_pow_ui(lo.v, 10, unsigned(digits - 1));
  mpz_mul_ui(span.v, lo.v, 9);
  std::vector<std::string> out;
  for (int i = 0; i < kRandomInputs; ++i) {
    mpz_urandomm(x.v, rs, span.v);
    mpz_add(x.v, x.v, lo.v);
    char* s = mpz_get_str(nullptr, 10, x.v);
    out.emplace_back(s);
    free(s);
  }
  gmp_randclear(rs);
  return out;
}

// Whole 50-digit blocks are appended and the excess cut off, so past 50 digits the text repeats
// the block instead of following pi.
std::vector<std::string> PiInput(int digits) {
  std::string s;
  while (int(s.size()) < digits) s += kPiBlock;
  s.resize(size_t(digits));
  return {s};
}

// The first step goes strictly below x, so x itself is not a possible answer: 24 starts at 23,
// while 23 starts at 21 and ends at 19. x must be above 3, as the walk over odd numbers never
// visits 2.
void NaivePrevPrime(mpz_ptr x) {
  if (mpz_even_p(x)) mpz_sub_ui(x, x, 1);
  else mpz_sub_ui(x, x, 2);
  while (mpz_probab_prime_p(x, 25) == 0) mpz_sub_ui(x, x, 2);
}

// The values index kWayNames and form the last part of g_mean's key, and Register casts 0..2 to
// them, so the order here and there must agree.
enum Way { kNaive, kOursOneThread, kOursAllCores };
const char* kWayNames[] = {"naive", "ours_1_thread", "ours_all_cores"};

// Mean seconds per input, by (input set, digits, way); filled as the benchmarks run.
std::map<std::tuple<std::string, int, int>, double> g_mean;
std::map<std::pair<std::string, int>, std::vector<std::string>> g_answers;

void Run(benchmark::State& state, const std::string& set, int digits, Way way) {
  const auto inputs = set == "random" ? RandomInputs(digits) : PiInput(digits);
  mpug_set_threads(way == kOursOneThread ? 1 : 0);
  _GMP_init();
  Number x;
  {
    // Builds the sieve primes this size needs, outside the timing.
    mpz_set_str(x.v, inputs[0].c_str(), 10);
    if (way != kNaive) _GMP_prev_prime(x.v);
  }
  std::vector<std::string> answers;
  // This clock covers the decimal conversions as well as the search, for each way alike.
  const auto t0 = std::chrono::steady_clock::now();
  int rounds = 0;
  for (auto _ : state) {
    ++rounds;
    answers.clear();
    for (const auto& s : inputs) {
      mpz_set_str(x.v, s.c_str(), 10);
      if (way == kNaive) NaivePrevPrime(x.v);
      else _GMP_prev_prime(x.v);
      char* a = mpz_get_str(nullptr, 10, x.v);
      answers.emplace_back(a);
      free(a);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // One round of 20 inputs in 5 s is stored as 0.25 s. The max keeps the division valid if no
  // round ran.
  g_mean[{set, digits, int(way)}] = seconds / std::max(rounds, 1) / double(inputs.size());
  const auto key = std::make_pair(set, digits);
  auto it = g_answers.find(key);
  // The first way to run for an input set and size leaves its answers as the reference for the
  // later ones.
  if (it == g_answers.end()) g_answers[key] = answers;
  else if (it->second != answers) state.SkipWithError("answers differ between ways");
  state.counters["inputs"] = double(inputs.size());
  state.counters["s_per_input"] =
      benchmark::Counter(double(inputs.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

void Summary() {
  const int cores = int(std::thread::hardware_concurrency());
  // The target stops growing at 10 cores: 8 cores ask for 4.8, 16 cores for 6.0.
  const double need = 0.6 * std::min(cores, 10);
  std::printf("\nPrevious prime, mean seconds per input (%d cores; targets: 1 thread <= 0.5 x naive, "
              "all cores >= %.1f x faster than 1 thread)\n",
              cores, need);
  std::printf("%-7s %6s %10s %10s %10s %12s %12s\n", "input", "digits", "naive", "1 thread",
              "all cores", "1thr/naive", "1thr/all");
  for (const char* set : {"random", "pi"})
    for (int digits : {1000, 2000}) {
      // A way that did not run reads as 0, which the row below takes as missing: no division by
      // it, and no row if all three are absent.
      auto get = [&](int w) {
        auto it = g_mean.find({set, digits, w});
        return it == g_mean.end() ? 0.0 : it->second;
      };
      const double n = get(kNaive), one = get(kOursOneThread), all = get(kOursAllCores);
      if (n == 0 && one == 0 && all == 0) continue;
      std::printf("%-7s %6d %10.4f %10.4f %10.4f %12.3f %12.2f\n", set, digits, n, one, all,
                  n > 0 ? one / n : 0.0, all > 0 ? one / all : 0.0);
    }
}

void Register() {
  for (const char* set : {"random", "pi"})
    for (int digits : {1000, 2000})
      for (int w = 0; w < 3; ++w) {
        const std::string name =
            std::string("prev_prime/") + set + "/" + std::to_string(digits) + "/" + kWayNames[w];
        benchmark::RegisterBenchmark(name.c_str(), [set, digits, w](benchmark::State& st) {
          Run(st, set, digits, Way(w));
        })->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
      }
}

// Registers the cases before main and prints the ratios after the runs.
struct Setup {
  Setup() { Register(); }
  // Statics of one file are destroyed in reverse order, so g_setup must stay defined below g_mean
  // for the map to be alive here.
  ~Setup() { Summary(); }
} g_setup;

}  // namespace

BENCHMARK_MAIN();
