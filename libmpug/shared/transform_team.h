// Threads that share the transforms of one modulus, for numbers so large that a single squaring
// takes a millisecond or more: every step is cut into small items that the members take in turn.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <pthread.h>
#include <sched.h>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mpug {

class TransformTeam {
 public:
  // threads - 1 helpers (fewer if the system refuses some) on the start-up processors; the
  // caller is a member too. When the start-up set has a processor for every member, each member
  // is bound to one of its own (the caller to the one it runs on, from its first step), so its
  // part of the arrays stays in that processor's cache; the caller gets its own mask back when
  // it destroys the team.
  explicit TransformTeam(int threads);
  ~TransformTeam();
  TransformTeam(const TransformTeam&) = delete;
  TransformTeam& operator=(const TransformTeam&) = delete;

  int Size() const { return int(helpers_.size()) + 1; }
  // Runs work(i) once for every i < items, spread over the members, and returns when all are
  // done. Member m (the caller is 0) takes the items m, m + Size(), ...: the same ones in every
  // step of the same count, so the parts of the arrays an item works on stay in its member's
  // cache from one product to the next. What an item threw (memory running out) is thrown again then; the other
  // items still run.
  void Run(size_t items, const std::function<void(size_t item)>& work);

 private:
  void Help(size_t member);
  // Runs this member's items of the step with this number.
  void Work(uint64_t step, size_t member);

  std::vector<std::thread> helpers_;
  // The caller's processor (-1: members are not bound), whether the caller was bound, and to
  // which thread and from which mask.
  int caller_cpu_ = -1;
  bool caller_bound_ = false;
  pthread_t caller_{};
  cpu_set_t caller_mask_{};
  int members_ = 1;
  // The step's number (high 24 bits) and its count of items (20 bits) in one word.
  std::atomic<uint64_t> ticket_{0};
  const std::function<void(size_t)>* work_ = nullptr;
  std::atomic<uint32_t> done_{0};  // 32 bits: a word the system's wait takes directly
  std::atomic<uint32_t> wake_{0};      // raised to wake sleeping helpers
  std::atomic<int> sleepers_{0};
  std::atomic<bool> caller_asleep_{false};
  std::atomic<bool> quit_{false};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;  // the first thing an item threw in this step
};

}  // namespace mpug
