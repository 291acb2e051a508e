// The passes an operation makes over the text of the number in memory on the GUI thread, between two
// drains, for the longest number the calculator accepts (78,000,000 digits): the window does not
// repaint while they run.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/operand_check.h"
#include "calc/operation_codes.h"
#include "calc/operation_compute.h"
#include "core/program_constants.h"

namespace {

std::string LongestNumber() {
  std::string text(static_cast<size_t>(core::kMaxResultDigits), '0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('1' + i % 9);
  return text;
}

// The validity test and the canonical length, made before every operation, M, M+ and M-.
void BM_NumberTextChecks(benchmark::State& state) {
  const std::string number = LongestNumber();
  for (auto _ : state) {
    benchmark::DoNotOptimize(calc::NumberTextProblem(number));
    benchmark::DoNotOptimize(calc::CanonicalLength(number));
  }
}
BENCHMARK(BM_NumberTextChecks)->Unit(benchmark::kMillisecond);

// The undo copy each operation takes.
void BM_UndoCopy(benchmark::State& state) {
  const std::string number = LongestNumber();
  for (auto _ : state) {
    std::string copy = number;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_UndoCopy)->Unit(benchmark::kMillisecond);

// Reverse, the longest of the operations on the text.
void BM_Reverse(benchmark::State& state) {
  std::string number = LongestNumber();
  for (auto _ : state) {
    calc::ComputeText(calc::kReverse, number, "");
    benchmark::DoNotOptimize(number.data());
  }
}
BENCHMARK(BM_Reverse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
