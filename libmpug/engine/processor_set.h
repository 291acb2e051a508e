// The processors this process was started on, which every thread libmpug starts counts.
#pragma once

#include <sched.h>

#include <vector>

namespace mpug {

// The affinity mask of the process when this copy of the code was loaded (before main for the
// program, at load time for the library). Every processor the system has when it cannot be read.
const cpu_set_t& StartupProcessors();

// How many processors that set holds: the size of a full team of threads (at least 1).
int StartupProcessorCount();

// Gives the calling thread the start-up processors, so a thread created by one pinned to a single
// processor still spreads over the whole set. On refusal the thread keeps what it inherited.
void UseStartupProcessors();

// The start-up processors' numbers in order, the one the calling thread runs on now (when it is
// one of them) first: a team that pins one member to each keeps its caller where it is.
std::vector<int> StartupProcessorList();

// Binds the calling thread to one processor, keeping its former mask in *before when given;
// false (nothing changed) when the system refuses.
bool PinToProcessor(int cpu, cpu_set_t* before = nullptr);

}  // namespace mpug
