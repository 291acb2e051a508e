// Program-wide state of quorinell-cli: the exit codes, Ctrl-C, and whether progress is shown.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>

namespace cli {

enum Exit : int {
  kSuccess = 0,
  kNegative = 1,  // a definite negative verdict or a refusal
  kBadInput = 2,  // bad usage or bad input, with a one-line message on standard error
  kTimeout = 3,
  kInterrupted = 130,
};

// Set by the first Ctrl-C (SIGINT); a second one ends the program at once.
inline volatile std::sig_atomic_t Interrupted = 0;
// While a step runs that has no point to stop at, the message with which the first Ctrl-C ends
// the program at once; null otherwise.
inline std::atomic<const char*> EndsAtOnce{nullptr};

// Progress goes to standard error only when it is a terminal and --quiet was not given.
inline bool ShowsProgress = false;
// The system's reason (errno) of the first failed write to standard output; 0 while none failed.
inline int StdoutErrno = 0;
// When the command's work began (milliseconds of the program's clock).
inline int64_t StartMs = 0;

}  // namespace cli
