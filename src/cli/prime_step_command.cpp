// prev-prime and next-prime: the window's previous prime (libmpug's search on every processor the
// program may use, or --threads K) and next prime (GMP's), on a digit file or standard input.
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/interrupt.h"
#include "cli/progress.h"
#include "engine/number_text.h"
#include "engine/runners.h"
#include "engine/stop_request.h"
#include "platform/clock.h"

namespace cli {

int RunPrimeStep(const Options& o, bool previous) {
  DigitString digits;
  std::string why;
  if (!ReadInput(o, digits, why)) return Fail(why, kBadInput);
  StartMs = clk::Milliseconds();
  BigInt x;
  engine::RunFromDigits(x, digits);
  if (previous && mpz_cmp_ui(x.get(), 2) <= 0)
    return Fail("There is no prime below " + BigIntToDigits(x) + ".", kNegative);

  BeginProgress(nullptr);
  {
    // The library's search stops on Ctrl-C; GMP's next prime cannot be stopped, so Ctrl-C ends the
    // program there at once.
    engine::StopScope stoppable(InterruptAsked);
    if (previous) {
      engine::RunPrevPrime(x);
    } else {
      AtOnceOnInterrupt atOnce("quorinell-cli: next-prime was interrupted\n");
      engine::RunNextPrime(x);
    }
  }
  EndProgress();
  if (InterruptAsked()) return Fail(std::string(previous ? "prev-prime" : "next-prime") + " was interrupted", kInterrupted);
  const DigitString result = engine::RunToDigits(x);
  const int64_t elapsed = clk::Milliseconds() - StartMs;
  Report(o, {engine::NumberLine(result), clk::DoneIn(elapsed) + clk::FormatNow(clk::kDoneStampMask)}, true);
  JsonLine json;
  json.Text("command", previous ? "prev-prime" : "next-prime").Text("input", o.input);
  json.Whole("digits", static_cast<int64_t>(result.size())).Seconds("seconds", elapsed);
  return Deliver(o, result, json);
}

}  // namespace cli
