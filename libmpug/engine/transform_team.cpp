// A small fork-join team: a step is a count of items, each member (bound to a processor of its
// own) runs the same ones in every step, and the caller runs those a held-back member has not
// begun; waiting members spin while steps follow each other, then sleep, so a machine busy
// elsewhere loses no processor to them.
#include "transform_team.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "processor_set.h"

namespace mpug {

namespace {

// Steps follow each other within microseconds while a number is being squared, and waking a
// sleeper costs tens of microseconds (an interrupt between processors; more in a virtual
// machine): a waiter spins this long before it sleeps, so it sleeps only between numbers or
// when the caller is busy elsewhere.
constexpr auto kSpin = std::chrono::microseconds(2000);

// A step takes tens of microseconds; a member whose items have not begun after this long is
// held back by the system (another program on its processor), and the caller takes them.
constexpr auto kTakeOver = std::chrono::microseconds(100);

// The spin-wait hint, which lets a waiting member yield the processor's shared resources; a build
// without the x86 parts spins without it.
inline void Pause() {
#if MPUG_X86
  __builtin_ia32_pause();
#endif
}

// Spins until ready() or `spin` has passed; true when ready.
template <typename Ready>
bool SpinUntil(Ready ready, std::chrono::microseconds spin = kSpin) {
  const auto until = std::chrono::steady_clock::now() + spin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

// The fields of the ticket: the step's number and its count of items.
constexpr int kItemBits = 20;
constexpr uint64_t kItemMask = (uint64_t(1) << kItemBits) - 1;
inline uint64_t StepOf(uint64_t ticket) { return ticket >> kItemBits; }
inline size_t ItemsOf(uint64_t ticket) { return size_t(ticket & kItemMask); }

}  // namespace

TransformTeam::TransformTeam(int threads) {
  const std::vector<int> cpus = StartupProcessorList();
  const bool bind = threads > 1 && size_t(threads) <= cpus.size();
  if (bind) caller_cpu_ = cpus[0];
  for (int i = 1; i < threads; ++i) {
    try {
      const int cpu = bind ? cpus[size_t(i)] : -1;
      helpers_.emplace_back([this, cpu, i] {
        if (cpu < 0 || !PinToProcessor(cpu)) UseStartupProcessors();
        Help(size_t(i));
      });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {  // no memory for one more helper: the team is smaller
      break;
    }
  }
  members_at_.store(uint64_t(Size()));
}

void TransformTeam::SetMembers(int members) {
  const uint64_t active = uint64_t(std::clamp(members, 1, Size()));
  if (active == ActiveOf(members_at_.load(std::memory_order_relaxed))) return;
  // From the next step on; a member still looking at an earlier one sees that it is over.
  const uint64_t next = StepOf(ticket_.load(std::memory_order_relaxed)) + 1;
  members_at_.store(next << kActiveBits | active);
  wake_.fetch_add(1);  // members taken again leave their wait
  wake_.notify_all();
}

TransformTeam::~TransformTeam() {
  quit_.store(true);
  wake_.fetch_add(1);
  wake_.notify_all();
  for (auto& t : helpers_) t.join();
  if (caller_bound_ && pthread_equal(caller_, pthread_self()))
    (void)pthread_setaffinity_np(caller_, sizeof caller_mask_, &caller_mask_);
}

void TransformTeam::Run(size_t items, const std::function<void(size_t)>& work) {
  if (items == 0) return;
  if (items > kItemMask) throw std::length_error("too many items for one step");
  if (caller_cpu_ >= 0 && !caller_bound_) {
    caller_ = pthread_self();
    caller_bound_ = PinToProcessor(caller_cpu_, &caller_mask_);
    if (!caller_bound_) caller_cpu_ = -1;  // tried once: not again at every step
  }
  const uint64_t step = StepOf(ticket_.load(std::memory_order_relaxed)) + 1;
  work_ = &work;
  done_.store(0, std::memory_order_relaxed);
  // Publishes the step to the members.
  ticket_.store(step << kItemBits | uint64_t(items));
  if (sleepers_.load() > 0) {
    wake_.fetch_add(1);
    wake_.notify_all();
  }
  Work(step, 0);
  auto all_done = [&] { return done_.load(std::memory_order_acquire) == items; };
  if (!SpinUntil(all_done, kTakeOver)) TakeOver(step, items);
  // The items that others took: work must outlive them even when one of them threw.
  if (!SpinUntil(all_done)) {
    caller_asleep_.store(true);
    for (uint32_t seen; (seen = done_.load()) != items;) done_.wait(seen);
    caller_asleep_.store(false, std::memory_order_relaxed);
  }
  std::exception_ptr failure;
  {
    const std::lock_guard<std::mutex> lock(failure_mutex_);
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

bool TransformTeam::Claim(size_t item, uint64_t step) {
  if (item >= kClaims) return true;  // never taken over: its member alone runs it
  std::atomic<uint64_t>& claim = claims_[item].step;
  uint64_t was = claim.load(std::memory_order_relaxed);
  while (was < step)
    if (claim.compare_exchange_weak(was, step, std::memory_order_acq_rel)) return true;
  return false;
}

void TransformTeam::RunItem(size_t item) {
  try {
    (*work_)(item);
  } catch (...) {
    const std::lock_guard<std::mutex> lock(failure_mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
}

void TransformTeam::Finished(uint32_t ran, size_t items) {
  if (ran && done_.fetch_add(ran) + ran == items && caller_asleep_.load()) done_.notify_all();
}

void TransformTeam::Work(uint64_t step, size_t member) {
  const uint64_t t = ticket_.load(std::memory_order_acquire);
  if (StepOf(t) != step) return;
  const uint64_t at = members_at_.load(std::memory_order_acquire);
  // Set after this step was over (its items are all done): nothing of it is left to run.
  if (FromStepOf(at) > step) return;
  const size_t items = ItemsOf(t), members = size_t(ActiveOf(at));
  if (member >= members) return;
  RunClaimed(step, member, items, members, items);
}

void TransformTeam::TakeOver(uint64_t step, size_t items) {
  RunClaimed(step, 0, std::min(items, kClaims), 1, items);
}

void TransformTeam::RunClaimed(uint64_t step, size_t first, size_t end, size_t stride,
                               size_t items) {
  uint32_t ran = 0;
  for (size_t item = first; item < end; item += stride)
    if (Claim(item, step)) {
      RunItem(item);
      ++ran;
    }
  Finished(ran, items);
}

void TransformTeam::Help(size_t member) {
  uint64_t seen = 0;
  auto fresh = [&] {
    return StepOf(ticket_.load(std::memory_order_acquire)) != seen ||
           quit_.load(std::memory_order_relaxed) || Idle(member);
  };
  for (;;) {
    // Left out of the steps: wait, without spinning, until taken again (the caller raises
    // wake_ after it changes the count) or the team ends.
    while (Idle(member) && !quit_.load()) {
      const uint32_t w = wake_.load();
      if (Idle(member) && !quit_.load()) wake_.wait(w);
    }
    while (!SpinUntil(fresh)) {
      const uint32_t w = wake_.load();
      sleepers_.fetch_add(1);
      if (!fresh()) wake_.wait(w);
      sleepers_.fetch_sub(1);
    }
    if (quit_.load()) return;
    if (Idle(member)) continue;
    seen = StepOf(ticket_.load(std::memory_order_acquire));
    Work(seen, member);
  }
}

}  // namespace mpug
