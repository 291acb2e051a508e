// The worker-thread mechanism: one task on its own thread while the calling thread keeps polling.
#include <chrono>
#include <system_error>
#include <thread>

#include "engine/runners.h"
#include "shared/processor_set.h"

namespace engine {
namespace {

std::function<void()> pollHook;
std::atomic<long long> polls{0};

}  // namespace

void SetPollHook(std::function<void()> hook) { pollHook = std::move(hook); }

long long PollCount() { return polls.load(); }

bool RunWorkerTask(const std::function<void(const std::atomic<bool>& stop)>& task, int64_t limitMs) {
  std::atomic<bool> done{false};
  std::atomic<bool> stop{false};
  const auto started = std::chrono::steady_clock::now();
  std::thread worker;
  try {
    worker = std::thread([&] {
      // The processors the process started with, even when the caller is held to one.
      mpug::UseStartupProcessors();
      task(stop);
      done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work is still done, only the window waits meanwhile.
    task(stop);
    done.store(true, std::memory_order_release);
  }

  bool limitReached = false;
  for (;;) {
    ++polls;
    if (pollHook) pollHook();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The limit is looked at before the done flag: a task ending in the pass the limit passes is late.
    if (limitMs >= 0) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - started);
      if (elapsed.count() > limitMs) {
        stop.store(true, std::memory_order_relaxed);
        limitReached = true;
        break;
      }
    }
    if (done.load(std::memory_order_acquire)) break;
  }
  if (worker.joinable()) worker.join();
  return !limitReached;
}

}  // namespace engine
