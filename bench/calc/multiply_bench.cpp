// Multiply of two 1,000,000-digit numbers: the calculator's own path (the number checks, the
// conversions and the product on the worker, the result text) against the bare library steps
// (two conversions from text, the product, one conversion to text), alternated in each iteration.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "calc/operand_check.h"
#include "calc/operation_checks.h"
#include "calc/operation_codes.h"
#include "calc/operation_compute.h"
#include "engine/runners.h"

namespace {

// Limit on the command path's total time divided by the bare steps' total; the error text in the
// benchmark repeats the figure, so change both together.
constexpr double kMaxRatio = 1.3;

// Repeatable digits from a linear congruential generator that wraps modulo 2^32; n must be at
// least 1, since the first digit is overwritten.
std::string Digits(size_t n, unsigned seed) {
  std::string s(n, '0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat with short periods, so the digit comes from bit 16
    // upwards.
    c = static_cast<char>('0' + (x >> 16) % 10);
  }
  // No leading zero, and a fixed product length: 7 x 7 = 49, so two n-digit operands give exactly
  // 2n digits, here 2,000,000.
  s[0] = '7';
  return s;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

size_t BareSteps(const std::string& a, const std::string& b) {
  mpz_t x, y;
  mpz_init(x);
  mpz_init(y);
  mpz_set_str(x, a.c_str(), 10);
  mpz_set_str(y, b.c_str(), 10);
  mpz_mul(x, x, y);
  char* text = mpz_get_str(nullptr, 10, x);
  const size_t length = std::strlen(text);
  // GMP allocated the text, so it goes back through GMP's own free function, with the block's size
  // including the terminating zero.
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, length + 1);
  mpz_clear(x);
  mpz_clear(y);
  return length;
}

size_t CommandPath(const std::string& a, const std::string& b) {
  const BigInt memory;
  DigitString undoCopy = a;
  benchmark::DoNotOptimize(calc::NumberTextProblem(a));
  auto working = std::make_unique<calc::WorkingNumbers>();
  calc::LoadWorkingNumbers(*working, a, b);
  // The check must precede the computation, which takes its n and estimated values.
  const calc::CheckResult check = calc::CheckOperation(
      {calc::kMultiply, a, b, &working->OperandNumber, &working->Accumulator, true});
  calc::ComputeNumeric(calc::kMultiply, *working, check.n, memory, check.estimated);
  const DigitString result = engine::RunToDigits(working->Accumulator);
  benchmark::DoNotOptimize(undoCopy.data());
  return result.size();
}

void BM_MultiplyMillionDigits(benchmark::State& state) {
  const std::string a = Digits(1'000'000, 1), b = Digits(1'000'000, 2);
  double bare = 0, command = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const size_t n1 = BareSteps(a, b);
    bare += Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    const size_t n2 = CommandPath(a, b);
    // The clock is read after the call returns, so freeing the working numbers and strings counts
    // too.
    command += Seconds(t0);
    if (n1 != n2) state.SkipWithError("the two paths disagree on the product's length");
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1000 * bare / iterations;
  state.counters["command_ms"] = 1000 * command / iterations;
  // Both totals cover the same iterations, so the count cancels: 1.08 s against 0.80 s gives 1.35,
  // which fails.
  state.counters["ratio"] = command / bare;
  if (command / bare > kMaxRatio) state.SkipWithError("the command's path costs more than 1.3 x the bare steps");
}
BENCHMARK(BM_MultiplyMillionDigits)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
