// The SIGINT handler only sets a flag; the runs look at it between their steps.
#include "cli/interrupt.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "cli/cli_state.h"

namespace cli {
namespace {

extern "C" void OnInterrupt(int) {
  if (const char* message = EndsAtOnce.load()) {
    ssize_t ignored = write(STDERR_FILENO, message, std::strlen(message));
    (void)ignored;
    _exit(kInterrupted);
  }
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

AtOnceOnInterrupt::AtOnceOnInterrupt(const char* message) {
  EndsAtOnce.store(message);
  // A Ctrl-C that came just before has nothing left to wait for either.
  if (Interrupted) OnInterrupt(SIGINT);
}

AtOnceOnInterrupt::~AtOnceOnInterrupt() { EndsAtOnce.store(nullptr); }

}  // namespace cli
