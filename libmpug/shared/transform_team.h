// Threads that share the transforms of one modulus, for numbers so large that a single squaring
// takes a millisecond or more: every step is cut into small items that the members take in turn.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mpug {

class TransformTeam {
 public:
  // threads - 1 helpers (fewer if the system refuses some) on the start-up processors; the
  // caller is a member too.
  explicit TransformTeam(int threads);
  ~TransformTeam();
  TransformTeam(const TransformTeam&) = delete;
  TransformTeam& operator=(const TransformTeam&) = delete;

  int Size() const { return int(helpers_.size()) + 1; }
  // Runs work(i) once for every i < items, spread over the members (each takes the next item
  // not yet taken, so a member the system holds back delays only the item it has), and returns
  // when all are done. What an item threw (memory running out) is thrown again then; the other
  // items still run.
  void Run(size_t items, const std::function<void(size_t item)>& work);

 private:
  void Help();
  // Takes and runs items of the step with this number until none is left.
  void Work(uint64_t step);

  std::vector<std::thread> helpers_;
  // The step's number (high 24 bits), its count of items (20 bits) and its next item (low 20
  // bits) in one word, so that a member late for a step can never take an item of another.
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
