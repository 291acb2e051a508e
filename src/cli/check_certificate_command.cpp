// check-certificate: whether a certificate in PARI/GP's format proves its number prime, and with
// --number, that it is the number of that file.
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "engine/number_text.h"
#include "platform/clock.h"
#include "prove/certificate_check.h"
#include "prove/certificate_text.h"
#include "prove/number_input.h"
#include "prove/prover.h"

namespace cli {
namespace {

// A certificate of a prime of the prover's largest size is a few megabytes.
constexpr size_t kMaxCertificateBytes = size_t{256} << 20;
// Passed to both readers, for the certificate and for the --number file.
constexpr size_t kMaxCertificateDigits = 100000;

// A refusal is a result of the check: it is reported, also as JSON, and ends in kNegative, whereas
// input that cannot be read goes through Fail with kBadInput. The reason must come without its
// full stop, which is added here.
int Refuse(const Options& o, const std::string& why, int64_t elapsed) {
  Report(o, {"Certificate refused: " + why + ".", clk::DoneIn(elapsed) + clk::FormatNow(clk::kDoneStampMask)}, false);
  if (o.json) {
    JsonLine json;
    json.Text("command", "check-certificate").Text("input", o.input).Text("verdict", "refused").Text("reason", why);
    json.Seconds("seconds", elapsed);
    PrintJson(json);
  }
  return kNegative;
}

}  // namespace

int RunCheckCertificate(const Options& o) {
  std::string text, why;
  if (!ReadWholeText(o.input, kMaxCertificateBytes, text, why)) return Fail(why, kBadInput);
  // Filled only when --number is given; the comparison further down stands under the same
  // condition.
  prove::Num expected;
  if (!o.number.empty()) {
    std::string numberText;
    if (!ReadWholeText(o.number, size_t{64} << 20, numberText, why)) return Fail(why, kBadInput);
    if (prove::ReadNumberText(numberText, kMaxCertificateDigits, expected, why) != prove::NumberInput::kRead)
      return Fail(o.number + ": " + why, kBadInput);
  }
  // The clock starts after both inputs are read, so waiting for standard input does not count in
  // the reported time.
  StartMs = clk::Milliseconds();
  prove::Certificate cert;
  if (!prove::ReadCertificate(text, kMaxCertificateDigits, cert, why))
    return Refuse(o, "it is not a certificate in PARI/GP's format: " + why, clk::Milliseconds() - StartMs);
  text.clear();
  // Comparing the numbers costs next to nothing beside the check, so a certificate for another
  // number is refused before the threads are started.
  if (!o.number.empty() && mpz_cmp(cert.n, expected) != 0)
    return Refuse(o, "it is for another number (" + engine::GroupThousands(static_cast<int64_t>(cert.n.Digits())) +
                         " digits) than the one in " + o.number,
                  clk::Milliseconds() - StartMs);

  BeginProgress([] { return std::string("checking the certificate"); });
  prove::Workers workers(o.threads);
  // InterruptAsked is handed in so that a long check can end early, with the verdict kStopped.
  const prove::CheckResult result = prove::CheckCertificate(cert, workers, InterruptAsked);
  EndProgress();
  const int64_t elapsed = clk::Milliseconds() - StartMs;
  // An interrupted check has decided nothing, so it must not reach Refuse or the success report:
  // it prints no verdict and has its own exit code.
  if (result.verdict == prove::CheckVerdict::kStopped) return Fail("check-certificate was interrupted", kInterrupted);
  if (result.verdict == prove::CheckVerdict::kInvalid) return Refuse(o, result.failure, elapsed);

  const std::string digits = engine::GroupThousands(static_cast<int64_t>(cert.n.Digits()));
  std::string proof = prove::ProofKindText(cert.kind);
  // Steps are counted only for an elliptic-curve proof; the other kinds are named alone.
  if (cert.kind == prove::ProofKind::kEllipticCurve) proof += ", " + std::to_string(cert.steps.size()) + " steps";
  Report(o, {"Certificate valid: the " + digits + "-digit number is prime (" + proof + ").",
             clk::DoneIn(elapsed) + clk::FormatNow(clk::kDoneStampMask)},
         false);
  if (o.json) {
    JsonLine json;
    json.Text("command", "check-certificate").Text("input", o.input).Text("verdict", "valid");
    json.Whole("digits", static_cast<int64_t>(cert.n.Digits())).Seconds("seconds", elapsed);
    PrintJson(json);
  }
  return kSuccess;
}

}  // namespace cli
