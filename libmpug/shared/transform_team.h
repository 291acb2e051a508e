// Threads that share the transforms of one modulus, for numbers so large that a single squaring
// takes milliseconds: each runs the same step on its own part of the arrays.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mpug {

class TransformTeam {
 public:
  // threads - 1 helpers (fewer if the system refuses some) on the start-up processors; the
  // caller is member 0.
  explicit TransformTeam(int threads);
  ~TransformTeam();
  TransformTeam(const TransformTeam&) = delete;
  TransformTeam& operator=(const TransformTeam&) = delete;

  int Size() const { return int(helpers_.size()) + 1; }
  // Runs step(member) on every member at once and returns when all are done; what a member threw
  // (memory running out) is thrown again then.
  void Run(const std::function<void(int member)>& step);

 private:
  void Help(int member);

  std::vector<std::thread> helpers_;
  const std::function<void(int)>* step_ = nullptr;
  std::atomic<unsigned> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> quit_{false};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;  // the first thing a helper threw in this step
};

}  // namespace mpug
