// Reads the start-up processor set once and hands it to threads that should use all of it.
#include "processor_set.h"

#include <pthread.h>
#include <unistd.h>

namespace mpug {

namespace {

cpu_set_t ReadStartupProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) == 0) {
    CPU_ZERO(&set);
    const long count = sysconf(_SC_NPROCESSORS_CONF);
    for (long i = 0; i < count && i < CPU_SETSIZE; ++i) CPU_SET(int(i), &set);
    if (CPU_COUNT(&set) == 0) CPU_SET(0, &set);
  }
  return set;
}

// Initialised while the program (or the library) is loaded, before any thread narrows its mask.
const cpu_set_t g_startup = ReadStartupProcessors();

}  // namespace

const cpu_set_t& StartupProcessors() { return g_startup; }

int StartupProcessorCount() {
  const int n = CPU_COUNT(&g_startup);
  return n > 0 ? n : 1;
}

void UseStartupProcessors() {
  (void)pthread_setaffinity_np(pthread_self(), sizeof g_startup, &g_startup);
}

std::vector<int> StartupProcessorList() {
  std::vector<int> list;
  const int here = sched_getcpu();
  if (here >= 0 && here < CPU_SETSIZE && CPU_ISSET(here, &g_startup)) list.push_back(here);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &g_startup) && cpu != here) list.push_back(cpu);
  return list;
}

bool PinToProcessor(int cpu, cpu_set_t* before) {
  if (before && pthread_getaffinity_np(pthread_self(), sizeof *before, before) != 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
}

}  // namespace mpug
