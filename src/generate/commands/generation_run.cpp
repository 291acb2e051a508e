// START Generation: the checks, the set-up, the chosen procedure, one outcome and the end steps.
#include <string>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "core/control_ids.h"
#include "core/program_constants.h"
#include "core/settings.h"
#include "engine/number_state.h"
#include "engine/number_text.h"
#include "engine/small_primes.h"
#include "engine/stop_request.h"
#include "files/commands/number_file_commands.h"
#include "generate/commands/generation_commands.h"
#include "generate/commands/generation_steps.h"
#include "generate/generation_state.h"
#include "generate/rebuild_plan.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace gen {
namespace {

// Carries one generation from the parameter controls to its lines in the results list. The
// controls are copied once and checked, and a refusal ends there. Otherwise BeginRun sets up the
// run, RunProcedure searches, and one of three reports writes the outcome. The counters and the
// number in memory are shared state: the search changes them, and the accepted report and EndSteps
// read them afterwards.
void ShowCounters() {
  ctl::SetText(ctl::kAttemptCounter, std::to_string(AttemptCount));
  ctl::SetText(ctl::kPowerCounter, std::to_string(PowerTestCount));
  ctl::SetText(ctl::kPassedCounter, std::to_string(PassedCount));
}

// Runs after every outcome. The total digits field is overwritten with the actual length of the
// number in memory, which need not be the length asked for.
void EndSteps() {
  steps::SetBusyState(false);
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  ctl::SetText(ctl::kTotalDigits, std::to_string(engine::DigitCount));
  steps::ResetSegmentView();
}

}  // namespace

void ReportAccepted(int64_t n, int64_t startMs) {
  const DigitString& number = engine::NumberInMemory;
  const auto length = static_cast<int64_t>(number.size());
  const auto lines = AcceptedLines(n, number, clk::Milliseconds() - startMs, clk::FormatNow(clk::kDoneStampMask));
  steps::ShowNumber(number);
  results::Append(lines[0]);
  if (length <= core::kLineDataMaxDigits) {
    // The number's line must still be the last one here. With 12 lines in the list, the seed goes
    // on index 11 and the length on index 10; RecreateSelectedNumber later finds the line by its
    // seed and text.
    const int64_t line = results::Count() - 1;
    results::SetData(line, SeedLineData(LastRunSeed));
    if (line >= 1) results::SetData(line - 1, length);
  }
  ShowCounters();
  // Must directly follow the number's line: a rebuild hands the text at index + 1 to PlanRebuild.
  results::Append(lines[1]);
  results::Append(lines[2]);
  // The run's result stands; a copy that could not be kept is said in the report, not hidden.
  const std::string notWritten = files::WriteLastNumber();
  if (!notWritten.empty()) results::Append(notWritten);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void ReportLimit() {
  results::RemoveWaitLine();
  results::Append(LimitLine(clk::FormatNow("%hh:%ii h - ")));
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void ReportStopped() {
  results::RemoveWaitLine();
  results::Append(StoppedLine(clk::FormatNow("%hh:%ii h - ")));
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
  // StopTicked reads this box, so a tick left here would also be seen by the next run.
  ctl::SetChecked(ctl::kStop, false);
}

void StartGeneration() {
  const GenerationFields fields = ReadGenerationFields();
  const int64_t digitLimit = core::LimitOf(core::kLimitDigitsGeneration);
  const Refusal refusal = CheckGenerationParameters(fields, digitLimit);
  // Decided before the refusal returns, so a refused start can zero the counters too.
  if (CountersReset(refusal)) {
    ctl::SetText(ctl::kAttemptCounter, "0");
    ctl::SetText(ctl::kPowerCounter, "0");
    ctl::SetText(ctl::kPassedCounter, "0");
  }
  if (refusal != Refusal::kNone) {
    dlg::Message("Problem!", RefusalText(refusal, digitLimit), dlg::Buttons::Ok);
    return;
  }
  ctl::SetEnabled(ctl::kExit, false);
  const int64_t startMs = clk::Milliseconds();

  steps::SetBusyState(true);
  ctl::SetRange(ctl::kProgress, 0, static_cast<int>(engine::kSmallPrimeCount));
  ctl::SetPosition(ctl::kProgress, 0);

  const RunStart run = BeginRun(fields);

  results::ClearNotesIfShown();
  results::AppendWaitLine(core::kLongWaitLine);
  results::ScrollResultsToEnd();

  const bool large = run.n >= core::LimitOf(core::kLargeNumbersStart);
  Outcome outcome;
  {
    // STOP ends either procedure; the tick is withdrawn from the library when the run ends.
    engine::StopScope stoppable(StopTicked);
    // These hooks overwrite the Segment field with exponent indexes during the search, which is
    // why the fields are copied beforehand.
    outcome = RunProcedure(run.n, large, engine::NumberInMemory, WindowHooks(true));
  }
  switch (outcome) {
    case Outcome::kAccepted:
      // The other two reports remove the wait line themselves; here it goes before ReportAccepted
      // appends lines and takes the last index.
      results::RemoveWaitLine();
      ReportAccepted(run.n, startMs);
      break;
    case Outcome::kLimit:
      ReportLimit();
      break;
    case Outcome::kStopped:
      ReportStopped();
      break;
  }
  EndSteps();
}

}  // namespace gen
