// A user's request to stop the run in progress (STOP ticked in the window, Ctrl-C on the command
// line), for the runs that can be stopped: the run looks at it between its steps, the runners'
// polling passes hand it to the task and to the primality library's search.
#pragma once

#include <functional>

namespace engine {

// Opened by a run that can be stopped, with the question that tells whether the user asked for a
// stop. Outside a scope nothing is stopped (the calculator's previous prime always ends with its
// answer). Closing the scope withdraws the request, in the library too, so no later run starts
// stopped. Scopes do not nest.
class StopScope {
 public:
  explicit StopScope(std::function<bool()> asked);
  ~StopScope();
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;
};

// True once the open scope's question has said yes (it is asked again on each call until then);
// the yes is passed on to the primality library at once. False without a scope.
bool StopRequested();

}  // namespace engine
