// Ctrl-C stops a run cleanly, as STOP does in the window.
#pragma once

namespace cli {

// The first SIGINT asks the run in progress to stop (see engine::StopScope); a second one ends
// the program at once with exit code 130.
void CatchInterrupt();

// The question of the commands' StopScope: was Ctrl-C pressed?
bool InterruptAsked();

}  // namespace cli
