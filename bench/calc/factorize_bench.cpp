// Fact's factoring of 30-digit semiprimes of two 15-digit primes, the hardest numbers the default
// "Digits factorization" limit lets through; each pair is its own case, as rho's time varies with it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "calc/factorize_small.h"
#include "engine/bigint.h"

namespace {

// The 15-digit primes start at the next prime after these.
const char* const kPrimeStarts[][2] = {
    {"800000000000000", "900000000000000"},
    {"314159265358979", "999999999999000"},
    {"577215664901532", "618033988749894"},
    {"999999999999900", "999999999999000"},
};

void NextPrime(BigInt& p, const char* from) {
  BigIntFromDigits(p, from);
  mpz_nextprime(p.get(), p.get());
}

void FactorSemiprime(benchmark::State& state) {
  const auto& starts = kPrimeStarts[state.range(0)];
  BigInt p, q, x;
  NextPrime(p, starts[0]);
  NextPrime(q, starts[1]);
  mpz_mul(x.get(), p.get(), q.get());
  const std::string expected = mpz_cmp(p.get(), q.get()) < 0 ? BigIntToDigits(p) + " " + BigIntToDigits(q)
                                                             : BigIntToDigits(q) + " " + BigIntToDigits(p);
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    const calc::Factorization f = calc::FactorizeSmall(x, stop);
    if (calc::FactorLine(f) != expected) state.SkipWithError("wrong factors");
  }
  state.SetLabel(BigIntToDigits(x));
}

BENCHMARK(FactorSemiprime)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
