// The four ways a number reaches the verification: the field, the number in memory, the clipboard
// and a text file. Each makes it the number in memory first.
#include <string>
#include <utility>

#include "app/command_guard.h"
#include "app/controls.h"
#include "app/results_list.h"
#include "app/window_steps.h"
#include "calc/calculator_texts.h"
#include "calc/operand_check.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "files/commands/read_digit_file.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "verify/commands/verification_commands.h"
#include "verify/commands/verify_number.h"
#include "verify/keep_digits.h"
#include "verify/verification_state.h"
#include "verify/verification_texts.h"

namespace verify {
namespace {

void ResetGenerationCounters() {
  ctl::SetText(ctl::kAttemptCounter, "0");
  ctl::SetText(ctl::kPowerCounter, "0");
  ctl::SetText(ctl::kPassedCounter, "0");
}

void AnalyseNumberInMemory() {
  if (engine::NumberInMemory.empty()) return;
  results::Append(AnalyzingLine(engine::DigitCount));
  results::ScrollResultsToEnd();
  BigInt x;
  engine::RunFromDigits(x, engine::NumberInMemory);
  AnalysisStartMs = clk::Milliseconds();
  ResetGenerationCounters();
  VerifyNumber(x);
}

void TakeDigitsAndAnalyse(std::string digits, int64_t count) {
  engine::DigitCount = count;
  cmd::ReplaceNumber(std::move(digits));
  AnalyseNumberInMemory();
}

}  // namespace

void CheckYourNumber() {
  std::string text = ctl::Text(ctl::kYourNumber);
  results::ClearNotesIfShown();
  if (text.empty()) return;
  const int64_t count = KeepDigits(text);
  TakeDigitsAndAnalyse(std::move(text), count);
}

void VerifyNumberInMemory() {
  // Text that is not a decimal number ("-" after "/ 10" of -5, "21-" after Reverse of -12) gets no
  // verdict as if it were 0: it is refused as the calculator refuses it, and kept.
  if (!engine::NumberInMemory.empty()) {
    if (const std::string problem = calc::NumberTextProblem(engine::NumberInMemory); !problem.empty()) {
      dlg::Message(kProblem, calc::InvalidNumberMessage(problem), dlg::Buttons::Ok);
      return;
    }
  }
  engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
  AnalyseNumberInMemory();
}

void VerifyClipboardNumber() {
  if (dlg::Message(kAttention, ClipboardQuestion(), dlg::Buttons::YesNo) != dlg::Answer::Yes) return;
  results::ClearNotesIfShown();
  std::string text = clip::Text();
  const int64_t count = KeepDigits(text);
  // Nothing to verify keeps the number in memory and its display as they were.
  if (count == 0) {
    dlg::Message(kProblem, kClipboardWithoutDigits, dlg::Buttons::Ok);
    return;
  }
  TakeDigitsAndAnalyse(std::move(text), count);
}

void VerifyFileNumber() {
  if (dlg::Message(kAttention, FileQuestion(), dlg::Buttons::YesNo) != dlg::Answer::Yes) return;
  const std::string path = dlg::OpenFile(kOpenFileTitle, kOpenFileFilter);
  if (path.empty()) return;
  ResetGenerationCounters();
  const int64_t count = files::ReadDigitFile(path);
  // "Done in" counts the conversion and the test, not the reading.
  AnalysisStartMs = clk::Milliseconds();
  results::ClearNotesIfShown();
  if (count > 0) {
    results::Append(AnalyzingFileLine(path));
    steps::SetBusyState(true);
    cmd::DrainEvents();
    BigInt x;
    engine::RunFromDigits(x, engine::NumberInMemory);
    cmd::DrainEvents();
    engine::DigitCount = static_cast<int64_t>(engine::NumberInMemory.size());
    results::Append(TotalDigitsLine(engine::DigitCount));
    cmd::DrainEvents();
    steps::ResetSegmentView();
    results::ScrollResultsToEnd();
    cmd::DrainEvents();
    VerifyNumber(x);
  }
  steps::SetBusyState(false);
  results::ScrollResultsToEnd();
}

}  // namespace verify
