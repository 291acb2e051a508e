// The operand check of 10,000 characters on the real window: cleaning and the digit test while the
// window's events are drained on a time budget, against draining before every character.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_guard.h"
#include "app/startup.h"
#include "calc/operand_check.h"

namespace {

std::string Operand() {
  std::string text;
  for (int i = 0; i < 10'000; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

void BM_OperandCheckOnABudget(benchmark::State& state) {
  const std::string typed = Operand();
  long long drains = 0;
  for (auto _ : state) {
    std::string text = typed;
    const long long before = cmd::DrainCount();
    const calc::OperandVerdict v = calc::CheckOperand(text, cmd::DrainEvents);
    drains += cmd::DrainCount() - before;
    if (!v.ok()) state.SkipWithError("the operand was refused");
  }
  state.counters["drains"] = static_cast<double>(drains) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OperandCheckOnABudget)->Unit(benchmark::kMillisecond);

// The reference: one drain before each character.
void BM_OperandCheckDrainingEachCharacter(benchmark::State& state) {
  const std::string typed = Operand();
  for (auto _ : state) {
    std::string text = typed;
    calc::CleanOperand(text);
    for (char c : text) {
      cmd::DrainEvents();
      benchmark::DoNotOptimize(c >= '0' && c <= '9');
    }
  }
}
BENCHMARK(BM_OperandCheckDrainingEachCharacter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (!startup::Run(QZ_BUILD_DIR)) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  startup::ShutDown();
  return 0;
}
