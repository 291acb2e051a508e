// Threads that share the transforms of one modulus, for numbers so large that a single squaring
// takes hundreds of microseconds: every step is cut into items, each member running its own.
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
  // How many members (the caller and the first helpers) take items in the steps that follow: a
  // transform cut into parts shares out evenly among some counts only, and there fewer members
  // may be faster than all. The others wait without spinning until they are taken again.
  // 1 .. Size() (clamped); only the caller sets it, between steps.
  void SetMembers(int members);
  int Members() const { return int(ActiveOf(members_at_.load(std::memory_order_relaxed))); }
  // Runs work(i) once for every i < items, spread over the members, and returns when all are
  // done. Member m (the caller is 0) takes the items m, m + Members(), ...: the same ones in every
  // step of the same count, so the parts of the arrays an item works on stay in its member's
  // cache from one product to the next. Items a member has not begun 100 us into the step (the
  // system holds it back) the caller runs itself. What an item threw (memory running out) is
  // thrown again then; the other items still run.
  void Run(size_t items, const std::function<void(size_t item)>& work);

 private:
  void Help(size_t member);
  // members_at_: the first step (high 48 bits) from which the count of members taking items
  // (low 16 bits) holds.
  static constexpr int kActiveBits = 16;
  static uint64_t ActiveOf(uint64_t at) { return at & ((uint64_t(1) << kActiveBits) - 1); }
  static uint64_t FromStepOf(uint64_t at) { return at >> kActiveBits; }
  bool Idle(size_t member) const { return member >= ActiveOf(members_at_.load()); }
  // Runs this member's items of the step with this number.
  void Work(uint64_t step, size_t member);
  // Runs the items of the step no member has begun.
  void TakeOver(uint64_t step, size_t items);
  // Runs and counts as done the items first, first + stride, ... below end that it can claim.
  void RunClaimed(uint64_t step, size_t first, size_t end, size_t stride, size_t items);
  // True when this member may run the item in this step: nobody has begun it (items from
  // kClaims up are never taken over, so only their own member runs them).
  bool Claim(size_t item, uint64_t step);
  void RunItem(size_t item);
  // Counts ran items of a step of `items` as done.
  void Finished(uint32_t ran, size_t items);

  std::vector<std::thread> helpers_;
  // The caller's processor (-1: members are not bound), whether the caller was bound, and to
  // which thread and from which mask.
  int caller_cpu_ = -1;
  bool caller_bound_ = false;
  pthread_t caller_{};
  cpu_set_t caller_mask_{};
  // What members write in every step lies on cache lines of its own, apart from what they
  // only read (a line written by one processor is taken from every other that holds it).
  static constexpr size_t kLine = 64;
  // For each of the first kClaims items, the last step in which a member began it.
  static constexpr size_t kClaims = 256;
  struct alignas(kLine) ClaimSlot {
    std::atomic<uint64_t> step{0};
  };
  ClaimSlot claims_[kClaims];
  // The step's number (high 44 bits: it never wraps, since members tell steps apart by it)
  // and its count of items (low 20 bits) in one word; written by the caller, read by all.
  alignas(kLine) std::atomic<uint64_t> ticket_{0};
  // On the ticket's line; every member takes items until the helpers are made.
  std::atomic<uint64_t> members_at_{(uint64_t(1) << kActiveBits) - 1};
  const std::function<void(size_t)>* work_ = nullptr;
  std::atomic<bool> quit_{false};
  // Items done in this step; 32 bits: a word the system's wait takes directly.
  alignas(kLine) std::atomic<uint32_t> done_{0};
  std::atomic<bool> caller_asleep_{false};
  alignas(kLine) std::atomic<uint32_t> wake_{0};  // raised to wake sleeping helpers
  std::atomic<int> sleepers_{0};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;  // the first thing an item threw in this step
};

}  // namespace mpug
