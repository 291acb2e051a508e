// verify: the window's verification procedure on a digit file or standard input, with the same
// length rule, tests and verdict texts.
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "core/verdict.h"
#include "engine/runners.h"
#include "engine/stop_request.h"
#include "platform/clock.h"
#include "verify/verification_run.h"
#include "verify/verification_texts.h"

namespace cli {
namespace {

// A prime and a probable prime succeed; the Fermat test's time limit has its own code; every other
// verdict, and a small factor, is negative.
int ExitOf(const std::optional<core::Verdict>& result) {
  if (result == core::Verdict::kIsPrime || result == core::Verdict::kCouldBePrime) return kSuccess;
  if (result == core::Verdict::kTimeout) return kTimeout;
  return kNegative;
}

const char* ProcedureOf(int64_t digits, const std::optional<core::Verdict>& result) {
  if (verify::TakesProbablePrimePath(digits)) return "probable-prime test";
  return result ? "small-factor and Fermat tests" : "small-factor test";
}

}  // namespace

int RunVerify(const Options& o) {
  DigitString digits;
  std::string why;
  if (!ReadInput(o, digits, why)) return Fail(why, kBadInput);
  const auto count = static_cast<int64_t>(digits.size());
  const bool file = o.input != "-";
  // As in the window: for a file "Done in" counts the conversion, otherwise it begins after it.
  std::vector<std::string> lines;
  if (file) {
    lines = {verify::AnalyzingFileLine(o.input), verify::TotalDigitsLine(count)};
    StartMs = clk::Milliseconds();
  } else {
    lines = {verify::AnalyzingLine(count)};
  }
  BigInt x;
  engine::RunFromDigits(x, digits);
  if (!file) StartMs = clk::Milliseconds();

  BeginProgress(nullptr);
  verify::Verification v;
  {
    engine::StopScope stoppable(InterruptAsked);
    v = verify::RunVerification(x, count, o.limitMs, [&](verify::VerifyStep step) {
      if (step == verify::VerifyStep::kFermatTest) lines.push_back(verify::FirstCheckLine(verify::kApproved));
    });
  }
  EndProgress();
  if (InterruptAsked()) return Fail("the verification was interrupted", kInterrupted);
  const int64_t elapsed = clk::Milliseconds() - StartMs;
  for (std::string& line : verify::ClosingLines(digits, v.verdict, elapsed, clk::FormatNow(clk::kDoneStampMask)))
    lines.push_back(std::move(line));
  Report(o, lines, false);
  if (o.json) {
    JsonLine json;
    json.Text("command", "verify").Text("input", o.input).Whole("digits", count);
    json.Text("procedure", ProcedureOf(count, v.result)).Text("verdict", v.verdict).Seconds("seconds", elapsed);
    PrintJson(json);
  }
  return ExitOf(v.result);
}

}  // namespace cli
