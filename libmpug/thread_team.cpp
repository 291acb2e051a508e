// Per-call worker threads for the library's parallel searches.
#include "thread_team.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace mpug {

namespace {

std::atomic<int> g_budget{0};

void AllowEveryProcessor() {
  cpu_set_t all;
  CPU_ZERO(&all);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &all);
  // The kernel keeps only the processors this process may use; a failure leaves things as they were.
  (void)pthread_setaffinity_np(pthread_self(), sizeof(all), &all);
}

}  // namespace

int ThreadBudget() {
  const int set = g_budget.load(std::memory_order_relaxed);
  if (set > 0) return set;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores ? int(cores) : 1;
}

void SetThreadBudget(int threads) { g_budget.store(threads < 0 ? 0 : threads); }

void RunTeam(int count, const std::function<void(int, int)>& body) {
  // Threads wait at a gate until the team's final size is known.
  std::mutex mutex;
  std::condition_variable gate;
  int size = -1;
  std::vector<std::thread> team;
  team.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    try {
      team.emplace_back([&, i] {
        AllowEveryProcessor();
        int n;
        {
          std::unique_lock<std::mutex> lock(mutex);
          gate.wait(lock, [&] { return size >= 0; });
          n = size;
        }
        body(i, n);
      });
    } catch (const std::system_error&) {
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    size = int(team.size());
  }
  gate.notify_all();
  if (team.empty()) body(0, 1);
  for (auto& t : team) t.join();
}

}  // namespace mpug
