// SAVE's text and LOAD's check of a parameters file holding a number in memory and a calculator
// memory of N digits each and 500 result lines; bytes per second are those of the file.
#include <benchmark/benchmark.h>

#include <string>

#include "files/parameters_file.h"

namespace {

files::ParametersRecord MakeRecord(int64_t digits) {
  files::ParametersRecord r;
  r.number.assign(static_cast<size_t>(digits), '7');
  r.memory.assign(static_cast<size_t>(digits) + 1, '3');
  r.memory[0] = '-';
  r.settings[1] = "10000";
  r.fields = {"1111", "", "", "", "1", "1111", ""};
  r.history.assign(500, std::string(120, '-'));
  return r;
}

void BM_FormatParameters(benchmark::State& state) {
  const files::ParametersRecord r = MakeRecord(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = files::FormatParameters(r);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ParseParameters(benchmark::State& state) {
  const std::string text = files::FormatParameters(MakeRecord(state.range(0)));
  for (auto _ : state) {
    const files::ParametersParse parse = files::ParseParameters(text);
    if (!parse.ok) state.SkipWithError(parse.problem.c_str());
    benchmark::DoNotOptimize(parse.record.number.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_FormatParameters)->Arg(1'000'000)->Arg(78'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseParameters)->Arg(1'000'000)->Arg(78'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
