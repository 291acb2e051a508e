// Analyze and Fact: read the number in memory, report lines, change nothing.
#include "calc/commands/analysis_commands.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/command_guard.h"
#include "app/results_list.h"
#include "calc/analysis_state.h"
#include "calc/analyze_digit_positions.h"
#include "calc/calculator_texts.h"
#include "calc/factorize_small.h"
#include "calc/operand_check.h"
#include "core/settings.h"
#include "engine/bigint.h"
#include "engine/number_state.h"
#include "engine/runners.h"
#include "engine/worker_task.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace calc {
namespace {

// Runs two read-only reports on the number in memory: where chosen digits occur, and its prime
// factors. Both refuse unsuitable input with a message before anything is listed, do the heavy
// work in a worker task that fills local variables, and append the results once that task has
// returned. Each report ends with a separator line and the list scrolled to its end.
constexpr const char* kAnalyzeTitle = "Analyze digit positions";
constexpr const char* kDigitPrompt = "Which digit to analyze? (0-9 or ALL):";
constexpr const char* kPositionsPrompt = "How many positions to show?\r(max 1000, 0 = use statistics result):";

bool IsAll(std::string text) {
  // The unsigned char parameter keeps toupper defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text == "ALL";
}

}  // namespace

void AnalyzeDigits() {
  // A reference, not a copy: the number must stay unchanged while the worker scans it.
  const DigitString& number = engine::NumberInMemory;
  if (number.empty()) {
    dlg::Message(kProblem, kNeedNumber, dlg::Buttons::Ok);
    return;
  }
  const std::string digit = dlg::Input(kAnalyzeTitle, kDigitPrompt, "ALL");
  if (digit.empty()) return;
  const std::string positions = dlg::Input(kAnalyzeTitle, kPositionsPrompt, "50");
  if (positions.empty()) return;
  // A typed "50" gives 50; 0, or a value above 1000 such as 5000, makes the analysis use 1000.
  const int64_t n = LeadingInteger(positions);
  // Timing starts after both dialogs, so the user's thinking time is not counted.
  const int64_t start = clk::Milliseconds();
  results::Append("Analyzing positions in " + std::to_string(number.size()) + " digits on first/last " +
                  positions);
  // Lets the window show the heading before the scan starts.
  cmd::DrainEvents();

  std::vector<int64_t> digits;
  // ALL, in any letter case, yields ten lines, one per digit from 0 to 9; "7" yields one.
  if (IsAll(digit)) {
    for (int64_t d = 0; d <= 9; ++d) digits.push_back(d);
  } else {
    digits.push_back(LeadingInteger(digit));
  }
  // The scans of a long number run on the worker; the window keeps draining meanwhile.
  std::vector<std::string> lines;
  // The stop flag is ignored, so the scan runs through all requested digits. Lines are collected
  // here and reach the results model only afterwards.
  engine::RunWorkerTask([&](const std::atomic<bool>&) {
    for (const int64_t d : digits) lines.push_back(AnalyzeDigitPositions(number, d, n));
  });
  results::AppendMany(lines);
  results::Append(clk::DoneIn(clk::Milliseconds() - start));
  results::ScrollResultsToEnd();
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

void FactorizeNumber() {
  const DigitString& number = engine::NumberInMemory;
  const int64_t limit = core::LimitOf(core::kDigitsFactorization);
  // A number exactly at the limit is still accepted. Checking the length first keeps overlong text
  // from being parsed or converted.
  if (static_cast<int64_t>(number.size()) > limit) {
    dlg::Message(kProblem, "Factorization only for numbers up to " + std::to_string(limit) + " digits!",
                 dlg::Buttons::Ok);
    return;
  }
  if (number.empty()) {
    dlg::Message(kProblem, kNeedNumber, dlg::Buttons::Ok);
    return;
  }
  // Text that is not a decimal number ("-", "21-") is refused, never factored as if it were 0.
  if (const std::string problem = NumberTextProblem(number); !problem.empty()) {
    dlg::Message(kProblem, InvalidNumberMessage(problem), dlg::Buttons::Ok);
    return;
  }
  BigInt x;
  BigIntFromDigits(x, number);
  const int64_t start = clk::Milliseconds();
  Factorization f;
  // The time limit goes to the task runner and the stop flag to the factorisation, which can then
  // end early and leave its unsplit part in f.unfactored.
  engine::RunWorkerTask([&](const std::atomic<bool>& stop) { f = FactorizeSmall(x, stop); }, FactorLimitMs);
  results::Append("Factorization of " + number + " in " + clk::Seconds3(clk::Milliseconds() - start) + " s");
  results::Append(FactorLine(f));
  // Factors found before the limit are still listed above; this line adds the part left over.
  if (!f.unfactored.empty())
    results::Append("Time limit of " + clk::Seconds3(FactorLimitMs) + " s reached; this composite part is not factored: " +
                    f.unfactored);
  results::Append(results::Separator());
  results::ScrollResultsToEnd();
}

}  // namespace calc
