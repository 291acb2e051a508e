// The common second half of every verification: the test chosen by length, then the report.
#include <string>

#include "app/command_guard.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "core/program_constants.h"
#include "engine/number_state.h"
#include "platform/clock.h"
#include "verify/commands/verification_commands.h"
#include "verify/commands/verify_number.h"
#include "verify/verification_run.h"
#include "verify/verification_state.h"
#include "verify/verification_texts.h"

namespace verify {
namespace {

// The list stops repainting while a test runs; the waiting line stays on screen as last painted.
void StartWaiting(const char* waitLine, bool& suspended) {
  results::AppendWaitLine(waitLine);
  results::ScrollResultsToEnd();
  cmd::DrainEvents();
  results::SuspendRedraw();
  suspended = true;
}

}  // namespace

void VerifyNumber(BigInt& x) {
  cmd::DrainEvents();
  const int64_t digitCount = engine::DigitCount;
  bool suspended = false;
  VerdictText = RunVerification(x, digitCount, FermatLimitMs, [&](VerifyStep step) {
    if (step == VerifyStep::kProbablePrimeTest) {
      StartWaiting(core::kShortWaitLine, suspended);
      return;
    }
    results::Append(FirstCheckLine(kApproved));
    results::ScrollResultsToEnd();
    StartWaiting(core::kLongWaitLine, suspended);
  }).verdict;
  if (suspended) results::RemoveWaitLine();

  steps::ResetSegmentView();
  steps::ShowNumber(engine::NumberInMemory);
  const std::string stamp = clk::FormatNow(clk::kDoneStampMask);
  cmd::DrainEvents();
  const auto lines = ClosingLines(engine::NumberInMemory, VerdictText,
                                  clk::Milliseconds() - AnalysisStartMs, stamp);
  results::Append(lines[0]);
  // A verified number offers no rebuild: it was not made from the seed of the last run. The line
  // above keeps the length, as on a generated number's report.
  const int64_t numberLine = results::Count() - 1;
  if (KeepsLineData(digitCount)) {
    results::SetData(numberLine - 1, static_cast<int64_t>(engine::NumberInMemory.size()));
    results::SetData(numberLine, 0);
  }
  for (size_t i = 1; i < lines.size(); ++i) results::Append(lines[i]);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
  if (suspended) results::ResumeRedraw();
}

}  // namespace verify
