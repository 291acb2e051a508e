// The progress line on standard error during long runs: candidates tried and the time so far.
#pragma once

#include <functional>
#include <string>

namespace cli {

// What the line says after the elapsed time (for example "candidates tried: 12"); may be empty.
void BeginProgress(std::function<std::string()> what);
// Rewrites the line, at most five times a second; nothing when progress is off.
void ShowProgress();
// Clears the line.
void EndProgress();

}  // namespace cli
