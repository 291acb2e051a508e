// Per-call worker threads for the library's parallel searches, on the processors the process started with.
#include "thread_team.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "shared/processor_set.h"

namespace mpug {

namespace {

std::atomic<int> g_budget{0};

}  // namespace

int ThreadBudget() {
  const int set = g_budget.load(std::memory_order_relaxed);
  if (set > 0) return set;
  return StartupProcessorCount();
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
        UseStartupProcessors();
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
