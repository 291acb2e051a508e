// The worker-thread mechanism: one task on its own thread while the calling thread keeps polling,
// without GMP's header.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace engine {

// Runs task on one worker thread; the caller's thread polls (hook + 10 ms sleep) until it is done.
// With limitMs >= 0 the stop flag is raised once the limit has passed; the task must then return
// soon. Returns true when the task finished before the limit.
bool RunWorkerTask(const std::function<void(const std::atomic<bool>& stop)>& task,
                   int64_t limitMs = -1);

// Called on every pass of a runner's polling loop (the window drains its events there). Unset, a
// pass only sleeps.
void SetPollHook(std::function<void()> hook);
// How many polling passes have run since start (tests count polls instead of timing them).
long long PollCount();

}  // namespace engine
