// The segment view: the preset segments and the digit statistics of the chosen stretch.
#include <string>

#include "app/controls.h"
#include "app/results_list.h"
#include "core/control_ids.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "generate/commands/generation_commands.h"
#include "generate/digit_statistics.h"
#include "generate/generation_parameters.h"
#include "platform/clock.h"

namespace gen {
namespace {

// Sets the stretch of the number in memory to look at and lists its digit statistics. The two
// segment fields link both commands: a preset writes start and end there, and the statistics read
// them back as text, limit them to the number, scan forward and then backward on the worker, and
// append each scan's lines to the results.
void AppendAll(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) results::Append(l);
}

// Long numbers are scanned on the worker so the window stays painted.
DigitTables ScanOnWorker(const DigitString& number, Segment segment, ScanDirection direction) {
  DigitTables t{};
  // The task fills t through a reference, so this relies on RunWorkerTask returning only when the
  // scan has finished.
  engine::RunWorkerTask([&](const std::atomic<bool>&) { t = ScanDigits(number, segment, direction); });
  return t;
}

}  // namespace

void SelectSegmentPreset() {
  const auto length = static_cast<int64_t>(engine::NumberInMemory.size());
  engine::DigitCount = length;
  if (length <= 0) {
    ctl::SetSelection(ctl::kSegmentPresets, 0);
    return;
  }
  const int item = ctl::Selection(ctl::kSegmentPresets);
  const int64_t k = ctl::ItemData(ctl::kSegmentPresets, item);
  if (item == 1) {
    ctl::SetText(ctl::kSegmentStart, "1");
    ctl::SetText(ctl::kSegmentEnd, std::to_string(length));
  } else if (length >= k) {
    // Positions count from 1 and include both ends: for 1000 digits and k = 100 the segment is 901
    // to 1000, the last 100 digits.
    ctl::SetText(ctl::kSegmentStart, std::to_string(length - k + 1));
    ctl::SetText(ctl::kSegmentEnd, std::to_string(length));
  } else {
    // The number is shorter than the preset, so the whole number is taken and the list goes back
    // to its first item.
    ctl::SetSelection(ctl::kSegmentPresets, 0);
    ctl::SetText(ctl::kSegmentStart, "1");
    ctl::SetText(ctl::kSegmentEnd, std::to_string(length));
  }
}

void ShowDigitStatistics() {
  const DigitString& number = engine::NumberInMemory;
  if (number.empty()) return;
  const Segment requested{FieldValueSaturated(ctl::Text(ctl::kSegmentStart)),
                          FieldValueSaturated(ctl::Text(ctl::kSegmentEnd))};
  const int64_t startMs = clk::Milliseconds();
  // Positions outside the number are never read: the segment is limited to 1..length first.
  const Segment segment = LimitSegment(requested, static_cast<int64_t>(number.size()));
  const DigitTables forward = ScanOnWorker(number, segment, ScanDirection::kForward);
  AppendAll(ForwardStatisticsLines(number, segment, forward));
  // The time reported here covers the forward scan and its lines, not the backward scan that
  // follows.
  AppendAll(StatisticsNoteLines(clk::DoneIn(clk::Milliseconds() - startMs)));
  const DigitTables backward = ScanOnWorker(number, segment, ScanDirection::kBackward);
  AppendAll(BackwardStatisticsLines(segment, backward));
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

}  // namespace gen
