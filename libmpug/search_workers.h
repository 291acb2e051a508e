// The previous-prime search's workers: one function on several fresh threads on the process's
// start-up processors, waited for.
#pragma once

#include <functional>

namespace mpug {

// The number of threads a call may use: the setting, or the number of start-up processors when it is 0.
int ThreadBudget();
void SetThreadBudget(int threads);

// Calls body(i, size) for i = 0 .. size - 1, each on its own new thread, and returns when all are
// done. size is count, or fewer when the system refuses more threads (at least 1: then the caller
// runs the body itself). Each thread first takes the start-up processor set: the caller may be
// pinned to one. Whatever a body throws (memory running out) is thrown again here once every
// thread has ended; a body that can throw must let the others finish without it.
void RunWorkers(int count, const std::function<void(int index, int size)>& body);

}  // namespace mpug
