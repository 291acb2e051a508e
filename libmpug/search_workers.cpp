// Per-call worker threads for the library's parallel searches, on the processors the process started with.
#include "search_workers.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <new>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/processor_set.h"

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

void RunWorkers(int count, const std::function<void(int, int)>& body) {
  // Threads wait at a gate until the number of workers is known.
  std::mutex mutex;
  std::condition_variable gate;
  int size = -1;
  std::exception_ptr failure;  // the first thing a thread threw, thrown again here after the joins
  std::vector<std::thread> workers;
  workers.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    try {
      workers.emplace_back([&, i] {
        UseStartupProcessors();
        int n;
        {
          std::unique_lock<std::mutex> lock(mutex);
          gate.wait(lock, [&] { return size >= 0; });
          n = size;
        }
        try {
          body(i, n);
        } catch (...) {
          const std::lock_guard<std::mutex> lock(mutex);
          if (!failure) failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {  // no memory for one more thread: fewer workers
      break;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    size = int(workers.size());
  }
  gate.notify_all();
  if (workers.empty()) body(0, 1);
  for (auto& t : workers) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace mpug
