// Fact's factoring of 30-digit semiprimes of two 15-digit primes, the hardest numbers the default
// "Digits factorization" limit lets through, and of 40 and 50 digits (the largest limit); each
// number is its own case, as the search's time varies with it.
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

// Two 20-digit primes; two 25-digit primes.
const char* const kLongSemiprimes[][3] = {
    {"1010849101539582834910061211097993586177", "22007621696699967331", "45931773795037525067"},
    {"54873071185064051542280770809341544255469207350497", "6413784867622699259602363",
     "8555489826618245123891219"},
};

void FactorLongSemiprime(benchmark::State& state) {
  const auto& c = kLongSemiprimes[state.range(0)];
  BigInt x;
  BigIntFromDigits(x, c[0]);
  const std::string expected = std::string(c[1]) + " " + c[2];
  const std::atomic<bool> stop{false};
  for (auto _ : state) {
    if (calc::FactorLine(calc::FactorizeSmall(x, stop)) != expected) state.SkipWithError("wrong factors");
  }
  state.SetLabel(c[0]);
}

BENCHMARK(FactorLongSemiprime)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
