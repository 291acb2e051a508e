// The results list with hundreds of thousands of lines: appending them, copying them all, and
// painting the visible part wherever the list is scrolled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/results_commands.h"
#include "app/control_registry.h"
#include "app/results_list.h"
#include "app/results_model.h"
#include "core/control_ids.h"
#include "platform/clipboard.h"

namespace {

// Lines of 1 to 130 characters, as reports write them: words, digits and separators.
std::vector<std::string> MakeLines(int64_t count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int64_t i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const size_t length = 1 + static_cast<size_t>(x % 130);
    std::string line = "Number >>> " + std::to_string(x);
    while (line.size() < length) line += line;
    line.resize(length);
    lines.push_back(std::move(line));
  }
  return lines;
}

// The list as the window shows it: its size and placement, registered as control 21.
results::ResultsView* View() {
  static results::ResultsView* view = [] {
    auto* v = new results::ResultsView(nullptr);
    v->resize(881, 259);
    v->show();
    ctl::Register(ctl::kResults, v);
    QApplication::processEvents();
    return v;
  }();
  return view;
}

void Fill(const std::vector<std::string>& lines) {
  results::Clear();
  results::SuspendRedraw();
  for (const std::string& line : lines) results::Append(line);
  results::ResumeRedraw();
  QApplication::processEvents();
}

void BM_Append200kLinesRedrawSuspended(benchmark::State& state) {
  View();
  const std::vector<std::string> lines = MakeLines(200'000);
  for (auto _ : state) {
    state.PauseTiming();
    results::Clear();
    QApplication::processEvents();
    state.ResumeTiming();
    // Appending, then the view's one relayout and repaint once redrawing resumes.
    results::SuspendRedraw();
    for (const std::string& line : lines) results::Append(line);
    results::ResumeRedraw();
    QApplication::processEvents();
  }
  benchmark::DoNotOptimize(results::Count());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_Append200kLinesRedrawSuspended)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAll200kLines(benchmark::State& state) {
  View();
  const std::vector<std::string> lines = MakeLines(200'000);
  Fill(lines);
  size_t bytes = 0;
  for (auto _ : state) {
    shell::CopyAllResults();
    state.PauseTiming();
    bytes = clip::Text().size();  // checked outside the timing: reading back converts again
    state.ResumeTiming();
  }
  size_t expected = 0;
  for (const std::string& line : lines) expected += line.size() + 2;
  if (bytes != expected) state.SkipWithError("the clipboard does not hold every line");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(expected));
}
BENCHMARK(BM_CopyAll200kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Painting the viewport of a 1,000,000-line list scrolled to line state.range(0).
void BM_PaintViewportAtLine(benchmark::State& state) {
  results::ResultsView* view = View();
  static const bool filled = [] {
    Fill(MakeLines(1'000'000));
    return true;
  }();
  benchmark::DoNotOptimize(filled);
  const QModelIndex at = results::Model().index(static_cast<int>(state.range(0)), 0);
  view->scrollTo(at, QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  QWidget* viewport = view->viewport();
  QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    viewport->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  if (!view->indexAt(QPoint(2, 2)).isValid() ||
      view->indexAt(QPoint(2, 2)).row() != static_cast<int>(state.range(0)))
    state.SkipWithError("the list is not scrolled to the line");
}
BENCHMARK(BM_PaintViewportAtLine)->Arg(0)->Arg(900'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
