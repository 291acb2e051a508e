// The SIGINT handler only sets a flag; the runs look at it between their steps.
#include "cli/interrupt.h"

#include <unistd.h>

#include <csignal>

#include "cli/cli_state.h"

namespace cli {
namespace {

extern "C" void OnInterrupt(int) {
  if (Interrupted) _exit(kInterrupted);
  Interrupted = 1;
}

}  // namespace

void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool InterruptAsked() { return Interrupted != 0; }

}  // namespace cli
