// The processors this process was started on, shared by libmpug's team threads and the engine's workers.
#pragma once

#include <sched.h>

namespace mpug {

// The affinity mask of the process when this copy of the code was loaded (before main for the
// program, at load time for the library). Every processor the system has when it cannot be read.
const cpu_set_t& StartupProcessors();

// How many processors that set holds: the size of a full team of threads (at least 1).
int StartupProcessorCount();

// Gives the calling thread the start-up processors, so a thread created by one pinned to a single
// processor still spreads over the whole set. On refusal the thread keeps what it inherited.
void UseStartupProcessors();

}  // namespace mpug
