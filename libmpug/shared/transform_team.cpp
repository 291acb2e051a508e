// A small fork-join team: helpers wait on a generation counter, spinning briefly, then asleep.
#include "transform_team.h"

#include <new>
#include <system_error>
#include <utility>

#include "processor_set.h"

namespace mpug {

namespace {

// Spins this many rounds before sleeping: steps come every few hundred microseconds, and a
// sleeping waiter leaves its processor to others when the machine is busy.
constexpr int kSpins = 2000;

inline void Pause() { __builtin_ia32_pause(); }

}  // namespace

TransformTeam::TransformTeam(int threads) {
  for (int i = 1; i < threads; ++i) {
    try {
      helpers_.emplace_back([this, i] {
        UseStartupProcessors();
        Help(i);
      });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {  // no memory for one more helper: the team is smaller
      break;
    }
  }
}

TransformTeam::~TransformTeam() {
  quit_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_acq_rel);
  generation_.notify_all();
  for (auto& t : helpers_) t.join();
}

void TransformTeam::Run(const std::function<void(int)>& step) {
  step_ = &step;
  pending_.store(int(helpers_.size()), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_acq_rel);
  generation_.notify_all();
  std::exception_ptr failure;
  try {
    step(0);
  } catch (...) {
    failure = std::current_exception();
  }
  // The helpers run the caller's step: it must outlive them even when the caller's part threw.
  for (int spin = 0;; ++spin) {
    const int left = pending_.load(std::memory_order_acquire);
    if (left == 0) break;
    if (spin < kSpins) Pause();
    else pending_.wait(left, std::memory_order_acquire);  // the last helper wakes it
  }
  if (!failure) {
    const std::lock_guard<std::mutex> lock(failure_mutex_);
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void TransformTeam::Help(int member) {
  unsigned seen = 0;
  for (;;) {
    unsigned now;
    for (int spin = 0; (now = generation_.load(std::memory_order_acquire)) == seen; ++spin) {
      if (spin < kSpins) Pause();
      else generation_.wait(seen, std::memory_order_acquire);  // sleeps until the next step
    }
    seen = now;
    if (quit_.load(std::memory_order_acquire)) return;
    try {
      (*step_)(member);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failure_mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

}  // namespace mpug
