// A condition-variable team: each job hands out indices one by one under a lock, which costs
// nothing beside tasks that each take a modular exponentiation or more.
#include "prove/workers.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

#include "engine/primality_binding.h"

namespace prove {

namespace {

// The processors the process may run on (the set it started with: the program never narrows it).
int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace

Workers::Workers(int threads) {
  const int want = threads > 0 ? threads : ProcessorCount();
  for (int i = 1; i < want; ++i) threads_.emplace_back([this] { Loop(); });
}

Workers::~Workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Workers::Loop() {
  // A team started from a thread held to one processor still spreads over the whole set.
  engine::UseStartupProcessors();
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || job_ != seen; });
      if (quit_) return;
      seen = job_;
    }
    Work();
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_all();
  }
}

void Workers::Work() {
  for (;;) {
    size_t i;
    const std::function<void(size_t)>* task;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= count_ || failure_) return;
      i = next_++;
      task = task_;
    }
    try {
      (*task)(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }
}

void Workers::ForEach(size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    busy_ = static_cast<int>(threads_.size());
    ++job_;
  }
  wake_.notify_all();
  Work();
  std::exception_ptr failure;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

size_t Workers::FirstPassing(size_t count, const std::function<bool(size_t)>& test) {
  std::atomic<size_t> best{count};
  ForEach(count, [&](size_t i) {
    if (i >= best.load()) return;
    if (!test(i)) return;
    size_t seen = best.load();
    while (i < seen && !best.compare_exchange_weak(seen, i)) {
    }
  });
  return best.load();
}

}  // namespace prove
