// The worker-thread mechanism: one task on its own thread while the calling thread keeps polling.
#include "engine/worker_task.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/primality_binding.h"
#include "engine/stop_request.h"

namespace engine {
namespace {

std::function<void()> pollHook;
std::atomic<long long> polls{0};

// What the worker hands back: the done flag the caller waits on (woken at once, not at its next
// tick) and anything the task threw, to be thrown again on the caller's thread.
struct Completion {
  std::mutex mutex;
  std::condition_variable signal;
  bool done = false;
  std::exception_ptr error;

  void Run(const std::function<void(const std::atomic<bool>&)>& task, const std::atomic<bool>& stop) {
    std::exception_ptr thrown;
    try {
      task(stop);
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      error = std::move(thrown);
      done = true;
    }
    signal.notify_one();
  }

  // Waits at most one tick for the task to end; true when it has.
  bool WaitOneTick() {
    std::unique_lock<std::mutex> lock(mutex);
    return signal.wait_for(lock, std::chrono::milliseconds(10), [this] { return done; });
  }
};

}  // namespace

void SetPollHook(std::function<void()> hook) { pollHook = std::move(hook); }

long long PollCount() { return polls.load(); }

bool RunWorkerTask(const std::function<void(const std::atomic<bool>& stop)>& task, int64_t limitMs) {
  Completion completion;
  std::atomic<bool> stop{false};
  const auto started = std::chrono::steady_clock::now();
  std::thread worker;
  try {
    worker = std::thread([&] {
      // The processors the process started with, even when the caller is held to one.
      UseStartupProcessors();
      completion.Run(task, stop);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work is still done, only the window waits meanwhile.
    completion.Run(task, stop);
  }

  bool limitReached = false;
  for (;;) {
    ++polls;
    if (pollHook) pollHook();
    // A stop the user asked for reaches the task (and the library's search) in this pass.
    if (StopRequested()) stop.store(true, std::memory_order_relaxed);
    // The events are drained at least every 10 ms; a task that ends sooner ends the wait at once.
    const bool done = completion.WaitOneTick();
    // The limit is looked at before the done flag: a task ending in the pass the limit passes is late.
    if (limitMs >= 0) {
      if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(limitMs)) {
        stop.store(true, std::memory_order_relaxed);
        limitReached = true;
        break;
      }
    }
    if (done) break;
  }
  if (worker.joinable()) worker.join();
  // Out of memory on the worker (or any other failure) ends the caller's command, not the program.
  if (completion.error) std::rethrow_exception(completion.error);
  return !limitReached;
}

}  // namespace engine
