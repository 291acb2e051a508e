// prove: a primality proof of the number of a digit file or of standard input, with its
// certificate written in PARI/GP's format when --certificate asks for it.
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "engine/number_text.h"
#include "files/number_file.h"
#include "platform/clock.h"
#include "prove/certificate_text.h"
#include "prove/number_input.h"
#include "prove/prover.h"

namespace cli {
namespace {

// The input may hold the digits with line ends and spaces; far more bytes than that are refused.
constexpr size_t kMaxInputBytes = size_t{64} << 20;

// Begins, writes and finishes in that order; the first step that fails skips the rest. On failure
// why is never empty: it takes the pending file's reason or a general one. On success why is left
// alone.
bool WriteCertificate(const std::string& path, const std::string& text, std::string& why) {
  files::PendingFile pending;
  if (!files::BeginPendingFile(pending, path) || !files::WritePending(pending, text) ||
      !files::FinishPendingFile(pending)) {
    why = pending.why.empty() ? "it could not be written" : pending.why;
    return false;
  }
  return true;
}

// Only an elliptic-curve proof gets a step count, with 12 steps giving ", 12 steps"; for the other
// kinds the empty text lets the caller's sentence run straight to its full stop.
std::string StepsText(const prove::Certificate& cert) {
  if (cert.kind != prove::ProofKind::kEllipticCurve) return "";
  return ", " + std::to_string(cert.steps.size()) + " steps";
}

// The proof's name in the JSON output. The elliptic-curve case leaves the switch for the last
// return, so every path returns a name.
const char* ProofName(prove::ProofKind kind) {
  switch (kind) {
    case prove::ProofKind::kSmall:
      return "below-2^64";
    case prove::ProofKind::kNMinusOne:
      return "n-1";
    case prove::ProofKind::kEllipticCurve:
      break;
  }
  return "elliptic-curve";
}

}  // namespace

// Report lines and JSON fields are gathered side by side and printed only at the end, so every
// early return through Fail comes before Report and leaves no half-finished report.
int RunProve(const Options& o) {
  std::string text, why;
  if (!ReadWholeText(o.input, kMaxInputBytes, text, why)) return Fail(why, kBadInput);
  prove::Num n;
  const prove::NumberInput read = prove::ReadNumberText(text, prove::kMaxProveDigits, n, why);
  if (read != prove::NumberInput::kRead) return Fail(why, kBadInput);
  text.clear();
  const size_t digits = n.Digits();
  StartMs = clk::Milliseconds();

  // The progress closure reads this by reference, so it must outlive the stretch from
  // BeginProgress to EndProgress.
  prove::ProveProgress shown;
  BeginProgress([&] {
    std::string line = shown.phase;
    if (shown.phase == "up-run") {
      line += ", curves made: " + std::to_string(shown.stepsDone) + " of " + std::to_string(shown.stepsTotal);
    } else if (shown.phase == "down-run") {
      line += ", steps done: " + std::to_string(shown.stepsDone) + ", now at " + std::to_string(shown.digits) + " digits";
    } else {
      line += ", " + std::to_string(shown.digits) + " digits";
    }
    return line;
  });
  // Copying p before ShowProgress matters: the line is built from shown, so at 3 of 10 curves it
  // reads "up-run, curves made: 3 of 10".
  const prove::ProveOutcome outcome = prove::Prove(n, o.threads, InterruptAsked, [&](const prove::ProveProgress& p) {
    shown = p;
    ShowProgress();
  });
  EndProgress();
  const int64_t elapsed = clk::Milliseconds() - StartMs;
  // Handled ahead of the switch, so an interrupted run never reaches the default case's "no proof"
  // message.
  if (outcome.verdict == prove::ProveVerdict::kStopped) return Fail("prove was interrupted", kInterrupted);

  JsonLine json;
  json.Text("command", "prove").Text("input", o.input).Whole("digits", static_cast<int64_t>(digits));
  std::vector<std::string> lines;
  int code = kSuccess;
  switch (outcome.verdict) {
    case prove::ProveVerdict::kProven: {
      lines.push_back("Proven prime: " + engine::GroupThousands(static_cast<int64_t>(digits)) + " digits, " +
                      prove::ProofKindText(outcome.cert.kind) + StepsText(outcome.cert) + ".");
      json.Text("verdict", "prime").Text("proof", ProofName(outcome.cert.kind));
      if (outcome.cert.kind == prove::ProofKind::kEllipticCurve)
        json.Whole("steps", static_cast<int64_t>(outcome.cert.steps.size()));
      // The file is written before anything is reported: if that fails, the command returns
      // kBadInput even though the number was proven.
      if (!o.certificate.empty()) {
        if (!WriteCertificate(o.certificate, prove::CertificateText(outcome.cert), why))
          return Fail("cannot write " + o.certificate + ": " + why, kBadInput);
        lines.push_back("Certificate written to " + o.certificate + ".");
        json.Text("certificate", o.certificate);
      }
      break;
    }
    // Both verdicts share the message line and kNegative; only the JSON text tells them apart.
    case prove::ProveVerdict::kComposite:
    case prove::ProveVerdict::kNotPrime:
      lines.push_back("Not prime: " + outcome.message + ".");
      json.Text("verdict", outcome.verdict == prove::ProveVerdict::kComposite ? "composite" : "not prime");
      code = kNegative;
      break;
    default:
      return Fail("no proof: " + outcome.message, kNegative);
  }
  lines.push_back(clk::DoneIn(elapsed) + clk::FormatNow(clk::kDoneStampMask));
  Report(o, lines, false);
  if (o.json) {
    json.Seconds("seconds", elapsed);
    PrintJson(json);
  }
  return code;
}

}  // namespace cli
