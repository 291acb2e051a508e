// The prover's threads: a fixed team on the processors the program started with, that runs the
// parallel parts of a proof (candidate curve orders, the up-run's steps) without changing its result.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace prove {

class Workers {
 public:
  // threads = 0: one per processor of the start-up set (sched_getaffinity), the caller included.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Count() const { return static_cast<int>(threads_.size()) + 1; }

  // Runs task(i) for every i in [0, count) on the team and the caller; returns when all are done.
  // An exception thrown by a task is thrown here again (the first one).
  void ForEach(size_t count, const std::function<void(size_t)>& task);

  // The smallest i in [0, count) for which test(i) holds, or count when there is none: the same
  // answer as a loop in order, whatever the number of threads. Indices above one that passed are
  // not tested any more.
  size_t FirstPassing(size_t count, const std::function<bool(size_t)>& test);

 private:
  void Loop();
  void Work();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t)>* task_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;      // the next index to hand out (under mutex_)
  int busy_ = 0;         // team members still working on the current job
  unsigned long job_ = 0;
  bool quit_ = false;
  std::exception_ptr failure_;
};

}  // namespace prove
