// generate and rebuild: the window's generation run and rebuild through the same pure logic, the
// report lines of the results list on the terminal, the number to a file or standard output.
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "core/settings.h"
#include "engine/stop_request.h"
#include "generate/generation_procedures.h"
#include "generate/generation_report.h"
#include "generate/generation_state.h"
#include "platform/clock.h"

namespace cli {
namespace {

int64_t DigitLimit() { return core::LimitOf(core::kLimitDigitsGeneration); }

// A refused run: the window's "Problem!" text. Only the digit limit is the program's refusal; the
// rest is input that cannot make a run.
int Refuse(gen::Refusal r) {
  return Fail(gen::RefusalText(r, DigitLimit()), r == gen::Refusal::kTooManyDigits ? kNegative : kBadInput);
}

std::string Tried() {
  return "candidates tried: " + std::to_string(gen::AttemptCount + gen::PowerTestCount);
}

// The procedure from N on, and its outcome as lines, JSON and exit code.
int Finish(const Options& o, const char* command, int64_t n, bool large, int64_t seedData) {
  DigitString number;
  gen::RunHooks hooks;
  hooks.pause = ShowProgress;
  BeginProgress(Tried);
  gen::Outcome outcome;
  {
    engine::StopScope stoppable(InterruptAsked);
    outcome = gen::RunProcedure(n, large, number, hooks);
  }
  EndProgress();
  const int64_t elapsed = clk::Milliseconds() - StartMs;

  JsonLine json;
  json.Text("command", command).Text("procedure", large ? "large" : "small").Whole("requested_digits", n);
  json.Whole("seed", seedData).Whole("attempts", gen::AttemptCount).Whole("power_tests", gen::PowerTestCount);
  json.Whole("passed", gen::PassedCount).Seconds("seconds", elapsed);
  const std::string t = clk::FormatNow("%hh:%ii h - ");
  if (outcome == gen::Outcome::kLimit) {
    Report(o, {gen::LimitLine(t)}, false);
    if (o.json) PrintJson(json.Text("outcome", "limit"));
    return kNegative;
  }
  if (outcome == gen::Outcome::kStopped) {
    // Interrupted: the stop line goes where messages go, nothing is written.
    if (!o.json) std::fprintf(stderr, "%s\n", gen::StoppedLine(t).c_str());
    if (o.json) PrintJson(json.Text("outcome", "stopped"));
    return kInterrupted;
  }
  std::vector<std::string> lines = gen::AcceptedLines(n, number, elapsed, clk::FormatNow(clk::kDoneStampMask));
  // The results list keeps the seed with the number's line; here it is written out, with what a
  // rebuild needs besides.
  std::string rebuild = "quorinell-cli rebuild --seed " + std::to_string(seedData) + " --digits " + std::to_string(n);
  if (large) rebuild += " --large";
  if (gen::Digits.finalSet != "1379") rebuild += " --final " + gen::Digits.finalSet;
  if (gen::Digits.startSet != "123456789") rebuild += " --start " + gen::Digits.startSet;
  lines.push_back("Seed: " + std::to_string(seedData) + " (" + rebuild + ")");
  Report(o, lines, true);
  json.Text("outcome", "accepted").Whole("digits", static_cast<int64_t>(number.size()));
  return Deliver(o, number, json);
}

}  // namespace

int RunGenerate(const Options& o) {
  const gen::Refusal refusal = gen::CheckGenerationParameters(o.fields, DigitLimit());
  if (refusal != gen::Refusal::kNone) return Refuse(refusal);
  StartMs = clk::Milliseconds();
  const gen::RunStart run = gen::BeginRun(o.fields);
  return Finish(o, "generate", run.n, run.n >= o.largeStart, gen::SeedLineData(run.seed));
}

int RunRebuild(const Options& o) {
  const gen::DigitSets sets = gen::CollectDigitSets(o.fields);
  if (sets.finalSet.empty()) return Refuse(gen::Refusal::kNoFinalDigit);
  if (sets.startSet.empty()) return Refuse(gen::Refusal::kNoStartDigit);
  if (o.digits < 1) return Refuse(gen::Refusal::kNoDigits);
  if (o.digits > DigitLimit()) return Refuse(gen::Refusal::kTooManyDigits);
  StartMs = clk::Milliseconds();
  gen::BeginRebuild(static_cast<int64_t>(o.seed), sets);
  return Finish(o, "rebuild", o.digits, o.large, static_cast<int64_t>(o.seed));
}

}  // namespace cli
