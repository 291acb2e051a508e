// Commands never overlap: the guard marks a running command, and draining keeps the window alive meanwhile.
#pragma once

#include <functional>
#include <string>

namespace cmd {

// True while a command runs; control events and close requests taken then are discarded.
bool Running();

// Marks one command as running for its lifetime.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  bool outer_;
};

// Runs one command. When memory runs out inside it (GMP's allocations and the worker's included),
// the command ends with a "Problem!" message; the number in memory, its digit count and the results
// list are as they were before it (the lines it had added, its waiting line included, go again), and
// the controls are usable again. A command that never changes the number in memory, or changes it
// only through ReplaceNumber, says so with numberStays: no copy of the number (up to 78,000,000
// digits) is kept for it.
void RunCommand(const std::function<void()>& command, bool numberStays = false);

// Makes digits the number in memory. Inside a command run with numberStays the number it replaces
// is kept by move, to be put back when memory runs out later in the command.
void ReplaceNumber(std::string digits);

// Processes every pending window event without waiting: the window repaints and controls keep
// their native behaviour (typing, ticking STOP), but no command runs for what was clicked.
void DrainEvents();

// How many times DrainEvents ran (for tests that count polls instead of timing them).
long long DrainCount();

}  // namespace cmd
