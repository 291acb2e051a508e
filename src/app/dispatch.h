// The dispatch table: what each control runs when the user acts on it.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace dispatch {

// A control's command; it may take the number of the control that ran it.
struct Command {
  template <class F>
    requires std::invocable<F&, int>
  Command(F f) : run(std::move(f)) {}
  template <class F>
    requires(std::invocable<F&> && !std::invocable<F&, int>)
  Command(F f) : run([f = std::move(f)](int) mutable { f(); }) {}
  std::function<void(int)> run;
};

// The command of a control, or nullptr for a control without one.
const Command* CommandOf(int id);

// A user's event on control id (a click, the choice of an item, a line of the results list).
// Taken while a command runs, it is discarded.
void ControlEvent(int id);

// The close request of the main window: ends the program unless a command runs.
void CloseRequest();

// How many control events were taken outside a command, with or without a command of their own
// (tests count them to see what reached the dispatcher).
long long EventsTaken();

}  // namespace dispatch
