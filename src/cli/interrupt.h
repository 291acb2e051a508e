// Ctrl-C stops a run cleanly, as STOP does in the window.
#pragma once

namespace cli {

// The first SIGINT asks the run in progress to stop (see engine::StopScope); a second one ends
// the program at once with exit code 130.
void CatchInterrupt();

// The question of the commands' StopScope: was Ctrl-C pressed?
bool InterruptAsked();

// Around a step that cannot be stopped on the way (GMP's next prime): meanwhile the first Ctrl-C
// ends the program at once with exit code 130, writing message (a whole line) to standard error.
class AtOnceOnInterrupt {
 public:
  explicit AtOnceOnInterrupt(const char* message);
  ~AtOnceOnInterrupt();
  AtOnceOnInterrupt(const AtOnceOnInterrupt&) = delete;
  AtOnceOnInterrupt& operator=(const AtOnceOnInterrupt&) = delete;
};

}  // namespace cli
