// Priority requests: a lower nice value on Linux, the high (not realtime) class on Windows.
#include "platform/scheduling.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace prio {

void RequestHighPriority() {
#if defined(_WIN32)
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
#else
  // The lowest nice value the user may set is 20 - RLIMIT_NICE (root may go to -20). Threads created
  // afterwards inherit it. Step down from the most favoured value until one is granted.
  const int current = getpriority(PRIO_PROCESS, 0);
  for (int nice = -20; nice < current; ++nice)
    if (setpriority(PRIO_PROCESS, 0, nice) == 0) break;
#endif
}

}  // namespace prio
